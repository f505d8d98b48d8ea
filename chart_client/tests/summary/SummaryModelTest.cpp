// The summary's rules without a window: headers, labels, cells, the header
// line, the CSV and clipboard text, a run against a stand-in server, the
// menus, the speech of cells, the item dialog's list and the month boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include "ByteImage.h"
#include "MonthEntry.h"
#include "SummaryItemModel.h"
#include "SummaryModel.h"
#include "FakeTemplateCatalog.h"

// Fields print as their parts in failure messages.
static void PrintTo(const SearchFieldDef& f, std::ostream* os) {
  *os << "{" << f.templateName << "|" << f.itemName << "|" << f.table << "|" << f.kind << "|" << f.inputMode << "|"
      << f.unit << "}";
}

namespace {

using Texts = std::vector<std::string>;
// A fixed day keeps ages from changing with the clock: someone born on 1980/07/01 is still 44 on
// this day, one month before the birthday.
const OleDateTime kToday(2025, 6, 1, 0, 0, 0);

// The items are set as text, as records hold them. In these tests sex "1" reads as male and "3" as
// unknown, and an empty birth date gives an unknown age.
CPerson Person(int id, const std::string& name, const std::string& furigana, const std::string& sex,
               const std::string& birth) {
  CPerson person;
  person.SetItemText("ID", std::to_string(id));
  person.SetItemText("名前", name);
  person.SetItemText("フリガナ", furigana);
  person.SetItemText("性別", sex);
  person.SetItemText("生年月日", birth);
  return person;
}

// A result of rows (patient ID, chart ID, values...) with header and totals rows.
CSummaryResult Result(const std::vector<std::vector<int>>& rows, int firstYear, int lastYear) {
  CSummaryResult result;
  // The first row sets the width, so at least one row is needed and the others must be no shorter.
  const int cols = static_cast<int>(rows.front().size());
  // Two rows more than given: the values start at row 1, which leaves row 0 for the headers and
  // the last row for the totals.
  result.Allocate(static_cast<int>(rows.size()) + 2, cols);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < cols; ++c) result.Cell(static_cast<int>(r) + 1, c) = rows[r][static_cast<std::size_t>(c)];
  result.nYMin = firstYear;
  result.nYMax = lastYear;
  return result;
}

// A row too short for the column throws through at(), which fails the test instead of reading past
// the end.
Texts Column(const SummaryGrid& grid, std::size_t col) {
  Texts texts;
  for (const auto& row : grid.cells) texts.push_back(row.at(col));
  return texts;
}

// Axis 0 gives twelve months from the first month, wrapping after December: from April it runs 4
// to 12, then 1 to 3. Axes 1 and 2 give one column for each year from last to first, newest in
// front. A total column closes each of them.
TEST(SummaryModelTest, ColumnHeadersFollowTheHorizontalAxis) {
  struct Case {
    const char* name;
    int horz, firstMonth, firstYear, lastYear;
    Texts headers;
  };
  const Case cases[] = {
      {"business year from April", 0, 4, 2024, 2024,
       {"4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月", "1月", "2月", "3月", "年間合計"}},
      {"calendar year", 0, 1, 2024, 2024,
       {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月", "年間合計"}},
      {"every year", 1, 4, 2020, 2024, {"2024年度", "2023年度", "2022年度", "2021年度", "2020年度", "合計"}},
      {"same month every year", 2, 1, 2022, 2023, {"2023年", "2022年", "合計"}},
  };
  for (const Case& c : cases) {
    CSummaryModel model;
    model.query.nHorz = c.horz;
    model.query.firstMonth = c.firstMonth;
    model.result.nYMin = c.firstYear;
    model.result.nYMax = c.lastYear;
    EXPECT_EQ(model.ColumnHeaders(), c.headers) << c.name;
  }
}

TEST(SummaryModelTest, RowLabelsFollowTheVerticalAxis) {
  // The vertical axis is 1 for decades, 2 for charts, and patients when left at its default. Tabs
  // inside a label separate its columns. Decades 20 to 40 give 3 x 3 = 9 labels for men, women and
  // both, which with the header and the total makes 11.
  CSummaryModel byDecade;
  byDecade.query.nVert = 1;
  byDecade.result.nMinNendai = 20;
  byDecade.result.nMaxNendai = 40;
  EXPECT_EQ(byDecade.RowLabels(kToday),
            (Texts{"年代\t性別", "20代\t男性", "20代\t女性", "20代\t男女計", "30代\t男性", "30代\t女性", "30代\t男女計",
                   "40代\t男性", "40代\t女性", "40代\t男女計", "\t計"}));

  CSummaryModel byPatient;
  // The first two numbers of a row are the patient's and the chart's ID. Patient 9 gets no record,
  // so that row must still be labelled, with an empty name.
  byPatient.result = Result({{1, 0, 5}, {2, 0, 7}, {9, 0, 1}}, 2024, 2024);
  byPatient.result.persons[1] = Person(1, "山田太郎", "ヤマダタロウ", "1", "1980/07/01");
  byPatient.result.persons[2] = Person(2, "鈴木花子", "スズキハナコ", "3", "");
  EXPECT_EQ(byPatient.RowLabels(kToday),
            (Texts{"名前\t性別\t年齢", "山田太郎\t男性\t44歳", "鈴木花子\t不明\t不明", "\t不明\t不明", "\t計"}))
      << "an unknown sex and birth date, and a patient missing from the answer";

  CSummaryModel byChart;
  byChart.query.nVert = 2;
  // A chart ID of 0 marks the patient's subtotal row. It is labelled as a total without repeating
  // the name, just like the grand total that follows it.
  byChart.result = Result({{1, 11, 3}, {1, 0, 3}}, 2024, 2024);
  byChart.result.persons[1] = Person(1, "山田太郎", "ヤマダタロウ", "1", "1980/07/01");
  CIniDovraData chart;
  chart.SetItemText("主訴・病名", "腰痛");
  chart.SetItemText("初診日", "2024/03/05");
  byChart.result.iniDovras[11] = chart;
  EXPECT_EQ(byChart.RowLabels(kToday), (Texts{"名前\t初診カルテ", "山田太郎\t腰痛 2024年 3月 5日", "\t計", "\t計"}));
}

// The result keeps its years in rising order while the headers run from the newest down, so
// building the grid has to turn the year columns round. Patient 4 has 2 in 2023 and 1 in 2024, and
// the row reads 1, 2 and then the total 3.
TEST(SummaryModelTest, TheGridHoldsValuesWithTheUnitAndRowsKnowTheirRecord) {
  CSummaryModel model;
  model.query.nHorz = 1;
  model.current = CSummaryModel::BuiltInItems()[0];
  model.result = Result({{0, 0, 0, 0, 0}, {4, 0, 2, 1, 3}, {6, 0, 5, 0, 5}, {0, 0, 7, 1, 8}}, 2023, 2024);
  model.result.persons[4] = Person(4, "山田太郎", "ヤマダタロウ", "1", "1980/07/01");
  const SummaryGrid grid = model.BuildGrid(kToday);
  // Name, sex and age fill columns 0 to 2, so the values start at column 3.
  EXPECT_EQ(grid.labelCols, 3);
  ASSERT_EQ(grid.cells.size(), 6u);
  EXPECT_EQ(grid.cells[0], (Texts{"名前", "性別", "年齢", "2024年度", "2023年度", "合計"}));
  // The answer holds 2023 in its first year column and 2024 in the next;
  // each header stands over its own year's figures.
  EXPECT_EQ(grid.cells[2], (Texts{"山田太郎", "男性", "44歳", "1回", "2回", "3回"}));
  // The last row is the totals row that Result adds and leaves unfilled, hence the zeros. The
  // figures 7, 1 and 8 were given as an ordinary row with ID 0.
  EXPECT_EQ(grid.cells[5], (Texts{"", "計", "", "0回", "0回", "0回"}));
  // One patient ID for each grid row, with 0 where the row stands for no patient. It tells which
  // record a row of the shown list belongs to.
  EXPECT_EQ(grid.rowData, (std::vector<long>{0, 0, 4, 6, 0, 0}));
  EXPECT_EQ(Column(grid, 4), (Texts{"2023年度", "0回", "2回", "5回", "7回", "0回"}));
  // The total column stays last; the year columns alone change places.
  EXPECT_EQ(Column(grid, 5), (Texts{"合計", "0回", "3回", "5回", "8回", "0回"}));
}

// A quote inside a cell is doubled and each cell is enclosed in quotes, so commas and quotes in
// names cannot break the columns. The line end is passed in and also follows the last line.
TEST(SummaryModelTest, CsvAndClipboardTextQuoteEveryCellAndDifferInLineEnds) {
  SummaryGrid grid;
  grid.cells = {{"名前", "4月"}, {"\"愛称\"の人", "3回"}};
  EXPECT_EQ(CSummaryModel::GridText(grid, "\r"), "\"名前\",\"4月\"\r\"\"\"愛称\"\"の人\",\"3回\"\r");
  EXPECT_EQ(CSummaryModel::GridText(grid, "\r\n"), "\"名前\",\"4月\"\r\n\"\"\"愛称\"\"の人\",\"3回\"\r\n");
}

TEST(SummaryModelTest, TheHeaderLineAndFileNameNameAxesAndItem) {
  struct Case {
    const char* name;
    int vert, horz, month;
    SearchFieldDef item;
    // For a text item, the summary counts the records with this text, so the header line names it
    // in brackets. The file name leaves it out.
    std::string search;
    // The file name begins with the selected year, except for the same month of each year, where
    // one year would say nothing and the axis name is used. Template and item are joined by a
    // full-width slash, because a plain one would separate folders.
    std::string line, file;
  };
  const Case cases[] = {
      {"built-in item", 0, 0, 1, CSummaryModel::BuiltInItems()[2], "",
       "縦軸 ： 個人別　 横軸 ： 毎月　 集計項目 ： 治療代", "2024年度－個人別－毎月－治療代"},
      {"same month", 1, 2, 8, CSummaryModel::BuiltInItems()[0], "",
       "縦軸 ： 年代別・性別　 横軸 ： 同じ月を毎年(8月)　 集計項目 ： 来院数",
       "同じ月を毎年－年代別・性別－同じ月を毎年(8月)－来院数"},
      {"template number", 2, 1, 1, {"R\\基本", "体重", 2, 2, 0, "kg"}, "",
       "縦軸 ： 個人別・初診カルテ別　 横軸 ： 毎年　 集計項目 ： 再診/基本/体重", "2024年度－個人別・初診カルテ別－毎年－R\\基本／体重"},
      {"text item counts a search text", 0, 0, 1, {"R\\基本", "所見", 2, 0, 1, ""}, "良好",
       "縦軸 ： 個人別　 横軸 ： 毎月　 集計項目 ： 所見 [良好]の件数", "2024年度－個人別－毎月－R\\基本／所見"},
  };
  for (const Case& c : cases) {
    CSummaryModel model;
    model.items.push_back(c.item);
    // The item was just appended behind the built-in ones, so its index is the last. The other
    // arguments are the two axes, the first month and the selected year.
    model.Init(c.vert, c.horz, static_cast<int>(model.items.size()) - 1, 1, 2024);
    model.SelectItem(model.sumField);
    model.query.selMonth = c.month;
    model.query.sSearchString = c.search;
    EXPECT_EQ(model.HeaderLine(), c.line) << c.name;
    EXPECT_EQ(model.DefaultFileName(), c.file) << c.name;
  }
}

// A stand-in for the settings and the server.
class FakeHost : public ISummaryHost {
 public:
  std::vector<SearchFieldDef> UserItems() override { return userItems; }
  int GetSummary(const CSummaryInfo& query, const CSearchConditions&, CSummaryResult& result) override {
    // Logged before the failure check, so a refused request shows in the log as well. On failure
    // the result is left untouched, and clearing it is up to the model.
    log.push_back("request " + query.sName);
    if (fail) return fail;
    // Read from the answer's image, as the request reads it.
    Deserialize(Serialize(answer), result);
    return 0;
  }
  std::string LastErrorText() override { return "サーバーエラー"; }
  void Message(const std::string& text) override { log.push_back("box " + text); }
  // The log keeps apart speech that is waited for and speech that is not, so the cases check that
  // choice too.
  void Speak(const std::string& text, bool wait) override { log.push_back(std::string(wait ? "say " : "say-nowait ") + text); }
  std::vector<SearchFieldDef> userItems;
  // The default answer covers 2021 to 2023. The years differ from the 2025 the tests select, so a
  // change of the selected year is visible.
  CSummaryResult answer = Result({{0, 0, 1, 1}}, 2021, 2023);
  int fail = 0;
  Texts log;
};

// A successful run with yearly columns moves the selected year to the answer's last one, from 2025
// to 2023; with monthly columns it stays. A run that fails or cannot start leaves the year alone.
TEST(SummaryModelTest, ARunAsksTheServerAndTakesTheLastYearForYearlyColumns) {
  struct Case {
    const char* name;
    // Indexes 0 to 4 are built-in items, so 5 is the first user item. If the settings no longer
    // hold it, a message appears and no request is sent.
    int horz, field, fail;
    std::vector<SearchFieldDef> userItems;
    int ran, selYear;
    Texts log;
  };
  const SearchFieldDef user{"R\\基本", "体重", 2, 2, 0, "kg"};
  const Case cases[] = {
      {"every year", 1, 0, 0, {}, 1, 2023, {"say 検索を開始します。", "request 来院数", "say 個人情報該当件数は4件です。"}},
      {"months keep the year", 0, 2, 0, {}, 1, 2025, {"say 検索を開始します。", "request 治療代", "say 個人情報該当件数は4件です。"}},
      {"a user item", 2, 5, 0, {user}, 1, 2023, {"say 検索を開始します。", "request 体重", "say 個人情報該当件数は4件です。"}},
      {"user item gone", 2, 5, 0, {}, 0, 2025, {"box 集計項目が選択されていません。"}},
      {"server error", 1, 1, 9, {}, 0, 2025, {"say 検索を開始します。", "request 全ての代金", "box サーバーエラー"}},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.answer.nPersonCount = 4;
    host.fail = c.fail;
    host.userItems = c.userItems;
    CSummaryModel model;
    model.Init(0, c.horz, c.field, 4, 2025);
    EXPECT_EQ(model.RunSummary(host), c.ran) << c.name;
    EXPECT_EQ(model.query.selYear, c.selYear) << c.name;
    // The log is compared as a whole, so the order counts as well: the start is spoken before the
    // request and the number of patients after it.
    EXPECT_EQ(host.log, c.log) << c.name;
    if (c.fail) {
      // A previous summary must not stay behind under the new query's headers.
      EXPECT_EQ(model.result.nRows, 0) << c.name << ": the result is cleared";
    }
  }
}

// A summary of tens of thousands of patients stays in memory while it is
// shown: of each record only the items its rows and speech read are kept,
// the others gone, not merely emptied.
TEST(SummaryModelTest, ARunKeepsOfEachRecordOnlyTheItemsItsRowsRead) {
  FakeHost host;
  host.answer = Result({{1, 11, 2, 3}}, 2023, 2023);
  CPerson person = Person(1, "山田太郎", "ヤマダタロウ", "1", "1980/07/01");
  // The address and telephone number here, and the first-visit fee of the chart below, are the
  // items that must be gone after the run.
  person.SetItemText("住所１", "東京都千代田区千代田1-1");
  person.SetItemText("電話番号", "03-0000-0000");
  host.answer.persons[1] = person;
  CIniDovraData chart;
  chart.SetItemText("ID", "11");
  chart.SetItemText("主訴・病名", "腰痛");
  chart.SetItemText("初診日", "2023/04/01");
  chart.SetItemText("初診料", "2000");
  host.answer.iniDovras[11] = chart;
  CSummaryModel model;
  // Vertical axis 2 shows charts, so the labels draw on both the patient's and the chart's record.
  model.Init(2, 1, 0, 4, 2025);
  ASSERT_EQ(model.RunSummary(host), 1);
  // Both sides are sorted, so the check does not depend on the order in which a record holds its
  // items.
  auto names = [](const DataItemMap& record) {
    Texts kept;
    for (const auto& [name, item] : record.items) kept.push_back(name);
    std::sort(kept.begin(), kept.end());
    return kept;
  };
  Texts personItems{"ID", "名前", "フリガナ", "性別", "生年月日"};
  std::sort(personItems.begin(), personItems.end());
  Texts chartItems{"ID", "主訴・病名", "初診日"};
  std::sort(chartItems.begin(), chartItems.end());
  EXPECT_EQ(names(model.result.persons.at(1)), personItems);
  EXPECT_EQ(names(model.result.iniDovras.at(11)), chartItems);
  // The rows still read what they need.
  const Texts labels = model.RowLabels(kToday);
  ASSERT_GE(labels.size(), 2u);
  // The label's first column ends at the tab.
  EXPECT_EQ(labels[1].substr(0, labels[1].find('\t')), "山田太郎");
  EXPECT_NE(labels[1].find("腰痛"), std::string::npos) << labels[1];
}

// The menu text doubles as the key for finding an item again, so FindUserItem must be given it
// whole, including the tab and number mark that numeric items carry. Text items have no mark, and
// a template name without a kind prefix is shown as it is.
TEST(SummaryModelTest, UserItemsAreNamedInTheMenuAndFoundBack) {
  CSummaryModel model;
  model.items.push_back({"I\\基本", "体重", 1, 2, 0, "kg"});
  model.items.push_back({"問診", "所見 詳細", 2, 0, 1, ""});
  EXPECT_EQ(CSummaryModel::UserItemMenuText(model.items[5]), "初診/基本/体重\t数値");
  EXPECT_EQ(CSummaryModel::UserItemMenuText(model.items[6]), "問診/所見 詳細");
  // The two items follow the five built-in ones, and the index returned counts from the start of
  // the whole list.
  EXPECT_EQ(model.FindUserItem("初診/基本/体重\t数値"), 5);
  EXPECT_EQ(model.FindUserItem("問診/所見 詳細"), 6);
  EXPECT_EQ(model.FindUserItem("再診/基本/体重\t数値"), -1);
  model.result.nYMin = 2001;
  model.result.nYMax = 2003;
  // Newest first, with both ends included.
  EXPECT_EQ(model.MenuYears(), (std::vector<int>{2003, 2002, 2001}));
  model.result.nYMin = 1800;
  // 1800 to 2003 would be 204 entries; the menu is cut at 100.
  EXPECT_EQ(model.MenuYears().size(), 100u);
}

// A value is spoken with its column header, and a cell of the header row with the header alone.
// For a patient the furigana replaces the written name, so the speech does not have to guess how
// the name is read.
TEST(SummaryModelTest, CellsSpeakTheirHeaderAndPatientsTheirFurigana) {
  CSummaryModel model;
  model.current = CSummaryModel::BuiltInItems()[0];
  // The values are 2 for 2023, 1 for 2024 and the total 3. Column 3 of the grid is the newest
  // year, so it says 1.
  model.result = Result({{4, 0, 2, 1, 3}}, 2023, 2024);
  model.query.nHorz = 1;
  model.result.persons[4] = Person(4, "山田太郎", "ヤマダタロウ", "1", "1980/07/01");
  const SummaryGrid grid = model.BuildGrid(kToday);
  struct Case {
    long row, col;
    bool wholeRow;
    std::string text;
  };
  const Case cases[] = {
      {1, 3, false, "2024年度 1回"},
      {0, 3, false, "2024年度"},
      {1, 0, false, "名前 ヤマダタロウ "},
      {1, 0, true, "名前 ヤマダタロウ  性別 男性 年齢 44歳 2024年度 1回 2023年度 2回 合計 3回 "},
  };
  for (const Case& c : cases) EXPECT_EQ(model.CellSpeech(grid, c.row, c.col, c.wholeRow), c.text) << c.row << "," << c.col;
  // With decades the first column holds no patient, so the furigana lookup must not be used
  // although the model still has a patient record. The grid is built anew because the labels
  // depend on the axis.
  model.query.nVert = 1;
  model.result.nMinNendai = model.result.nMaxNendai = 40;
  EXPECT_EQ(model.CellSpeech(model.BuildGrid(kToday), 1, 0, false), "年代 40代") << "decades say their label";
}

// Both ends of the range count as having data.
TEST(SummaryModelTest, SavingNeedsTheSelectedYearAmongTheData) {
  CSummaryModel model;
  model.result.nYMin = 2020;
  model.result.nYMax = 2022;
  for (const auto& [year, ok] : std::vector<std::pair<int, bool>>{{2019, false}, {2020, true}, {2022, true}, {2023, false}}) {
    model.query.selYear = year;
    EXPECT_EQ(model.YearHasData(), ok) << year;
  }
}

// The list keeps what the user saved, even items whose template is gone, and ties each one to an
// offered entry where it can. Adding, refusing and deleting go by entry or list index, with the
// limit passed in on each call.
TEST(SummaryModelTest, TheItemDialogOffersChartItemsAndKeepsItsListWithinTheLimit) {
  clienttest::FakeTemplateCatalog catalog;
  const std::vector<clienttest::FakeTemplateCatalog::Item> items = {
      {"所見 詳細", kKindText, ""}, {"回数", kKindLong, "回"}, {"親ID", kKindLong, ""}};
  catalog.Add(2, "問診", items);
  // The same items under both kinds, so an entry is told apart by its kind and template and not by
  // the item name.
  catalog.Add(3, "経過", items);
  CSummaryItemModel model;
  ASSERT_EQ(model.LoadEntries(catalog), 0);
  Texts offered;
  for (const auto& e : model.entries) offered.push_back(e.text);
  // Numeric items show their type and unit in padded columns. 親ID is left out under both kinds.
  EXPECT_EQ(offered, (Texts{"初診/問診/所見 詳細", "初診/問診/回数        数値        回", "再診/経過/所見 詳細",
                            "再診/経過/回数        数値        回"}));
  EXPECT_EQ(model.entries[1].field, (SearchFieldDef{"I\\問診", "回数", 1, 2, 0, "回"}));

  // Saved: one whose name holds a blank, one that is gone.
  model.LoadSaved({{"R\\経過", "所見 詳細", 2, 0, 1, ""}, {"R\\消えた", "体重", 2, 2, 0, "kg"}});
  ASSERT_EQ(model.list.size(), 2u);
  EXPECT_EQ(model.list[0].text, "再診/経過/所見 詳細      ");
  // The entry is the index among the offered ones, here the third.
  EXPECT_EQ(model.list[0].entry, 2) << "an item with a blank in its name is still found";
  EXPECT_EQ(model.list[1].text, "再診/消えた/体重      数値      kg");
  // No entry offers this item any more. It stays in the list with -1, so it can still be seen and
  // deleted.
  EXPECT_EQ(model.list[1].entry, -1);

  EXPECT_EQ(model.Add(2, 3), CSummaryItemModel::kAlreadyAdded) << "a saved item is not added twice";
  EXPECT_EQ(model.Add(1, 3), "");
  EXPECT_EQ(model.list.front().text, "初診/問診/回数        数値        回") << "new items go to the top";
  // The list is now full with three items, yet the answer is that the item was already added:
  // duplicates are looked for before the limit.
  EXPECT_EQ(model.Add(1, 3), CSummaryItemModel::kAlreadyAdded);
  EXPECT_EQ(model.Add(0, 3), CSummaryItemModel::kListFull);
  EXPECT_EQ(model.Delete(2), 1) << "the last one went: the one before it is selected";
  // The deletion made room for one more. The list now runs, from the top, first-visit findings,
  // first-visit count, later-visit findings.
  EXPECT_EQ(model.Add(0, 3), "");
  // With no entry selected, nothing is added and nothing is reported, even though the list is
  // full.
  EXPECT_EQ(model.Add(-1, 3), "");
  const std::vector<SearchFieldDef> chosen = model.Items();
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0].itemName, "所見 詳細");
  EXPECT_EQ(chosen[1].itemName, "回数");
  EXPECT_EQ(chosen[2].templateName, "R\\経過");

  CSummaryItemModel failing;
  catalog.failKind = 2;
  // The error code is handed back to the caller, and the list is not emptied because of it.
  EXPECT_EQ(failing.LoadEntries(catalog), 7);
  EXPECT_EQ(failing.entries.size(), 2u) << "what came before the failure stays";
}

// The second argument, 7, is the month the box had before, and it survives each refused entry.
// Text out of range keeps the box open with a message; an empty text gives a message too but lets
// it close.
TEST(SummaryModelTest, MonthBoxesTakeOneToTwelve) {
  struct Case {
    const char* text;
    bool close;
    int month;
    bool message;
  };
  const Case cases[] = {{"4", true, 4, false}, {"12", true, 12, false}, {"0", false, 7, true},
                        {"13", false, 7, true}, {"", true, 7, true}};
  for (const Case& c : cases) {
    const MonthEntry entry = ReadMonthEntry(c.text, 7);
    EXPECT_EQ(entry.close, c.close) << c.text;
    EXPECT_EQ(entry.month, c.month) << c.text;
    EXPECT_EQ(!entry.message.empty(), c.message) << c.text;
  }
}

}  // namespace
