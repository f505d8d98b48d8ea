/*
 * Checks the matrices that CSearchView counts or sums from the seeded charts, by patient, chart,
 * or age and sex, and by month or year. A CSummaryInfo says what to ask for, GetSummary fills a
 * CSummaryResult, and the tests compare its cells with tables worked out from the seed. The same
 * matrix can also be read in parts, which must give the same cells even when records are added in
 * between. Invalid queries must be refused with no rows.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SearchSeed.h"
#include "SearchView.h"

namespace {

using namespace chartdb;
using Matrix = std::vector<std::vector<int>>;

// In these tests nVert 0 gives rows per patient, 1 per age decade and sex, 2 per first-visit
// chart. nHorz 0 gives months, 1 years, 2 one month across the years. infoKind 1 takes first
// visits, 2 visits. keyType 0 searches a text item and 2 sums a numeric one.
CSummaryInfo Query(int vert, int horz, int infoKind, const std::string& name, int keyType = -1) {
  CSummaryInfo q;
  q.nVert = vert;
  q.nHorz = horz;
  q.infoKind = infoKind;
  q.sName = name;
  q.keyType = keyType;
  return q;
}

// Splits the result into rows so that it can be set beside the literal tables.
Matrix MatrixOf(const CSummaryResult& r) {
  Matrix m(static_cast<std::size_t>(r.nRows));
  for (int row = 0; row < r.nRows; ++row)
    for (int col = 0; col < r.nCols; ++col) m[static_cast<std::size_t>(row)].push_back(r.Cell(row, col));
  return m;
}

// One line per row, so that a failed comparison shows which row differs.
std::string Text(const Matrix& m) {
  std::string s;
  for (const auto& row : m) {
    for (int v : row) s += std::to_string(v) + ",";
    s += "\n";
  }
  return s;
}

class SummaryTest : public SearchSeedTest {
 protected:
  // The added visit has a fee of 0: it raises the visit counts of patient 2 but leaves the fee
  // sums as they are.
  void SetUp() override {
    SearchSeedTest::SetUp();
    // A visit in March 2010: the last month column of a business year from April.
    AddVisit(Visit(2, ini["B"], 2010, 3, 20, 0));
  }
  CSearchView view{&conn};
};

// Each row starts with two key columns and ends with its total. The first row is all zeros, the
// last holds the column totals, and subtotal rows have both keys 0.
TEST_F(SummaryTest, MatricesByPatientChartMonthYearAndAge) {
  CSummaryInfo monthly = Query(0, 0, 2, "来院数");
  // The months from April on and then January to March are all taken from calendar year 2010. The
  // visit of March 2010 therefore lands in the last month column, and the one of March 2011 is
  // left out.
  monthly.selYear = 2010;
  monthly.firstMonth = 4;
  CSummaryInfo august = Query(0, 2, 2, "来院数");
  august.selMonth = 8;
  CSummaryInfo templateSum = Query(0, 1, 1, "初診料", 2);
  templateSum.sTemplate = "[I\\標準]";
  CSummaryInfo textItem = Query(0, 1, 2, "施術内容", 0);
  textItem.sTemplate = "[R\\標準]";
  textItem.sSearchString = "鍼";
  // Chart A has three visits that meet this condition but must count as one first visit, which a
  // plain join would count three times.
  CSearchConditions feeAtLeast1000;
  feeAtLeast1000.m_dovraConditions.Add(1, "", "治療代", "1000", CCondition::kNumber, 4);

  struct Case {
    const char* what;
    CSummaryInfo query;
    CSearchConditions conditions;
    Matrix expected;
  } cases[] = {
      {"visits per patient and year",
       Query(0, 1, 2, "来院数"),
       {},
       {{0, 0, 0, 0, 0, 0}, {1, 0, 3, 1, 0, 4}, {2, 0, 3, 0, 0, 3}, {4, 0, 0, 3, 2, 5}, {5, 0, 0, 2, 0, 2},
        {0, 0, 6, 6, 2, 14}}},
      {"visits per month of 2010 from April (March 2011 not counted)",
       monthly,
       {},
       {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
        {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 3},
        {0, 0, 1, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 1, 6}}},
      {"August of every year",
       august,
       {},
       {{0, 0, 0, 0, 0, 0}, {2, 0, 2, 0, 0, 2}, {5, 0, 0, 1, 0, 1}, {0, 0, 2, 1, 0, 3}}},
      {"first visits filtered by their visits count once each",
       Query(0, 1, 1, "来院数"),
       feeAtLeast1000,
       {{0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 1}, {2, 0, 1, 0, 0, 1}, {4, 0, 0, 1, 1, 2}, {5, 0, 0, 1, 0, 1},
        {0, 0, 2, 2, 1, 5}}},
      {"all fees per first-visit chart with patient subtotals",
       Query(2, 1, 2, "全ての代金"),
       {},
       {{0, 0, 0, 0, 0, 0},
        {1, 1, 7000, 2000, 0, 9000},
        {0, 0, 7000, 2000, 0, 9000},
        {2, 2, 2500, 0, 0, 2500},
        {0, 0, 2500, 0, 0, 2500},
        {4, 3, 0, 2000, 0, 2000},
        {4, 4, 0, 0, 1000, 1000},
        {0, 0, 0, 2000, 1000, 3000},
        {5, 5, 0, 1000, 0, 1000},
        {0, 0, 0, 1000, 0, 1000},
        {0, 0, 9500, 5000, 1000, 15500}}},
      {"first visits per age decade and sex (decade 0 counted, not taken for a subtotal)",
       Query(1, 1, 1, "来院数"),
       {},
       {{0, 0, 0, 0, 0, 0},  {0, 1, 0, 0, 0, 0},  {0, 2, 0, 1, 0, 1},  {0, 0, 0, 1, 0, 1},  {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},  {20, 1, 0, 1, 1, 2}, {20, 2, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 2},
        {30, 1, 0, 0, 0, 0}, {30, 2, 1, 0, 0, 1}, {0, 0, 1, 0, 0, 1},  {40, 1, 1, 0, 0, 1}, {40, 2, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 1},  {0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0},  {0, 0, 2, 2, 1, 5}}},
      {"sum of a numeric template item",
       templateSum,
       {},
       {{0, 0, 0, 0, 0, 0}, {1, 0, 3000, 0, 0, 3000}, {0, 0, 3000, 0, 0, 3000}}},
      {"records whose text item contains the text",
       textItem,
       {},
       {{0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 0, 1}}},
  };
  // Visit counts include the first visits, so patient 1 has 3 in 2010: 5 April, 1 May and 1 June.
  // Fees do too: chart 1 gives 1000 + 3000 + 3000 = 7000 in that year. The age matrix has 20 rows,
  // three for each decade from 0 to 50 plus the first and last, and a decade without patients
  // still takes its three.
  for (const Case& c : cases) {
    CSummaryResult result;
    ASSERT_EQ(0, view.GetSummary(c.query, c.conditions, result)) << c.what;
    EXPECT_EQ(Text(c.expected), Text(MatrixOf(result))) << c.what;
  }
}

TEST_F(SummaryTest, ResultCarriesRangesCountsAndTheRecordsOfItsRows) {
  CSummaryResult result;
  ASSERT_EQ(0, view.GetSummary(Query(2, 1, 2, "全ての代金"), {}, result));
  EXPECT_EQ(2010, result.nYMin);
  EXPECT_EQ(2012, result.nYMax);
  // Equals the number of chart and year pairs with visits: chart 1 has two years, the other four
  // charts have one each.
  EXPECT_EQ(6, result.nHitCount);
  EXPECT_EQ(4, result.nPersonCount);
  ASSERT_EQ(4u, result.persons.size());
  // The index is the patient's ID, not a position: 佐藤花子 is patient 2. In the same way 2 below is
  // the ID of chart B. Patient 3 has no charts and is not among the four.
  EXPECT_EQ("佐藤花子", result.persons[2].ItemText("名前"));
  ASSERT_EQ(5u, result.iniDovras.size());
  EXPECT_EQ("肩こり", result.iniDovras[2].ItemText("主訴・病名"));

  // Uses the same result object again, so the patient records of the first summary must be gone.
  // The decades reach 50 because of patient 3, who has no charts and is not counted in
  // nPersonCount.
  ASSERT_EQ(0, view.GetSummary(Query(1, 1, 1, "来院数"), {}, result));
  EXPECT_EQ(0, result.nMinNendai);
  EXPECT_EQ(50, result.nMaxNendai);
  EXPECT_EQ(4, result.nPersonCount);
  EXPECT_TRUE(result.persons.empty());
}

TEST_F(SummaryTest, NothingAskedGivesAnEmptyResult) {
  CSummaryResult result;
  // Gives the result a size beforehand, so that the test notices if old cells are left standing.
  // Asking for nothing counts as success, not as an error.
  result.Allocate(3, 3);
  ASSERT_EQ(0, view.GetSummary(Query(0, 0, 0, "来院数"), {}, result));
  EXPECT_EQ(0, result.nRows);
  EXPECT_EQ(0, result.nCols);
  EXPECT_TRUE(result.pData.empty());
}

TEST_F(SummaryTest, QueriesWithNamesTheDatabaseDoesNotHaveAreRefused) {
  // Builds a query that sums an item by year, where only the template and item names vary.
  auto summed = [](const std::string& templ, const std::string& name) {
    CSummaryInfo q = Query(0, 1, 1, name, 2);
    q.sTemplate = templ;
    return q;
  };
  CSummaryInfo textWithoutTemplate = Query(0, 1, 1, "主訴・病名", 0);
  textWithoutTemplate.sSearchString = "腰";
  CSearchConditions badCondition;
  badCondition.m_personConditions.Add(1, "", "名前;DROP TABLE 個人情報", "x", CCondition::kText, 0);
  struct Case {
    const char* what;
    CSummaryInfo query;
    CSearchConditions conditions;
  } cases[] = {
      {"empty template name", summed("[]", "初診料"), {}},
      {"text item without template", textWithoutTemplate, {}},
      {"item with a statement", summed("", "名前;DROP TABLE 個人情報"), {}},
      {"item the template does not have", summed("[I\\標準]", "存在しない"), {}},
      {"table without owner column", summed("[個人情報]", "名前"), {}},
      {"template that does not exist", summed("[I\\無い]", "初診料"), {}},
      {"unknown kind of record", Query(0, 1, 5, "来院数"), {}},
      {"unknown row key", Query(7, 1, 1, "来院数"), {}},
      {"refused condition", Query(0, 1, 1, "来院数"), badCondition},
  };
  for (const Case& c : cases) {
    CSummaryResult result;
    EXPECT_EQ(CSearchView::ERR_SEARCH, view.GetSummary(c.query, c.conditions, result)) << c.what;
    // A refused summary must also leave the result without rows.
    EXPECT_EQ(0, result.nRows) << c.what;
  }
  EXPECT_EQ(5, Count("個人情報"));
}

// The matrix read in parts of a few patients (and its years in parts of as
// many visits), with between(part) run before
// each part.
Matrix MatrixInParts(CSearchView& view, const CSummaryInfo& query, const CSearchConditions& conditions,
                     std::size_t perPart, const std::function<void(std::size_t)>& between = {}) {
  CSearchView::SummaryMatrixRun run;
  run.patientsPerPart = perPart;
  CSummaryResult result;
  EXPECT_EQ(0, view.BeginSummaryMatrix(query, conditions, run, result));
  run.visitsPerPart = perPart;
  // The guard stops the loop after 100 rounds if yearsRead is never set, and the check below then
  // reports it.
  for (int guard = 0; !run.yearsRead && guard < 100; ++guard) EXPECT_EQ(0, view.ReadSummaryYearsPart(run, result));
  EXPECT_TRUE(run.yearsRead);
  for (std::size_t part = 0; part < run.PartCount(); ++part) {
    if (between) between(part);
    EXPECT_EQ(0, view.ReadSummaryMatrixPart(run, part));
  }
  EXPECT_EQ(0, view.EndSummaryMatrix(query, run, result));
  return MatrixOf(result);
}

// The part size must not show in the result. The cases cover conditions and search texts as well,
// whose values have to be supplied again for each part.
TEST_F(SummaryTest, AMatrixReadInPartsOfPatientsIsTheMatrixReadAtOnce) {
  CSearchConditions feeAtLeast1000;
  feeAtLeast1000.m_dovraConditions.Add(1, "", "治療代", "1000", CCondition::kNumber, 4);
  CSummaryInfo textItem = Query(0, 1, 2, "施術内容", 0);
  textItem.sTemplate = "[R\\標準]";
  textItem.sSearchString = "鍼";
  const struct {
    const char* what;
    CSummaryInfo query;
    CSearchConditions conditions;
  } cases[] = {
      {"visits per patient and year", Query(0, 1, 2, "来院数"), {}},
      {"fees per first-visit chart and year", Query(2, 1, 2, "全ての代金"), {}},
      {"with a condition's value", Query(0, 1, 2, "来院数"), feeAtLeast1000},
      {"with a searched text", textItem, {}},
      {"per age decade (one part)", Query(1, 1, 1, "来院数"), {}},
  };
  for (const auto& c : cases) {
    CSummaryResult whole;
    ASSERT_EQ(0, view.GetSummary(c.query, c.conditions, whole)) << c.what;
    for (std::size_t perPart : {1u, 2u, 3u})
      EXPECT_EQ(Text(MatrixOf(whole)), Text(MatrixInParts(view, c.query, c.conditions, perPart)))
          << c.what << ", " << perPart << " per part";
  }
}

TEST_F(SummaryTest, APatientAddedWhileAMatrixIsReadInPartsHasOneRow) {
  // Between the parts a visit of a patient already read and a new patient
  // with a visit come: each patient keeps a single row.
  const Matrix m = MatrixInParts(view, Query(0, 1, 2, "来院数"), {}, 1, [&](std::size_t part) {
    // With one patient per part, two parts have been read at this point. The visit for patient 1
    // comes after that patient's part, and the new patient gets ID 6.
    if (part != 2) return;
    AddVisit(Visit(1, ini["A"], 2011, 9, 1, 1000));
    AddPatient(Patient("新井一", "アライハジメ", thisYear - 30, 1));
    AddVisit(Visit(6, AddFirst(FirstVisit(6, 2012, 3, 1, "腰痛")), 2012, 3, 2, 1000));
  });
  std::vector<int> patients;
  // Skips the first row and the totals row, leaving the patient ID of each row between them.
  // Patient 3 has no visits and no row, while patient 6 appears although added after the
  // beginning.
  for (std::size_t r = 1; r + 1 < m.size(); ++r) patients.push_back(m[r][0]);
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6}), patients) << Text(m);
}

// Rows must arrive sorted by patient and then by chart, in line with the grouping keys.
TEST_F(SummaryTest, StatementsAreOrderedByTheirKeys) {
  std::string sql, countSql;
  std::vector<SqlValue> params;
  ASSERT_TRUE(view.MakeSummarySQLString(Query(2, 0, 2, "来院数"), {}, sql, countSql, params));
  EXPECT_NE(std::string::npos, sql.find(" GROUP BY p.ID,i.ID,YEAR(k.診療日),MONTH(k.診療日) ORDER BY p.ID,i.ID,"))
      << sql;
  // Position 0 means that the count statement begins with this text. DISTINCT makes it count
  // patients, not their charts.
  EXPECT_EQ(0u, countSql.find("SELECT COUNT(*) AS 件数 FROM (SELECT DISTINCT p.ID FROM ")) << countSql;
}

}  // namespace
