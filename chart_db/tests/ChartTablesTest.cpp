/*
 * Exercises the tables for first-visit charts and visits through a real database connection, with
 * a patient stored before each test. Adding a first-visit chart also writes a visit row of kind 1
 * and, when the chart names a template, a row in that template's table, so the tests check several
 * tables after one call. Charts go in through the fixture's helpers, come back through the read
 * methods, and are compared with row counts taken directly from the tables. The tests cover linked
 * rows, refused template names and sort texts, updates and deletions that span tables, and date
 * searches.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ChartDbFixture.h"
#include "DovraTable.h"
#include "IniDovraTable.h"
#include "PersonTable.h"
#include "TableErrors.h"

namespace {

using namespace chartdb;

// The three table objects share the connection of the base fixture, which exists before these
// members are built. A change made through one of them is therefore visible to the others and to
// Count.
class ChartTablesTest : public ChartDbTest {
 protected:
  // The base SetUp comes first because the patient is added over the connection it prepares. A
  // fatal failure here makes GoogleTest skip the test body, so no test runs with a patientId that
  // was not set.
  void SetUp() override {
    ChartDbTest::SetUp();
    // New patient IDs are drawn from this counter table, so its name has to be set before the
    // first AddWithID.
    persons.SetCounterTableName("個人情報カウンタ");
    CPerson p = Patient("山田太郎", "ヤマダタロウ", 1980, 1);
    int id = -1;
    ASSERT_EQ(0, persons.AddWithID(p, &id));
    patientId = id;
  }
  // Takes the chart by value, so callers can pass a temporary and AddWithID still gets an object
  // it may change. EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function
  // that returns a value; a test goes on after a failed add.
  int AddFirst(CIniDovraData chart) {
    int id = -1;
    EXPECT_EQ(0, inis.AddWithID(chart, &id));
    return id;
  }
  int AddVisit(CDovraData visit) {
    int id = -1;
    EXPECT_EQ(0, visits.AddWithID(visit, &id));
    return id;
  }
  CPersonTable persons{&conn};
  CIniDovraTable inis{&conn};
  CDovraTable visits{&conn};
  int patientId = 0;
};

TEST_F(ChartTablesTest, FirstVisitIsStoredWithItsVisitRowAndReadBackWhole) {
  CIniDovraData chart = FirstVisit(patientId, 2010, 4, 5, "腰痛", 3000);
  const int id = AddFirst(chart);
  EXPECT_EQ(1, id);
  EXPECT_EQ(1, Count("初診カルテ"));
  // The date and the fee are looked up in the visit row, not in the chart's own row: one AddWithID
  // has written both, and 種類=1 marks the visit that belongs to the first-visit chart itself.
  EXPECT_EQ(1, Count("カルテ", "初診ID=1 AND 種類=1 AND 顧客ID=" + std::to_string(patientId) +
                                  " AND 診療日='2010-04-05 00:00:00' AND 治療代=3000"));
  // The chart names no template, so the template table stays empty and templateName reads back
  // empty below.
  EXPECT_EQ(0, Count("I\\標準"));

  CIniDovraData back;
  ASSERT_EQ(0, inis.GetByID(id, back));
  EXPECT_EQ("腰痛", back.ItemText("主訴・病名"));
  // The fee of 3000 was stored in the visit row, yet it returns with the chart, under feeItems.
  EXPECT_EQ("3000", back.feeItems["治療代"].GetText());
  EXPECT_TRUE(back.templateName.empty());

  CIniDovraData missing;
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, inis.GetByID(99, missing));
}

TEST_F(ChartTablesTest, TemplateRowCarriesParentIdAndFirstVisitFee) {
  CIniDovraData chart = FirstVisit(patientId, 2010, 4, 5, "肩こり");
  // The template is given twice, as an ID here and as a table name in templateName. The two have
  // to belong together, or the add is refused.
  chart["雛型ID"] = Long("雛型ID", 2);
  // The first-visit fee is put among the chart's own items, not the template items. The check
  // below finds it in the template row, and reading the chart returns it under templateItems.
  Put(chart, Text("初診料", "3000"));
  chart.templateName = "I\\標準";
  Put(chart.templateItems, Text("所見", "張りあり", kKindLongText));
  const int id = AddFirst(chart);
  ASSERT_GT(id, 0);
  EXPECT_EQ(1, Count("I\\標準", "親ID=" + std::to_string(id) + " AND 初診料=3000 AND 所見='張りあり'"));

  CIniDovraData back;
  ASSERT_EQ(0, inis.GetByID(id, back));
  EXPECT_EQ("I\\標準", back.templateName);
  EXPECT_EQ("張りあり", back.templateItems["所見"].GetText());
  EXPECT_EQ("3000", back.templateItems["初診料"].GetText());
}

// A read of another patient's or chart's rows runs on the statement the
// connection kept from the last one: the IDs are parameters, not SQL text.
TEST_F(ChartTablesTest, ReadsOfOtherRecordsRunOnTheStatementsKept) {
  struct Ids {
    int patient, first, visit;
  } ids[2];
  // Round 0 uses the fixture's patient and round 1 adds a second one, so the two sets differ in
  // their patient, chart and visit IDs.
  for (int i = 0; i < 2; ++i) {
    int patient = patientId;
    if (i == 1) {
      CPerson other = Patient("鈴木花子", "スズキハナコ", 1990, 2);
      patient = -1;
      ASSERT_EQ(0, persons.AddWithID(other, &patient));
    }
    CIniDovraData chart = FirstVisit(patient, 2010, 4, 5 + i, "肩こり");
    chart["雛型ID"] = Long("雛型ID", 2);
    chart.templateName = "I\\標準";
    Put(chart.templateItems, Text("所見", "張りあり", kKindLongText));
    const int first = AddFirst(chart);
    ids[i] = {patient, first, AddVisit(Visit(patient, first, 2010, 5, 1 + i))};
  }
  struct Case {
    const char* what;
    // Returns a count so that the loop can tell a read that found rows from one that ran and found
    // nothing.
    std::function<std::size_t(const Ids&)> read;  // the rows or items read
  } cases[] = {
      {"first-visit charts of a patient",
       [&](const Ids& r) {
         std::vector<CIniDovraData> list;
         EXPECT_EQ(0, inis.GetByPerson(r.patient, "", list));
         return list.size();
       }},
      {"visits of a first-visit chart",
       [&](const Ids& r) {
         std::vector<CDovraData> list;
         EXPECT_EQ(0, visits.GetByIniDovra(r.first, "", list));
         return list.size();
       }},
      {"the visit row of a first-visit chart",
       [&](const Ids& r) {
         CDovraData row;
         EXPECT_EQ(0, visits.GetFirstVisitRecord(r.first, row));
         return row.items.size();
       }},
      {"a first-visit chart with its template row",
       [&](const Ids& r) {
         CIniDovraData chart;
         EXPECT_EQ(0, inis.GetByID(r.first, chart));
         return chart.templateItems.items.size();
       }},
      {"a visit", [&](const Ids& r) {
         CDovraData visit;
         EXPECT_EQ(0, visits.GetByID(r.visit, visit));
         return visit.items.size();
       }},
  };
  // The first read may add statements to those the connection keeps, so the count is taken after
  // it. The second read asks for other IDs; if an ID were part of the SQL text, that text would be
  // new and the count would grow.
  for (const Case& c : cases) {
    EXPECT_GT(c.read(ids[0]), 0u) << c.what;
    const std::size_t kept = conn.KeptStatementCount();
    EXPECT_GT(c.read(ids[1]), 0u) << c.what;
    EXPECT_EQ(kept, conn.KeptStatementCount()) << c.what;
  }
}

// A template is accepted when its ID and name denote the same stored template and its kind fits
// the record. Template 2 is I\標準 for first visits and template 3 is R\標準 for return visits, so 3
// with I\標準 fails although both exist.
TEST_F(ChartTablesTest, TemplateNameMustBeAStoredTemplateOfTheChartsKind) {
  struct Case {
    const char* what;
    int templateId;
    const char* name;
  } cases[] = {
      {"another table", 2, "個人情報"},
      {"a return-visit template", 3, "R\\標準"},
      {"name of another ID", 3, "I\\標準"},
      {"made-up name", 2, "I\\標準\"; DROP TABLE 個人情報; --"},
  };
  for (const Case& c : cases) {
    CIniDovraData chart = FirstVisit(patientId, 2011, 1, 1, "x");
    chart["雛型ID"] = Long("雛型ID", c.templateId);
    chart.templateName = c.name;
    Put(chart.templateItems, Text("所見", "y", kKindLongText));
    int id = -1;
    EXPECT_EQ(kErrAddFailed, inis.AddWithID(chart, &id)) << c.what;
    // The refusal must leave neither the chart row nor its visit row behind.
    EXPECT_EQ(0, Count("初診カルテ")) << c.what;
    EXPECT_EQ(0, Count("カルテ")) << c.what;

    CDovraData visit = Visit(patientId, 1, 2011, 1, 2);
    visit["雛型ID"] = Long("雛型ID", c.templateId);
    visit.templateName = c.name;
    // The return-visit template is right for a visit, so that case is skipped.
    if (c.templateId == 3 && std::string(c.name) == "R\\標準") continue;
    EXPECT_EQ(kErrAddFailed, visits.AddWithID(visit, &id)) << c.what;
    EXPECT_EQ(0, Count("カルテ")) << c.what;
  }
  // The patient is still there, so the statement text inside the made-up name was not executed.
  EXPECT_EQ(1, Count("個人情報"));
}

TEST_F(ChartTablesTest, SavingAChartWithoutTemplateRowCreatesTheRow) {
  const int id = AddFirst(FirstVisit(patientId, 2010, 4, 5, "腰痛"));
  // The chart is read back before it is changed because Update needs a record that carries its
  // stored ID.
  CIniDovraData chart;
  ASSERT_EQ(0, inis.GetByID(id, chart));
  chart["雛型ID"] = Long("雛型ID", 2);
  chart.templateName = "I\\標準";
  Put(chart.templateItems, Text("所見", "一回目", kKindLongText));
  ASSERT_EQ(0, inis.Update(chart));
  EXPECT_EQ(1, Count("I\\標準", "親ID=" + std::to_string(id) + " AND 所見='一回目'"));
  // The second save changes that row and adds none.
  chart.templateItems["所見"] = Text("所見", "二回目", kKindLongText);
  ASSERT_EQ(0, inis.Update(chart));
  EXPECT_EQ(1, Count("I\\標準"));
  EXPECT_EQ(1, Count("I\\標準", "所見='二回目'"));

  // The same holds for a visit: saving it with template 3 creates the R\標準 row, whose 親ID is the
  // visit's ID and not that of the first-visit chart.
  const int visitId = AddVisit(Visit(patientId, id, 2010, 5, 1));
  CDovraData visit;
  ASSERT_EQ(0, visits.GetByID(visitId, visit));
  visit["雛型ID"] = Long("雛型ID", 3);
  visit.templateName = "R\\標準";
  Put(visit.templateItems, Text("施術内容", "鍼", kKindLongText));
  ASSERT_EQ(0, visits.Update(visit));
  EXPECT_EQ(1, Count("R\\標準", "親ID=" + std::to_string(visitId) + " AND 施術内容='鍼'"));
}

// The owner of a template row is taken from the chart being saved, whatever 親ID its template items
// hold. Otherwise a save of one chart could overwrite the findings of another.
TEST_F(ChartTablesTest, SavingAChartKeepsItsTemplateRowLinkedToIt) {
  auto withTemplate = [&](const char* findings) {
    CIniDovraData chart = FirstVisit(patientId, 2010, 4, 5, "腰痛");
    chart["雛型ID"] = Long("雛型ID", 2);
    chart.templateName = "I\\標準";
    Put(chart.templateItems, Text("所見", findings, kKindLongText));
    return AddFirst(chart);
  };
  const int mine = withTemplate("自分");
  const int other = withTemplate("他人");
  CIniDovraData chart;
  ASSERT_EQ(0, inis.GetByID(mine, chart));
  // A request whose template values name another chart as their owner.
  chart.templateItems["親ID"] = Long("親ID", other);
  chart.templateItems["所見"] = Text("所見", "変更", kKindLongText);
  ASSERT_EQ(0, inis.Update(chart));
  // Both rows are checked by owner and text, and the total of two shows that the save changed a
  // row in place.
  EXPECT_EQ(1, Count("I\\標準", "親ID=" + std::to_string(mine) + " AND 所見='変更'"));
  EXPECT_EQ(1, Count("I\\標準", "親ID=" + std::to_string(other) + " AND 所見='他人'"));
  EXPECT_EQ(2, Count("I\\標準"));
}

TEST_F(ChartTablesTest, UpdateChangesChartAndVisitRowOrNothing) {
  const int id = AddFirst(FirstVisit(patientId, 2010, 4, 5, "腰痛", 1000));
  CIniDovraData chart;
  ASSERT_EQ(0, inis.GetByID(id, chart));
  chart["主訴・病名"] = Text("主訴・病名", "膝痛", kKindLongText);
  chart["初診日"] = Date("初診日", 2010, 4, 6);
  // The fee and the date belong to the visit row as well: 治療代 goes from 1000 to 2500 there, and
  // the new 初診日 of 6 April becomes its 診療日.
  chart.feeItems["治療代"] = Long("治療代", 2500);
  ASSERT_EQ(0, inis.Update(chart));
  EXPECT_EQ(1, Count("初診カルテ", "主訴・病名='膝痛'"));
  EXPECT_EQ(1, Count("カルテ", "種類=1 AND 治療代=2500 AND 診療日='2010-04-06 00:00:00'"));

  // Without its visit row the update fails and the chart's own row stays.
  conn.Execute("DELETE FROM カルテ");
  chart["主訴・病名"] = Text("主訴・病名", "頭痛", kKindLongText);
  // The chart's text has to remain 膝痛, not 頭痛, and the transaction level has to be back at 0. A
  // level left open would pull later statements on this connection into the failed transaction.
  EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, inis.Update(chart));
  EXPECT_EQ(1, Count("初診カルテ", "主訴・病名='膝痛'"));
  EXPECT_EQ(0, conn.GetTransactionLevel());
}

TEST_F(ChartTablesTest, DeletingChartsTakesEveryVisitAndKeepsTemplateRows) {
  CIniDovraData withTemplate = FirstVisit(patientId, 2010, 4, 5, "腰痛");
  withTemplate["雛型ID"] = Long("雛型ID", 2);
  withTemplate.templateName = "I\\標準";
  const int first = AddFirst(withTemplate);
  const int second = AddFirst(FirstVisit(patientId, 2011, 4, 5, "肩"));
  AddVisit(Visit(patientId, first, 2010, 5, 1));
  AddVisit(Visit(patientId, first, 2010, 5, 2, 0, 2));
  AddVisit(Visit(patientId, second, 2011, 5, 2));
  // Three visits were added, and the two charts wrote one visit row of kind 1 apiece, which makes
  // five.
  ASSERT_EQ(5, Count("カルテ"));

  // Takes the chart's own visit row and its two return visits, so 5 - 3 = 2 rows stay, both
  // belonging to the second chart. The template row is kept on purpose.
  ASSERT_EQ(0, inis.Delete(first));
  EXPECT_EQ(0, Count("カルテ", "初診ID=" + std::to_string(first)));
  EXPECT_EQ(2, Count("カルテ"));
  EXPECT_EQ(1, Count("I\\標準"));

  ASSERT_EQ(0, inis.DeleteByPerson(patientId));
  EXPECT_EQ(0, Count("初診カルテ"));
  EXPECT_EQ(0, Count("カルテ"));
  // A patient without charts is not an error: there is nothing to delete and the result is 0.
  EXPECT_EQ(0, inis.DeleteByPerson(12345));
}

TEST_F(ChartTablesTest, ListsKeepTheAskedOrderAndRefuseOtherTexts) {
  for (int i = 0; i < 5; ++i) AddFirst(FirstVisit(patientId, 2010, 1, 1 + i, "c" + std::to_string(i)));
  std::vector<CIniDovraData> charts;
  // The order text decides the sequence, not the order of the IDs passed in: 5, 3 comes back as 3,
  // 5. ID 77 has no chart and is left out without an error.
  ASSERT_EQ(0, inis.GetList({5, 3, 77}, "ID", charts));
  ASSERT_EQ(2u, charts.size());
  EXPECT_EQ(3, charts[0]["ID"].GetInt());
  EXPECT_EQ(5, charts[1]["ID"].GetInt());
  ASSERT_EQ(0, inis.GetByPerson(patientId, "初診日 DESC", charts));
  ASSERT_EQ(5u, charts.size());
  EXPECT_EQ(5, charts[0]["ID"].GetInt());

  // An order text may be one existing column with an optional direction. Further statements,
  // expressions, extra words, unknown directions and unknown columns are refused.
  const char* refused[] = {"名前;DROP TABLE 個人情報", "ID; DROP TABLE 個人情報", "(SELECT 1)", "ID ASC DESC",
                           "ID SIDEWAYS", "存在しない列"};
  for (const char* order : refused) {
    EXPECT_EQ(kErrSearchFailed, inis.GetByPerson(patientId, order, charts)) << order;
    // The list still held charts before the first refused call, so this shows that a refusal also
    // empties the caller's list.
    EXPECT_TRUE(charts.empty()) << order;
    std::vector<CDovraData> list;
    EXPECT_EQ(kErrSearchFailed, visits.GetList({1}, order, list)) << order;
  }
  EXPECT_EQ(1, Count("個人情報"));
}

TEST_F(ChartTablesTest, VisitsReadWithComplaintKindAndDates) {
  const int ini = AddFirst(FirstVisit(patientId, 2012, 3, 1, "腰痛"));
  CDovraData morning = Visit(patientId, ini, 2012, 3, 2);
  // The two visits of 2 March get times of day, 9:30:00 and 23:59:59, to test that a date search
  // covers the whole of its last day.
  morning["診療日"].SetDate(OleDateTime(2012, 3, 2, 9, 30, 0));
  CDovraData evening = Visit(patientId, ini, 2012, 3, 2);
  evening["診療日"].SetDate(OleDateTime(2012, 3, 2, 23, 59, 59));
  const int v1 = AddVisit(morning);
  AddVisit(evening);
  AddVisit(Visit(patientId, ini, 2012, 3, 3));

  CDovraData read;
  ASSERT_EQ(0, visits.GetByID(v1, read));
  // The complaint is stored with the first-visit chart. Reading a visit adds it under a name with
  // a leading underscore.
  EXPECT_EQ("腰痛", read.ItemText("_主訴・病名"));

  std::vector<CDovraData> list;
  ASSERT_EQ(0, visits.GetByIniDovra(ini, "診療日", list));
  EXPECT_EQ(3u, list.size());  // the row of kind 1 is not a return visit

  struct DateCase {
    const char* first;
    const char* last;
    int code;
    std::size_t rows;
  } dates[] = {
      {"2012/03/02", "2012/03/02", 0, 2}, {"2012/03/01", "2012/03/03", 0, 4}, {"2012/3/4", "2012/3/9", 0, 0},
      {"2012/02/30", "2012/03/03", kErrSearchFailed, 0}, {"2012-03-01' OR '1'='1", "2012/03/03", kErrSearchFailed, 0},
  };
  // Both ends of the range are included. 2 March finds the morning and evening visits; 1 to 3
  // March adds the visit of the 3rd and the kind 1 row of the 1st, four in all. Months and days
  // may lack the leading zero, but 30 February is refused as no date.
  for (const DateCase& c : dates) {
    EXPECT_EQ(c.code, visits.GetByDate(patientId, c.first, c.last, "", list)) << c.first;
    EXPECT_EQ(c.rows, list.size()) << c.first;
  }
  ASSERT_EQ(0, visits.GetByDate(patientId, "2012/03/01", "2012/03/01", "", list));
  ASSERT_EQ(1u, list.size());
  // Unlike GetByIniDovra, the search by date does return the row of kind 1.
  EXPECT_EQ(1, list[0]["種類"].GetInt());
  EXPECT_EQ("腰痛", list[0].ItemText("_主訴・病名"));

  OleDateTime lo, hi;
  ASSERT_EQ(0, visits.GetDateRange(&lo, &hi));
  EXPECT_EQ("2012-03-01 00:00:00", lo.ToIsoText());
  EXPECT_EQ("2012-03-03 00:00:00", hi.ToIsoText());

  // A visit whose first-visit chart was removed by hand still reads.
  conn.Execute("DELETE FROM 初診カルテ");
  ASSERT_EQ(0, visits.GetByID(v1, read));
  // The item is absent rather than empty, so code that reads the complaint must be ready for Find
  // to return null.
  EXPECT_EQ(nullptr, read.Find("_主訴・病名"));
}

TEST_F(ChartTablesTest, UpdateNeverChangesAVisitsKind) {
  const int ini = AddFirst(FirstVisit(patientId, 2012, 3, 1, "腰痛"));
  const int v = AddVisit(Visit(patientId, ini, 2012, 3, 2, 100));
  CDovraData read;
  ASSERT_EQ(0, visits.GetByID(v, read));
  read["治療代"] = Long("治療代", 200);
  read["種類"] = Short("種類", 1);
  // The stored row has kind 0. With kind 1 in the record the update matches no row and reports
  // that, instead of turning a return visit into a first visit.
  EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, visits.Update(read));
  read["種類"] = Short("種類", 0);
  ASSERT_EQ(0, visits.Update(read));
  EXPECT_EQ(1, Count("カルテ", "ID=" + std::to_string(v) + " AND 治療代=200 AND 種類=0"));
}

TEST_F(ChartTablesTest, EmptyTableGivesTheMarkedDateRange) {
  OleDateTime lo, hi;
  // No rows still gives code 0. A caller recognises the empty table by the value 1.0 in both
  // dates, not by the return code.
  ASSERT_EQ(0, visits.GetDateRange(&lo, &hi));
  EXPECT_DOUBLE_EQ(1.0, lo.m_dt);
  EXPECT_DOUBLE_EQ(1.0, hi.m_dt);
}

}  // namespace
