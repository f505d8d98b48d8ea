// The appointment client against the real appointment server, started by the
// test on a free port with its own folders and a chart database of patients:
// every request with the server's own answers, and an appointment added,
// changed and deleted through the appointment dialog driven by keys, with
// what the server holds checked after each step.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "AppointDialogHost.h"
#include "AppointDlg.h"
#include "AppointRequest.h"
#include "GeneralRequest.h"
#include "HolidayRequest.h"
#include "KeyFeed.h"
#include "KyusinRequest.h"
#include "PersonListDialog.h"
#include "PersonRequest.h"
#include "PlanServerForClient.h"
#include "SearchDialogModel.h"
#include "ScreenAppContext.h"
#include "ZezidiruErrorText.h"

namespace {

// The program as the dialogs see it, on a real connection.
class Host : public IAppointDialogHost {
 public:
  explicit Host(CZezidiruIniFile& ini) : m_ini(ini) {}
  IAppointSettings& AppointSettings() override { return m_ini; }
  CAppointRequest& AppointRequest() override { return appoint; }
  CPersonRequest& PersonRequest() override { return person; }
  bool IsConnected() override { return socket.IsConnected(); }
  bool HasChartDatabase() override { return chartDatabase; }
  std::string ErrorText(int code) override { return ZezidiruErrorText(code); }

  CClientSocket socket;
  CAppointRequest appoint{socket};
  CKyusinRequest kyusin{socket};
  CHolidayRequest holiday{socket};
  CPersonRequest person{socket};
  CGeneralRequest general{socket};
  bool chartDatabase = false;

 private:
  CZezidiruIniFile& m_ini;
};

class AppointServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    server.Start(host.socket);
    if (HasFatalFailure()) return;
    host.chartDatabase = host.socket.DBExists("Dovra");
    SetAppContext(&context);
    context.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetAppContext(nullptr);
    host.socket.Disonnect();
    server.Stop();
  }

  // The appointments the server holds for a day.
  std::vector<CAppointData> Day(const OleDateTime& day) {
    std::vector<CAppointData> list;
    EXPECT_EQ(host.appoint.GetDayData(day, list), 0);
    return list;
  }

  static void Keys(const QString& text) { appttest::Keys(text); }
  static void Key(const char* name) { appttest::Key(name); }
  static int RunWithKeys(CZvVDialogBase& dialog, const std::function<void()>& keys) {
    return appttest::RunWithKeys(dialog, keys);
  }

  appttest::PlanServerForClient server;
  appttest::SettingsFile settings{"appt-server-settings"};
  Host host{settings.ini};
  CScreenAppContext context;  // dialogs run for real
  std::vector<std::string> boxes;
};

TEST_F(AppointServerTest, EveryRequestWithTheServersAnswers) {
  std::string version;
  EXPECT_EQ(host.general.GetVersion(version), 0);
  EXPECT_FALSE(version.empty());
  EXPECT_TRUE(host.chartDatabase);

  const OleDateTime day(2026, 3, 2, 0, 0, 0);
  CAppointData a;
  a.date = OleDateTime(2026, 3, 2, 10, 30, 0);
  a.sTime = "10:30";
  a.sName = "山田太郎";
  a.nPersonID = 1;
  a.sCategory = "鍼";
  int id = 0;
  ASSERT_EQ(host.appoint.Add(a, id), 0);
  EXPECT_GT(id, 0);
  EXPECT_EQ(a.nID, id);
  CAppointData b = a;
  b.date = OleDateTime(2026, 3, 2, 9, 0, 0);
  b.sName = "小山花子";
  b.nPersonID = 2;
  int id2 = 0;
  ASSERT_EQ(host.appoint.Add(b, id2), 0);

  CAppointData got;
  ASSERT_EQ(host.appoint.Get(id, got), 0);
  EXPECT_EQ(got.sName, "山田太郎");
  EXPECT_EQ(got.sTime, "10:30");
  EXPECT_EQ(host.appoint.Get(9999, got), 26);
  EXPECT_EQ(got.sName, "山田太郎") << "kept";

  EXPECT_EQ(Day(day).size(), 2u);
  EXPECT_EQ(host.appoint.GetAppointTimeString(day), " 09時00分 10時30分");
  std::vector<CAppointData> month;
  EXPECT_EQ(host.appoint.GetMonthData(2026, 3, month), 0);
  EXPECT_EQ(month.size(), 2u);
  std::vector<CAppointData> mine;
  EXPECT_EQ(host.appoint.GetPersonData(1, CAppointRequest::kAll, mine), 0);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].nID, id);

  got.sBikou = "変更";
  EXPECT_EQ(host.appoint.Update(id, got), 0);
  ASSERT_EQ(host.appoint.Get(id, got), 0);
  EXPECT_EQ(got.sBikou, "変更");
  EXPECT_EQ(host.appoint.Delete(id2), 0);
  EXPECT_EQ(Day(day).size(), 1u);

  CKyusinData rule;
  rule.nPattern = CKyusinData::kPatternWeekday;
  rule.nKind = CKyusinData::kKindClosed;
  rule.nValue2 = 1;
  EXPECT_EQ(host.kyusin.Add(rule), 0);
  std::vector<CKyusinData> rules;
  EXPECT_EQ(host.kyusin.GetMonthData(2026, 3, rules), 0);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].nValue2, 1);
  EXPECT_EQ(host.kyusin.Delete(rule), 0);
  EXPECT_EQ(host.kyusin.GetMonthData(2026, 3, rules), 0);
  EXPECT_TRUE(rules.empty());

  HolidayMap holidays;
  EXPECT_EQ(host.holiday.GetData(2026, holidays), 0);
  ASSERT_FALSE(holidays.empty());
  EXPECT_EQ(holidays.begin()->second.sName, "元日");

  std::vector<CPerson> patients;
  EXPECT_EQ(host.person.GetAll("名前", patients), 0);
  EXPECT_EQ(patients.size(), 3u);
  EXPECT_EQ(host.person.GetPersonList("山本次郎", patients), 0);
  ASSERT_EQ(patients.size(), 1u);
  EXPECT_EQ(patients[0].Find("フリガナ")->GetText(), "ヤマモトジロウ");
}

TEST_F(AppointServerTest, AnAppointmentAddedChangedAndDeletedThroughTheDialogByKeys) {
  const OleDateTime day(2026, 4, 6, 0, 0, 0);
  // Registration: the name typed, the time typed, Enter in the name box.
  CAppointDlg add(host, nullptr, CAppointDlgModel::kRegister, CAppointDlgModel::kName);
  add.m_model.date = day;
  const int added = RunWithKeys(add, [&add] {
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && add.BoxAt(CAppointDlgModel::kName).isAncestorOf(focus)) << "the focus starts on the name";
    Keys("新井");
    Key("Shift+Tab");
    Keys("13:15");
    Key("Return");
  });
  ASSERT_EQ(added, IDOK);
  CAppointData record = add.m_model.record;
  int id = 0;
  ASSERT_EQ(host.appoint.Add(record, id), 0);
  std::vector<CAppointData> held = Day(day);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].sName, "新井");
  EXPECT_EQ(held[0].sTime, "13:15");
  EXPECT_EQ(held[0].nPersonID, 0);
  EXPECT_EQ(settings.ini.GetItemHistory("Customer"), std::vector<std::string>{"新井"});

  // Opened as the search opens it and closed with Enter unedited: nothing to send.
  CSearchDialogModel search(host);
  CAppointData fetched;
  std::string message;
  ASSERT_EQ(search.Fetch(id, fetched, message), 0);
  CAppointDlg same(host, nullptr, CAppointDlgModel::kChange, CAppointDlgModel::kTime);
  same.m_model.record = fetched;
  same.m_model.date = fetched.date;
  ASSERT_EQ(RunWithKeys(same, [] { Key("Return"); }), IDOK);
  EXPECT_FALSE(same.m_model.Changed());
  EXPECT_EQ(same.m_model.record.sTime, "13:15") << "the record's own time";

  // A change: the remarks typed; the server holds them, the date and time stay.
  CAppointDlg change(host, nullptr, CAppointDlgModel::kChange, CAppointDlgModel::kMemo);
  change.m_model.record = fetched;
  change.m_model.date = fetched.date;
  ASSERT_EQ(RunWithKeys(change, [] {
              Keys("再診");
              Key("Return");
            }),
            IDOK);
  ASSERT_TRUE(change.m_model.Changed());
  CSearchDialogModel::GridRow row = CSearchDialogModel::MakeRow(fetched);
  ASSERT_EQ(search.Save(change.m_model.record, true, row, message), 0);
  EXPECT_EQ(row.remarks, "再診");
  held = Day(day);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].sBikou, "再診");
  EXPECT_EQ(held[0].sTime, "13:15");

  ASSERT_EQ(host.appoint.Delete(id), 0);
  EXPECT_TRUE(Day(day).empty());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(AppointServerTest, TheSearchFindsAPatientAndListsTheirAppointments) {
  for (const auto& [when, person] : {std::pair{OleDateTime(2020, 1, 6, 9, 0, 0), 1}, {OleDateTime(2079, 1, 6, 10, 0, 0), 1},
                                     {OleDateTime(2079, 1, 6, 11, 0, 0), 2}}) {
    CAppointData a;
    a.date = when;
    a.sTime = FormatAppointTime(when);
    a.sName = "予約";
    a.nPersonID = person;
    int id = 0;
    ASSERT_EQ(host.appoint.Add(a, id), 0);
  }
  CSearchDialogModel search(host);
  std::vector<std::string> history;
  std::vector<CPerson> patients;
  std::string message;
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(search.FindPatients(" 山田太郎　", history, patients, message), CSearchDialogModel::Search::kListed);
  EXPECT_EQ(history, std::vector<std::string>{"山田太郎"}) << "one entry for the same text";
  EXPECT_EQ(settings.ini.GetSearchNames(), history);
  EXPECT_EQ(search.chosenId, 1);
  const auto all = search.List(CAppointRequest::kAll);
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.countText, "2 件");
  const auto past = search.List(CAppointRequest::kUntilYesterday);
  ASSERT_EQ(past.rows.size(), 1u);
  EXPECT_EQ(past.rows[0].date, "2020年01月06日");
  EXPECT_EQ(past.rows[0].time, "09:00");
  EXPECT_EQ(search.List(CAppointRequest::kFromToday).rows.size(), 1u);

  ASSERT_EQ(search.FindPatients("該当なし", history, patients, message), CSearchDialogModel::Search::kListed);
  const auto none = search.List(CAppointRequest::kAll);
  EXPECT_EQ(none.countText, "0 件");
  EXPECT_EQ(none.speech, "予約検索結果は0件です。");
}

TEST_F(AppointServerTest, TheCustomerListIsFilledFromTheChartDatabase) {
  CPersonListDialog list(host, nullptr);
  const int result = RunWithKeys(list, [&list] {
    EXPECT_EQ(list.m_list.GetItemCount(), 3);
    EXPECT_TRUE(list.m_list.hasFocus()) << "the focus starts on the list";
    Key("Shift+Tab");
    EXPECT_TRUE(list.m_editReading.hasFocus());
    Keys("ヤマモ");
    Key("Return");  // selects the row and moves to the list
    EXPECT_TRUE(list.m_list.hasFocus());
    Key("Return");  // chooses
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(list.m_chosen.Find("名前")->GetText(), "山本次郎");

  // Without the chart database the list says why and closes.
  host.chartDatabase = false;
  CPersonListDialog none(host, nullptr);
  EXPECT_EQ(RunWithKeys(none, [] {}), IDCANCEL);
  EXPECT_EQ(boxes, std::vector<std::string>{CPersonListModel::kNotConnected});
}

}  // namespace
