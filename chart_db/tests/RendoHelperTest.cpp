/*
 * These tests post chart fees through CRendoHelper into a cash-book database and check the
 * accounts and entries that result. The fixture gives each test its own copies of the chart and
 * cash-book files, and the link takes its settings from an in-memory store. A test builds a chart,
 * hands it to UpdateIniDovra or UpdateReDovra, and reads the outcome back over a second connection
 * to the same cash-book file. Settings changed in the store reach the link only through
 * ReloadSettings. A named event shows whether a change was announced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DbError.h"
#include "ChartDbKey.h"
#include "NamedEvent.h"
#include "RendoHelper.h"
#include "RendoTestDb.h"

namespace {

// Midnight of the day, which is why the posted dates are expected to end in 00:00:00.
OleDateTime Day(int y, int m, int d) { return OleDateTime(y, m, d, 0, 0, 0); }

// The item must first be created with its kind. The assignment also replaces an item of the same
// name, so a chart can be refilled.
void Put(DataItemMap& map, const std::string& name, int value) {
  map[name] = DataItem(name, kKindLong);
  map[name].SetValue(kKindLong, value);
}
void PutDate(DataItemMap& map, const std::string& name, const OleDateTime& day) {
  map[name] = DataItem(name, kKindDate);
  map[name].SetDate(day);
}
void PutText(DataItemMap& map, const std::string& name, const std::string& text) {
  map[name] = DataItem(name, kKindText);
  map[name].SetValueFromText(kKindText, text);
}

// The order pairs each name with the fee at the same index in FirstVisit, and the entries are
// expected in this order too.
const char* const kFees[4] = {"初診料", "治療代", "往診料", "雑費"};

// The four fees go into the separate feeItems map, while ReturnVisit keeps its fees among the
// chart's own items. Template ID 0 stands for a chart without a template.
CIniDovraData FirstVisit(int id, int patient, const OleDateTime& day, int templ, std::array<int, 4> fees) {
  CIniDovraData c;
  Put(c, "ID", id);
  Put(c, "顧客ID", patient);
  PutDate(c, "初診日", day);
  Put(c, "雛型ID", templ);
  for (std::size_t i = 0; i < 4; ++i) Put(c.feeItems, kFees[i], fees[i]);
  return c;
}

// There is no parameter for 初診料, as a return visit carries only the other three fees.
CDovraData ReturnVisit(int id, int patient, const OleDateTime& day, int templ, int treat, int house, int sundry) {
  CDovraData c;
  Put(c, "ID", id);
  Put(c, "顧客ID", patient);
  PutDate(c, "診療日", day);
  Put(c, "雛型ID", templ);
  Put(c, "治療代", treat);
  Put(c, "往診料", house);
  Put(c, "雑費", sundry);
  return c;
}

// Stands in for the stored settings. Loading hands out a copy, so a test that edits key must call
// link.ReloadSettings() before the link sees the edit.
struct MemoryStore : IRendoSettingsStore {
  RendoKey LoadRendoSettings() override { return key; }
  void SaveRendoSettings(const RendoKey& k) override { key = k; }
  RendoKey key;
};

// One posted entry as the cash-book program would show it.
struct Posted {
  std::string path;  // account names from the patient down, joined with ">"
  int amount;
  // The ID of the chart the entry was posted for, by which the tests tell two visits of one
  // patient apart.
  int chart;
  std::string date;
  // Needed to compare whole lists of entries in one EXPECT_EQ.
  bool operator==(const Posted& o) const {
    return path == o.path && amount == o.amount && chart == o.chart && date == o.date;
  }
};
// Lets gtest print an entry readably when a comparison fails. It has to stay in the namespace of
// Posted to be found.
std::ostream& operator<<(std::ostream& os, const Posted& p) {
  return os << "{" << p.path << ", " << p.amount << ", " << p.chart << ", " << p.date << "}";
}

// Holds both databases, the link and the event. The tests read through db.conn while the link
// opens the same cash-book file on its own connection, so they see only what the link has
// committed.
class RendoHelperTest : public ::testing::Test {
 protected:
  // The store has to be filled before ReloadSettings, or the link would work with settings that
  // lack the path of the copied file.
  void SetUp() override {
    // The constructor of StandInDb cannot make a test fail, so it only records the result of
    // connecting, and it is checked here.
    ASSERT_TRUE(db.connected);
    chartDbPath = testsupport::makeTempDir("chartdb") + "/chart.dov";
    std::filesystem::copy_file(rendotest::BinDir() + "/data/DEFAULT_DOVRADB.dov", chartDbPath);
    ASSERT_EQ(0, chartDb.Connect(chartDbPath));
    store.key.IsLinked = 1;
    store.key.bFlag = {1, 1, 1, 1};
    store.key.sDBFilePath = db.path;
    link.ReloadSettings();
    ASSERT_TRUE(event.Create(CRendoHelper::kChangeEventName));
    // Clears the event so that a later IsSet() can only come from a posting made by the test
    // itself.
    event.Reset();
  }

  // Sorting by ID gives the order of insertion. An entry that is changed in place therefore keeps
  // its position, and a replaced one would move to the end.
  std::vector<Posted> Entries() {
    std::vector<Posted> out;
    CRecordset rs = db.conn.Execute(
        "SELECT s.\"勘定科目ID\", s.\"金額\", s.\"カルテID\", s.\"日付\" FROM \"出納簿\" s ORDER BY s.\"ID\"");
    while (!rs.IsEOF()) {
      out.push_back({AccountPath(static_cast<int>(rs.GetInt64(0))), static_cast<int>(rs.GetInt64(1)),
                     static_cast<int>(rs.GetInt64(2)), rs.GetText(3)});
      rs.MoveNext();
    }
    return out;
  }
  // "patient>fee>value" up to (not including) the root.
  std::string AccountPath(int id) {
    // Climbs from the given account to its parents and puts each name in front. For a value
    // account the path grows from "鍼" to "治療代>鍼" to "00000007 佐藤>治療代>鍼", and the climb ends at the
    // root.
    std::string path;
    while (id != 0) {
      CRecordset rs = db.conn.Execute("SELECT \"科目名称\", \"親科目ID\" FROM \"勘定科目\" WHERE ID = ?",
                                      {SqlValue{std::int64_t{id}}});
      if (rs.IsEOF()) return path + "<missing>";
      const int parent = static_cast<int>(rs.GetInt64(1));
      // An account with parent 0 ends the climb before its name is added. If the patient itself is
      // a top item, its name is missing from the path as well.
      if (parent == 0) break;
      path = path.empty() ? rs.GetText(0) : rs.GetText(0) + ">" + path;
      id = parent;
    }
    return path;
  }
  int AccountCount() {
    return static_cast<int>(db.conn.Execute("SELECT COUNT(*) FROM \"勘定科目\"").GetInt64(0));
  }

  rendotest::StandInDb db;
  std::string chartDbPath;
  CDBConnection chartDb{kChartDbDefaultKey};
  MemoryStore store;
  // The link holds the addresses of chartDb and store. Both are declared before it so that they
  // are built earlier and destroyed later.
  CRendoHelper link{&chartDb, &store};
  NamedEvent event;
};

// Follows one chart through adding, changing and deleting. With no additional item set, the fee
// accounts bear the fee's name with an underscore at the end.
TEST_F(RendoHelperTest, FirstVisitChartAddChangeDelete) {
  const std::string p = "00000012 山田 太郎";
  auto chart = FirstVisit(5, 12, Day(2024, 5, 3), 0, {3000, 2000, 1000, 500});
  ASSERT_EQ(0, link.UpdateIniDovra(chart, IFeeLink::kAdd, "山田 太郎"));
  EXPECT_TRUE(event.IsSet());
  const std::string d1 = "2024-05-03 00:00:00";
  EXPECT_EQ((std::vector<Posted>{{p + ">初診料_", 3000, 5, d1},
                                 {p + ">治療代_", 2000, 5, d1},
                                 {p + ">往診料_", 1000, 5, d1},
                                 {p + ">雑費_", 500, 5, d1}}),
            Entries());
  EXPECT_FALSE(link.GetConnection().IsOpen()) << "the cash-book file is closed after each posting";

  event.Reset();
  // The new day and amounts must show up in the existing entries. 治療代 falls to 0 but keeps its
  // entry with the amount 0.
  chart = FirstVisit(5, 12, Day(2024, 5, 4), 0, {3500, 0, 1000, 700});
  ASSERT_EQ(0, link.UpdateIniDovra(chart, IFeeLink::kUpdate, "山田 太郎"));
  // Saving the same chart again must still leave four entries, so an update has to find the
  // chart's own entries instead of adding more.
  ASSERT_EQ(0, link.UpdateIniDovra(chart, IFeeLink::kUpdate, "山田 太郎"));
  EXPECT_TRUE(event.IsSet());
  const std::string d2 = "2024-05-04 00:00:00";
  EXPECT_EQ((std::vector<Posted>{{p + ">初診料_", 3500, 5, d2},
                                 {p + ">治療代_", 0, 5, d2},
                                 {p + ">往診料_", 1000, 5, d2},
                                 {p + ">雑費_", 700, 5, d2}}),
            Entries());

  // Counted before the deletion, as the accounts have to outlast the entries.
  const int accounts = AccountCount();
  ASSERT_EQ(0, link.UpdateIniDovra(chart, IFeeLink::kDelete, "山田 太郎"));
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(accounts, AccountCount()) << "account items are never deleted";
}

TEST_F(RendoHelperTest, ReturnVisitNeverPostsTheFirstVisitFee) {
  const std::string p = "00000012 山田";
  ASSERT_EQ(0, link.UpdateReDovra(ReturnVisit(40, 12, Day(2024, 6, 1), 0, 2000, 0, 300), IFeeLink::kAdd, 12, "山田"));
  const std::string d = "2024-06-01 00:00:00";
  EXPECT_EQ((std::vector<Posted>{{p + ">治療代_", 2000, 40, d}, {p + ">往診料_", 0, 40, d}, {p + ">雑費_", 300, 40, d}}),
            Entries());
  CTableAccountItem accounts(&db.conn);
  // The inner call finds the patient below account 1, the root, and the outer one looks for the
  // fee below the patient. The result -1 means there is no such child.
  EXPECT_EQ(-1, accounts.FindChildID(accounts.FindChildID(1, p), "初診料_"));

  // A second return visit of the same patient, never added, is added by an update.
  ASSERT_EQ(0, link.UpdateReDovra(ReturnVisit(41, 12, Day(2024, 6, 8), 0, 2100, 0, 0), IFeeLink::kUpdate, 12, "山田"));
  // Three entries of chart 40 and three of chart 41, including those with the amount 0.
  EXPECT_EQ(6u, Entries().size());
  // The chart passed in has fees of 0 although 2000 and 300 were posted, so deleting must not
  // depend on the amounts matching.
  ASSERT_EQ(0, link.UpdateReDovra(ReturnVisit(40, 12, Day(2024, 6, 1), 0, 0, 0, 0), IFeeLink::kDelete, 12, "山田"));
  const auto left = Entries();
  ASSERT_EQ(3u, left.size());
  for (const auto& e : left) EXPECT_EQ(41, e.chart) << e;
}

// With an additional item configured, its value becomes a fourth account level below the fee. The
// fee account then has no underscore, and 空白 takes the place of a value that is not there.
TEST_F(RendoHelperTest, AdditionalItemsMakeAFourLevelTree) {
  // Return visits: the template item 施術内容 of template "標準" (R\標準, ID 3).
  store.key.sItemName2 = " 標準 / 施術内容 ";
  // The first flag has no effect on return visits, so 治療代 is the one fee left and each chart gives
  // one entry.
  store.key.bFlag = {1, 1, 0, 0};
  link.ReloadSettings();
  auto withValue = ReturnVisit(50, 7, Day(2024, 7, 1), 3, 1500, 0, 0);
  withValue.templateName = "R\\標準";
  PutText(withValue.templateItems, "施術内容", "鍼");
  ASSERT_EQ(0, link.UpdateReDovra(withValue, IFeeLink::kAdd, 7, "佐藤"));
  // This chart does have a 施術内容, but its template ID is 4 instead of 3, so the value 灸 must not be
  // used.
  auto otherTemplate = ReturnVisit(51, 7, Day(2024, 7, 2), 4, 1600, 0, 0);
  PutText(otherTemplate.templateItems, "施術内容", "灸");
  ASSERT_EQ(0, link.UpdateReDovra(otherTemplate, IFeeLink::kAdd, 7, "佐藤"));
  const auto posted = Entries();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ("00000007 佐藤>治療代>鍼", posted[0].path);
  EXPECT_EQ("00000007 佐藤>治療代>空白", posted[1].path) << "a chart of another template";

  CTableAccountItem accounts(&db.conn);
  AccountTreeNode root;
  ASSERT_EQ(0, accounts.LoadTree(root));
  // The node passed to LoadTree is only a holder, and the root account is its first child. That is
  // why the value account has level 3 but depth 4.
  const AccountTreeNode* income = root.FirstChild();
  ASSERT_EQ(1u, income->Children().size());
  const AccountTreeNode* patient = income->FirstChild();
  EXPECT_EQ(1, patient->item.nLevel);
  EXPECT_TRUE(patient->item.bHasChild);
  ASSERT_EQ(1u, patient->Children().size());
  const AccountTreeNode* fee = patient->FirstChild();
  EXPECT_EQ("治療代", fee->item.sName);
  EXPECT_TRUE(fee->item.bHasChild);
  ASSERT_EQ(2u, fee->Children().size());
  EXPECT_EQ(3, fee->FirstChild()->item.nLevel);
  EXPECT_FALSE(fee->FirstChild()->item.bHasChild);
  EXPECT_EQ(4, fee->FirstChild()->depth);
}

TEST_F(RendoHelperTest, AdditionalMainItemOfFirstVisitCharts) {
  // A name without a template part refers to an item of the chart itself. sItemName1 applies to
  // first visits, as sItemName2 does to return visits.
  store.key.sItemName1 = "主訴・病名";
  store.key.bFlag = {1, 0, 0, 0};
  link.ReloadSettings();
  auto chart = FirstVisit(8, 3, Day(2024, 1, 9), 0, {3000, 0, 0, 0});
  PutText(chart, "主訴・病名", "腰痛");
  ASSERT_EQ(0, link.UpdateIniDovra(chart, IFeeLink::kAdd, "鈴木"));
  // The item is absent from this chart altogether, which must give 空白 just as another template
  // does.
  auto empty = FirstVisit(9, 3, Day(2024, 1, 10), 0, {2000, 0, 0, 0});
  ASSERT_EQ(0, link.UpdateIniDovra(empty, IFeeLink::kAdd, "鈴木"));
  const auto posted = Entries();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ("00000003 鈴木>初診料>腰痛", posted[0].path);
  EXPECT_EQ("00000003 鈴木>初診料>空白", posted[1].path);
}

TEST_F(RendoHelperTest, NumbersAndLevelsOfNewItems) {
  // Patient accounts are named by the ID padded to eight digits, a blank and the name, so two
  // patients called A stay apart.
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(1, 1, Day(2024, 1, 1), 0, {1, 1, 1, 1}), IFeeLink::kAdd, "A"));
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(2, 2, Day(2024, 1, 1), 0, {1, 1, 1, 1}), IFeeLink::kAdd, "A"));
  CTableAccountItem accounts(&db.conn);
  AccountItemList patients;
  ASSERT_EQ(0, accounts.SelectItems("\"親科目ID\" = 1", "ID", patients));
  ASSERT_EQ(2u, patients.size()) << "same name, other ID: two patient items";
  EXPECT_EQ("00000001 A", patients[0].sName);
  EXPECT_EQ("00000002 A", patients[1].sName);
  // The hierarchy number follows the level and does not tell siblings apart: both patients at
  // level 1 have "2.", and fees at level 2 have "3.".
  for (const auto& p : patients) {
    EXPECT_EQ(1, p.nLevel);
    EXPECT_EQ(1, p.nKindID);
    EXPECT_EQ("2.", p.sHierarchy) << "the root's number with its last number raised";
  }
  AccountItemList fees;
  ASSERT_EQ(0, accounts.SelectItems("\"親科目ID\" = " + std::to_string(patients[0].nID), "ID", fees));
  ASSERT_EQ(4u, fees.size());
  EXPECT_EQ(2, fees[0].nLevel);
  EXPECT_FALSE(fees[0].bHasChild);
  EXPECT_EQ("3.", fees[0].sHierarchy);
}

// A chart stored while the link was off has no accounts: deleting it finds
// nothing to take back, and changing it posts its fees as a new chart's.
TEST_F(RendoHelperTest, ChartsStoredBeforeTheLinkArePostedWhenChanged) {
  event.Reset();
  // Deleting must create nothing on the way, so the account count stays at the initial 2 and no
  // event is set.
  EXPECT_EQ(CRendoHelper::kErrNoAccount,
            link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kDelete, "X"));
  EXPECT_FALSE(event.IsSet());
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(2, AccountCount());
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kUpdate, "X"));
  EXPECT_TRUE(event.IsSet());
  EXPECT_EQ(4u, Entries().size());
  EXPECT_EQ(2 + 1 + 4, AccountCount()) << "the patient and its four fees";
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kUpdate, "X"));
  EXPECT_EQ(4u, Entries().size()) << "saved again: the same entries change";
}

TEST_F(RendoHelperTest, NoFeeSwitchedOnStillMakesThePatientItem) {
  // With no fee on, adding still creates the patient, giving 2 + 1 = 3 accounts. An update that
  // finds no entries to change also succeeds and sets the event, unlike deleting a chart whose
  // patient has no account.
  store.key.bFlag = {0, 0, 0, 0};
  link.ReloadSettings();
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kAdd, "X"));
  EXPECT_TRUE(event.IsSet());
  EXPECT_EQ(3, AccountCount());
  EXPECT_TRUE(Entries().empty());
  event.Reset();
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kUpdate, "X"));
  EXPECT_TRUE(event.IsSet());
}

TEST_F(RendoHelperTest, ChartsWhoseTemplateCannotBeReadAreNotReportedAsPosted) {
  // Template 99 does not exist, whereas 0 in the other tests means that none is needed.
  auto chart = FirstVisit(5, 12, Day(2024, 5, 3), 99, {1, 2, 3, 4});
  // The exact code is left open. It must be nonzero and the same one that GetLastResult reports.
  const int code = link.UpdateIniDovra(chart, IFeeLink::kAdd, "X");
  EXPECT_NE(0, code);
  EXPECT_EQ(code, link.GetLastResult());
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(event.IsSet());
  // With a template that exists the fees are posted.
  chart = FirstVisit(5, 12, Day(2024, 5, 3), 2, {1, 2, 3, 4});
  ASSERT_EQ(0, link.UpdateIniDovra(chart, IFeeLink::kAdd, "X"));
  EXPECT_EQ(4u, Entries().size());
}

TEST_F(RendoHelperTest, TheDatabaseMustBeAnExistingFile) {
  const std::string dir = testsupport::makeTempDir("nobook");
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {{"empty", ""}, {"missing file", dir + "/none.vqm"}, {"a folder", dir},
                {"a file of 0 bytes", dir + "/zero.vqm"}};
  // The file has to exist before the loop, as file_size throws for a missing file.
  testsupport::writeFile(dir + "/zero.vqm", "");
  for (const auto& c : cases) {
    store.key.sDBFilePath = c.path;
    link.ReloadSettings();
    EXPECT_EQ(CRendoHelper::kErrNotOpened,
              link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kAdd, "X"))
        << c.name;
    // SQLite can create a missing file on opening, so a refusal alone is not enough: nothing may
    // have appeared on disk.
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.vqm")) << c.name;
    EXPECT_EQ(std::filesystem::file_size(dir + "/zero.vqm"), 0u) << c.name << ": never made a database";
  }
}

TEST_F(RendoHelperTest, WithoutARootThePatientIsFiledAtTheTop) {
  // Removes the root, so the patient has no parent to go under. Levels and numbers all move up by
  // one: the patient gets level 0 and "1.", its fees level 1.
  db.conn.Execute("DELETE FROM \"勘定科目\" WHERE \"仕分けID\" = 1");
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {1, 2, 3, 4}), IFeeLink::kAdd, "X"));
  EXPECT_TRUE(event.IsSet());
  CTableAccountItem accounts(&db.conn);
  AccountItemList found;
  ASSERT_EQ(0, accounts.FindChild(0, "00000012 X", found));
  ASSERT_EQ(1u, found.size()) << "the patient item is a top item";
  EXPECT_EQ(0, found[0].nLevel);
  EXPECT_EQ("1.", found[0].sHierarchy);
  EXPECT_EQ(1, found[0].nKindID);
  AccountItemList fees;
  ASSERT_EQ(0, accounts.SelectItems("\"親科目ID\" = " + std::to_string(found[0].nID), "ID", fees));
  ASSERT_EQ(4u, fees.size());
  EXPECT_EQ(1, fees[0].nLevel);
  EXPECT_EQ("初診料_", fees[0].sName);
  EXPECT_EQ(4u, Entries().size());
}

// The trigger refuses the third fee, 666, after 100 and 200 have been inserted. Those two must be
// rolled back, and the connection closed, even though the call ends with an exception.
TEST_F(RendoHelperTest, AFailedEntryLeavesNoEntryOfTheChartAndNoLock) {
  db.conn.Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON \"出納簿\" WHEN NEW.\"金額\" = 666 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto chart = FirstVisit(5, 12, Day(2024, 5, 3), 0, {100, 200, 666, 400});
  EXPECT_THROW(link.UpdateIniDovra(chart, IFeeLink::kAdd, "X"), CDbError);
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(link.GetConnection().IsOpen());
  // Nobody holds the file: another writer gets its lock at once.
  EXPECT_NO_THROW({
    db.conn.BeginTrans();
    db.conn.CommitTrans();
  });
}

// The balance of a day covers the entries before it, not its own. The first chart's 3000 + 2000 +
// 500 = 5500 appear from 4 May, and the 2000 of 10 May make it 7500 on 11 May.
TEST_F(RendoHelperTest, BalanceOfPostedFees) {
  ASSERT_EQ(0, link.UpdateIniDovra(FirstVisit(5, 12, Day(2024, 5, 3), 0, {3000, 2000, 0, 500}), IFeeLink::kAdd, "X"));
  ASSERT_EQ(0, link.UpdateReDovra(ReturnVisit(9, 12, Day(2024, 5, 10), 0, 2000, 0, 0), IFeeLink::kAdd, 12, "X"));
  CViewRendo view(&db.conn);
  struct Case {
    OleDateTime day;
    int balance;
  } cases[] = {{Day(2024, 5, 3), 0}, {Day(2024, 5, 4), 5500}, {Day(2024, 5, 10), 5500}, {Day(2024, 5, 11), 7500}};
  for (const auto& c : cases) {
    // Starts at -1 so that a balance never written is not taken for the expected 0.
    int balance = -1;
    ASSERT_EQ(0, view.GetBalance(c.day, &balance));
    EXPECT_EQ(c.balance, balance) << c.day.Format("%Y/%m/%d");
  }
}

// SetParam writes to the store only, and GetParam returns what is stored. The link goes on with
// its old path until its settings are reloaded.
TEST_F(RendoHelperTest, ParamsGoToTheStore) {
  RendoKey key;
  key.sDBFilePath = "/x/y.vqm";
  key.IsLinked = 1;
  ASSERT_EQ(0, link.SetParam(key));
  EXPECT_EQ(key, store.key);
  EXPECT_NE(key.sDBFilePath, link.sDBFilePath) << "storing does not change the link's own settings";
  RendoKey back;
  ASSERT_EQ(0, link.GetParam(back));
  EXPECT_EQ(key, back);
}

}  // namespace
