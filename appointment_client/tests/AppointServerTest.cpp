// The appointment client against the real appointment server, started by the
// test on a free port with its own folders and a chart database of patients:
// every request with the server's own answers, and an appointment added,
// changed and deleted through the appointment dialog driven by keys, with
// what the server holds checked after each step and what the dialog said
// recorded by the stand-in screen reader's speech library.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "AppTestSupport.h"
#include "AppointTestHost.h"
#include "AppointDialogHost.h"
#include "AppointDlg.h"
#include "AppointRequest.h"
#include "CalendarCtrl.h"
#include "CalendarModel.h"
#include "ColourSettingsModel.h"
#include "CalendarRequests.h"
#include "CalendarTestSupport.h"
#include "GeneralRequest.h"
#include "HolidayRequest.h"
#include "KeyFeed.h"
#include "KnownFolders.h"
#include "KyusinRequest.h"
#include "LookCheck.h"
#include "MainFrame.h"
#include "MonthView.h"
#include "MonthViewModel.h"
#include "PasswordStore.h"
#include "PersonListDialog.h"
#include "PersonRequest.h"
#include "PlanServerForClient.h"
#include "ReaderProcess.h"
#include "SearchDialogModel.h"
#include "ScreenAppContext.h"
#include "ScreenLook.h"
#include "ZezidiruApp.h"
#include "VoiceReader.h"
#include "ZezidiruErrorText.h"
#include "ZezidiruIds.h"

namespace {

using Host = appttest::AppointTestHost;

// The program's context, speaking through the voice library.
class SpeakingContext : public CScreenAppContext {
 public:
  CVoiceReader* VoiceReader() override { return voice; }
  CVoiceReader* voice = nullptr;
};

class AppointServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    server.Start(host.socket, NameChartAtStart());
    if (HasFatalFailure()) return;
    host.chartDatabase = host.socket.DBExists("Dovra");
    // Once the server runs, so that it speaks nothing into the test's log:
    // speech goes to a file, through the stand-in of a running screen reader.
    speechLog = testsupport::makeTempDir("appt-speech") + "/spoken.txt";
    setenv("ORLO_SPEECH_LOG", speechLog.c_str(), 1);
    setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
    reader = std::make_unique<testsupport::ReaderProcess>(testsupport::makeTempDir("appt-reader"), "PCTalker.exe");
    ASSERT_TRUE(reader->running());
    ASSERT_EQ(voice.Init(), 1);
    context.voice = &voice;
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
    voice.Destroy();
    reader.reset();
    unsetenv("ORLO_SPEECH_LOG");
  }

  // Whether the chart server's settings name its database when the server starts.
  virtual bool NameChartAtStart() const { return true; }

  // What was said since the last call, without the stops.
  std::vector<std::string> Spoken() {
    std::vector<std::string> texts;
    std::istringstream in(testsupport::readFile(speechLog));
    for (std::string line; std::getline(in, line);)
      if (line != "[STOP]") texts.push_back(line);
    std::filesystem::remove(speechLog);
    return texts;
  }

  // The program's server address file names the test's server.
  bool WriteServerAddress() const {
    const std::string folder = ::DocumentsFolder() + "/Orlo/カナリエ Ver4";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/SCHServer.ini";
    return ini::WriteProfileString(file, "ServerInfo", "ComputerName", "localhost") &&
           ini::WriteProfileString(file, "ServerInfo", "IPAddr", "127.0.0.1") &&
           ini::WriteProfileString(file, "ServerInfo", "Port", std::to_string(server.port));
  }

  // The program's main window connected to the test's server, at 20 May
  // 2026; null (and a failure) when it cannot be.
  static CMainFrame* ConnectedFrame(CZezidiruApp& app) {
    std::string error;
    EXPECT_TRUE(app.InitialSetup(error)) << error;
    EXPECT_TRUE(app.LoadServerSettings());
    auto* frame = dynamic_cast<CMainFrame*>(app.CreateMainWindow());
    if (!frame) return nullptr;
    app.Socket().SetOwner(frame);
    if (frame->DoConnectToServer() != 0) return nullptr;
    app.m_selectedDate = caltest::Day(2026, 5, 20);
    return frame;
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
  testsupport::ReaderScope scope;
  std::string speechLog;
  std::unique_ptr<testsupport::ReaderProcess> reader;
  CVoiceReader voice;
  SpeakingContext context;  // dialogs run for real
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
    Key("Tab");
    Key("Return");
  });
  ASSERT_EQ(added, IDOK);
  // Each box is spoken once as the focus reaches it, label and whole value,
  // in the order the keys moved the focus; typing and Enter add nothing.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"名前の文字入力または選択　", "時刻の文字入力または選択　09:00",
                                                "名前の文字入力または選択　新井"}));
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
  EXPECT_EQ(Spoken(), std::vector<std::string>{"時刻の文字入力または選択　13:15"});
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
  EXPECT_EQ(Spoken(), std::vector<std::string>{"備考の文字入力または選択　"});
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

// The chart server makes its database and names it after the appointment
// server and this client have started (both servers started together on a
// fresh computer): the customer list finds it then, without a new connection.
class AppointServerLateChartTest : public AppointServerTest {
 protected:
  bool NameChartAtStart() const override { return false; }
};

TEST_F(AppointServerLateChartTest, TheCustomerListFindsAChartDatabaseMadeAfterTheConnection) {
  EXPECT_FALSE(host.chartDatabase);
  ASSERT_TRUE(WriteServerAddress());
  CZezidiruApp app(&CMainFrame::Make);
  app.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return IDOK;
  });
  CMainFrame* frame = ConnectedFrame(app);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(app.m_bChartDatabase) << "not there yet";
  std::vector<CPerson> patients;
  ASSERT_EQ(host.person.GetPersonList("山田太郎", patients), 0);
  EXPECT_TRUE(patients.empty());

  ASSERT_TRUE(server.NameChartDatabase());
  ASSERT_EQ(host.person.GetPersonList("山田太郎", patients), 0);
  EXPECT_EQ(patients.size(), 1u) << "the search finds the patient";
  CPersonListDialog list(app, nullptr);
  int rows = -1;
  EXPECT_EQ(RunWithKeys(list, [&list, &rows] {
              rows = list.m_list.GetItemCount();
              Key("Return");
            }),
            IDOK);
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  app.Socket().SetOwner(nullptr);
}

}  // namespace

// The month view's closed-day commands on the real server, in a month after
// June 2079: each rule is stored, shown, read back from the server, and
// shown the same after a rebuild; 設定なし clears it; without the connection
// the commands are off and a store that fails is told and changes nothing.
TEST_F(AppointServerTest, MonthViewSetsAndClearsClosedDaysOnTheServer) {
  CZezidiruDoc doc(host.socket);
  CCalendarRequests data(doc.m_holidayRequest, doc.m_kyusinRequest, doc.m_appointRequest);
  caltest::FakeCalendarHost dates;
  dates.selected = dates.previous = caltest::Day(2079, 9, 13);  // the second Wednesday
  caltest::FakeViewHost viewHost(doc, dates);
  CCalendarModel calendar(data, dates);
  std::vector<std::string> spoken;
  CMonthViewModel view(viewHost, calendar, [&spoken](const std::string& text, int) { spoken.push_back(text); });
  // The hint of a changed date reaches the view as the document would pass it on.
  view.OnRefresh(true);
  view.OnUpdate(zezidiru::kHintDateChanged);
  ASSERT_FALSE(spoken.empty());
  EXPECT_EQ(spoken.back(), "9月 13日水曜日   予約なし");
  EXPECT_EQ(viewHost.titles, (std::vector<std::string>{"9月13日(&D)", "毎週水曜日", "第2水曜日", "毎月13日"}));

  const auto kyusin = [&calendar](int day) {
    int column = 0, row = 0;
    EXPECT_TRUE(calendar.CellOfDay(day, column, row));
    return calendar.Cell(column, row).kyusin;
  };
  const auto stored = [this] {
    std::vector<CKyusinData> rules;
    EXPECT_EQ(host.kyusin.GetMonthData(2079, 9, rules), 0);
    return rules;
  };
  const int dayNumber = static_cast<int>(caltest::Day(2079, 9, 13).m_dt);

  // 当日 → 休診日.
  CommandUi ui;
  ASSERT_TRUE(view.UpdateCommand(zezidiru::ID_KYUSIN_DAY_FIRST, ui));
  EXPECT_TRUE(ui.enabled);
  view.RunCommand(zezidiru::ID_KYUSIN_DAY_FIRST);
  EXPECT_EQ(kyusin(13), "休診日");
  std::vector<CKyusinData> rules = stored();
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].nPattern, CKyusinData::kPatternDate);
  EXPECT_EQ(rules[0].nValue1, dayNumber);
  // 毎週X曜日 → 午前休診: every Wednesday but the 13th, which its own rule keeps.
  view.RunCommand(zezidiru::ID_KYUSIN_DAY_FIRST + 5 + 1);
  for (const int day : {6, 20, 27}) EXPECT_EQ(kyusin(day), "午前休診") << day;
  EXPECT_EQ(kyusin(13), "休診日");
  view.OnUpdate(zezidiru::kHintReload);
  for (const int day : {6, 20, 27}) EXPECT_EQ(kyusin(day), "午前休診") << "rebuilt " << day;
  EXPECT_EQ(kyusin(13), "休診日") << "rebuilt";
  EXPECT_EQ(stored().size(), 2u);
  // 当日 → 設定なし removes the day's rule: the weekly one shows again.
  view.RunCommand(zezidiru::ID_KYUSIN_DAY_FIRST + 4);
  EXPECT_EQ(kyusin(13), "午前休診");
  // 毎週X曜日 → 設定なし.
  view.RunCommand(zezidiru::ID_KYUSIN_DAY_FIRST + 5 + 4);
  EXPECT_EQ(kyusin(6), "");
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(dates.errors.empty());

  // Without the connection.
  host.socket.Disonnect();
  viewHost.connected = false;
  for (const unsigned id : {zezidiru::ID_KYUSIN_DAY_FIRST, zezidiru::ID_KYUSIN_HOLIDAY_FIRST, zezidiru::ID_KYUSIN_LAST,
                            zezidiru::ID_KYUSIN_RANGE, zezidiru::ID_NEW_APPOINT, zezidiru::ID_TODAY}) {
    CommandUi off;
    ASSERT_TRUE(view.UpdateCommand(id, off)) << id;
    EXPECT_FALSE(off.enabled) << id;
  }
  EXPECT_FALSE(calendar.SetKyusinDay(CCalendarModel::kGroupDay, caltest::Day(2079, 9, 13), 0));
  EXPECT_EQ(kyusin(13), "");
  ASSERT_EQ(dates.errors.size(), 1u);
  EXPECT_EQ(dates.errors[0], ZezidiruErrorText(CClientSocket::kErrSend));
}

// The main frame on the real server: no view opens as connected before the
// connection; connected, the day and month views open (the month with the
// closed-day menu named after the selected date); the server stopping is
// told and brings back the empty view.
TEST_F(AppointServerTest, MainFrameConnectsSwitchesViewsAndFollowsTheServersStop) {
  ASSERT_TRUE(WriteServerAddress());
  CZezidiruApp app(&CMainFrame::Make);
  std::vector<std::string> messages;
  app.MessageBoxes().SetHandler([&messages](const MessageBoxRequest& request) {
    messages.push_back(request.text);
    return IDOK;
  });
  ASSERT_TRUE(app.LoadServerSettings());
  auto* frame = dynamic_cast<CMainFrame*>(app.CreateMainWindow());
  ASSERT_NE(frame, nullptr);
  app.Socket().SetOwner(frame);
  EXPECT_EQ(frame->ActiveViewId(), zezidiru::kNullViewId);
  frame->OnCommand(zezidiru::ID_VIEW_DAY);
  EXPECT_EQ(frame->ActiveViewId(), zezidiru::kNullViewId) << "no day view without the connection";
  frame->UpdateMenus();
  EXPECT_FALSE(frame->Action(zezidiru::ID_KYUSIN_DAY_FIRST)->isEnabled());

  ASSERT_EQ(frame->DoConnectToServer(), 0);
  EXPECT_TRUE(app.m_bChartDatabase);
  frame->OnCommand(zezidiru::ID_VIEW_DAY);
  EXPECT_EQ(frame->ActiveViewId(), zezidiru::kDayViewId);
  app.m_selectedDate = caltest::Day(2025, 3, 14);
  frame->OnCommand(zezidiru::ID_VIEW_MONTH);
  EXPECT_EQ(frame->ActiveViewId(), zezidiru::kMonthViewId);
  EXPECT_EQ(frame->Calendar().Month(), 3);
  EXPECT_TRUE(frame->KyusinMenu()->menuAction()->isEnabled());
  QStringList titles;
  for (QAction* action : frame->KyusinMenu()->actions())
    if (action->menu()) titles << action->text();
  EXPECT_EQ(titles.mid(0, 4).join(",").toStdString(), "3月14日(&D),毎週金曜日,第2金曜日,毎月14日");
  frame->UpdateMenus();
  EXPECT_TRUE(frame->Action(zezidiru::ID_KYUSIN_DAY_FIRST)->isEnabled());
  EXPECT_TRUE(frame->Action(zezidiru::ID_VIEW_MONTH)->isChecked());
  EXPECT_EQ(frame->Action(zezidiru::ID_CONNECT_SERVER)->text().toStdString(), "サーバから切断");
  EXPECT_TRUE(messages.empty());

  server.Stop();
  EXPECT_TRUE(QTest::qWaitFor([&app] { return !app.Socket().IsConnected(); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([frame] { return frame->ActiveViewId() == zezidiru::kNullViewId; }, 5000));
  EXPECT_EQ(messages, std::vector<std::string>{"サーバが停止しました。"});
  EXPECT_FALSE(app.m_bChartDatabase);
  app.Socket().SetOwner(nullptr);
}

// Whether colour c lies between a and b: the edge of a glyph of ink b on a.
bool Between(QRgb c, QRgb a, QRgb b) {
  const int da[3] = {qRed(b) - qRed(a), qGreen(b) - qGreen(a), qBlue(b) - qBlue(a)};
  const int dc[3] = {qRed(c) - qRed(a), qGreen(c) - qGreen(a), qBlue(c) - qBlue(a)};
  const double length = da[0] * da[0] + da[1] * da[1] + da[2] * da[2];
  if (length == 0) return false;
  const double t = std::clamp((da[0] * dc[0] + da[1] * dc[1] + da[2] * dc[2]) / length, 0.0, 1.0);
  for (int i = 0; i < 3; ++i)
    if (std::abs(dc[i] - t * da[i]) > 16) return false;
  return true;
}

// The calendar's drawn texts that do not stand out from the background of
// their day cell or weekday by 4.5:1. In each, the background is the colour
// most pixels have; some ink must stand out (every day has its number, every
// weekday its name), and so must every other colour that fills a tenth of
// the rest, but for the blended edges of the glyphs and shades of the
// background.
std::vector<std::string> FaintInk(CCalendarCtrl& calendar, CCalendarModel& model) {
  std::vector<std::string> faults;
  const auto check = [&faults](const QImage& image, const QRect& area, const std::string& what) {
    std::map<QRgb, int> count;
    const QRect inside = area.adjusted(3, 3, -3, -3).intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x) ++count[image.pixel(x, y) & 0xFFFFFF];
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == count.end()) return;
    const QRgb back = most->first;
    const auto name = [](QRgb rgb) { return QColor(rgb).name().toStdString(); };
    std::vector<QRgb> strong;
    for (const auto& [rgb, n] : count)
      if (ContrastRatio(QColor(rgb), QColor(back)) >= 4.5) strong.push_back(rgb);
    if (strong.empty()) faults.push_back(what + ": no ink stands out from " + name(back));
    const int rest = inside.width() * inside.height() - most->second;
    for (const auto& [rgb, n] : count) {
      const double ratio = ContrastRatio(QColor(rgb), QColor(back));
      if (ratio >= 4.5 || ratio < 1.2 || n < 8 || n * 10 < rest) continue;
      if (std::any_of(strong.begin(), strong.end(), [&](QRgb ink) { return Between(rgb, back, ink); })) continue;
      faults.push_back(what + ": ink " + name(rgb) + " on " + name(back));
    }
  };
  QTableView* grid = calendar.Grid();
  const QImage cells = grid->viewport()->grab().toImage();
  for (int row = 1; row <= model.WeekRows(); ++row)
    for (int column = 0; column < 7; ++column)
      if (model.IsValidCell(column, row))
        check(cells, grid->visualRect(grid->model()->index(row - 1, column)),
              "day " + std::to_string(model.DayOfCell(column, row)));
  QHeaderView* header = grid->horizontalHeader();
  const QImage names = header->grab().toImage();
  for (int column = 0; column < 7; ++column)
    check(names, QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height()),
          "weekday " + std::to_string(column));
  return faults;
}

// The main window in the month view as a user who sees a little sees it, at
// the starting zoom and the largest, in the default colours and in colours
// chosen in the colour settings: every text whole (the calendar's days
// too), every menu caption readable, nothing in English.
TEST_F(AppointServerTest, MainWindowInTheMonthViewShowsEveryTextAtEveryZoomAndColour) {
  InstallScreenLook();
  ASSERT_TRUE(WriteServerAddress());
  // May 2026: the holidays of the first week, Wednesday mornings closed and
  // a full day of appointments.
  for (const int hour : {9, 10, 11, 13, 14, 15, 16, 17}) {
    CAppointData a;
    a.date = OleDateTime(2026, 5, 20, hour, 30, 0);
    a.sTime = std::to_string(hour) + ":30";
    a.sName = "山田太郎";
    a.nPersonID = 1;
    int id = 0;
    ASSERT_EQ(host.appoint.Add(a, id), 0);
  }
  ASSERT_EQ(host.kyusin.Add(plantest::Rule(CKyusinData::kPatternWeekday, CKyusinData::kKindMorningClosed, 0, 4)), 0);
  CZezidiruApp app(&CMainFrame::Make);
  CMainFrame* frame = ConnectedFrame(app);
  ASSERT_NE(frame, nullptr);
  frame->OnCommand(zezidiru::ID_VIEW_MONTH);
  ASSERT_EQ(frame->ActiveViewId(), zezidiru::kMonthViewId);
  auto* view = dynamic_cast<CZezidiruView*>(frame->View(zezidiru::kMonthViewId)->Widget());
  ASSERT_NE(view, nullptr);
  auto* calendar = dynamic_cast<CCalendarCtrl*>(view->Calendar());
  ASSERT_NE(calendar, nullptr);
  frame->resize(1280, 1000);
  frame->show();

  struct Colours {
    const char* name;
    int text;  // entries of the colour list; -1: as installed
    int back;
  } colours[] = {{"default", -1, -1}, {"white-on-black", 0, 1}, {"black-on-white", 1, 0}, {"yellow-on-navy", 5, 9}};
  for (const Colours& c : colours) {
    if (c.text >= 0) {
      CSchColorSettingsModel model(app.Ini());
      model.Open();
      model.Select(IAppointSettings::kTextColour, c.text);
      model.Select(IAppointSettings::kBackColour, c.back);
      model.OnOK();
      app.Document().UpdateAllViews(nullptr, zezidiru::kHintColours);
    }
    // At the starting size and at the largest the zoom keys reach.
    for (const bool largest : {false, true}) {
      for (int size = 0; size != app.ZoomSettings()->m_nCurrentSize;) {
        size = app.ZoomSettings()->m_nCurrentSize;
        if (largest) view->ZoomIn();
        else if (size > CZezidiruApp::kStartFontSize) view->ZoomOut();
      }
      QCoreApplication::processEvents();
      const std::string where = std::string(c.name) + " at " + std::to_string(app.ZoomSettings()->m_nCurrentSize) + " points";
      looktest::SaveShot(*frame, "ruriveda-month-" + std::string(c.name) + (largest ? "-largest" : ""));
      const std::vector<std::string> faults = looktest::LookFaults(*frame);
      EXPECT_TRUE(faults.empty()) << where << ":\n" << looktest::Listed(faults);
      for (int row = 1; row <= 6; ++row)
        for (int column = 0; column < 7; ++column)
          EXPECT_TRUE(calendar->CellFits(column, row)) << where << ": day " << frame->Calendar().DayOfCell(column, row);
      const std::vector<std::string> faint = FaintInk(*calendar, frame->Calendar());
      EXPECT_TRUE(faint.empty()) << where << ":\n" << looktest::Listed(faint);
      // The selected day is on screen, also after moves to the ends of its
      // week and to the next week, and back to the 20th.
      for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right,
                                Qt::Key_Right, Qt::Key_Right}) {
        if (key != Qt::Key_unknown) QTest::keyClick(calendar->Grid(), key);
        QCoreApplication::processEvents();
        QTableView* grid = calendar->Grid();
        const QRect cell = grid->visualRect(grid->currentIndex());
        const QRect shown(grid->viewport()->mapTo(view->viewport(), cell.topLeft()), cell.size());
        EXPECT_TRUE(view->viewport()->rect().contains(shown))
            << where << ": day " << app.m_selectedDate.GetDay() << " at " << shown.x() << "," << shown.y() << " not in "
            << view->viewport()->width() << "x" << view->viewport()->height();
      }
    }
    // Each menu of the bar, opened.
    for (QAction* entry : frame->menuBar()->actions()) {
      QMenu* menu = entry->menu();
      if (!menu) continue;
      frame->UpdateMenus();
      menu->popup(frame->mapToGlobal(QPoint(0, 0)));
      QCoreApplication::processEvents();
      const std::vector<std::string> faults = looktest::LookFaults(*menu);
      EXPECT_TRUE(faults.empty()) << c.name << " menu " << entry->text().toStdString() << ":\n"
                                  << looktest::Listed(faults);
      looktest::SaveShot(*menu, "ruriveda-menu-" + std::string(c.name) + "-" + std::to_string(menu->actions().size()));
      menu->hide();
    }
  }
  EXPECT_TRUE(boxes.empty());
  app.Socket().SetOwner(nullptr);
}

// Every dialog the main window's menus open, as a user who sees a little
// sees it: at the program's zoom and at the largest its keys reach. The
// password change takes the current password and asks for the new one.
TEST_F(AppointServerTest, EveryDialogOfTheMenusShowsItsTextsAtEveryZoom) {
  InstallScreenLook();
  ASSERT_TRUE(WriteServerAddress());
  CZezidiruApp app(&CMainFrame::Make);
  CMainFrame* frame = ConnectedFrame(app);
  ASSERT_NE(frame, nullptr);
  frame->resize(1280, 1000);
  frame->show();
  app.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return IDCANCEL;
  });
  looktest::DialogLooks looks("ruriveda");
  looks.points = CZezidiruApp::kStartFontSize;
  app.MessageBoxes().SetModalHandler([&looks](QDialog& d) { return looks.Check(d); });
  const struct {
    unsigned command;
    const char* name;
    unsigned view;  // the view the command belongs to
    bool password;  // a start-up password is set
  } screens[] = {
      {zezidiru::ID_SEARCH, "search", zezidiru::ID_VIEW_MONTH, false},
      {zezidiru::ID_GO_DAY, "go-to-day", zezidiru::ID_VIEW_MONTH, false},
      {zezidiru::ID_GO_MONTH, "go-to-month", zezidiru::ID_VIEW_MONTH, false},
      {zezidiru::ID_KYUSIN_RANGE, "closed-days", zezidiru::ID_VIEW_MONTH, false},
      {zezidiru::ID_NEW_APPOINT, "new-appointment", zezidiru::ID_VIEW_DAY, false},
      {zezidiru::ID_COLOUR_SETTING, "colours", zezidiru::ID_VIEW_MONTH, false},
      {zezidiru::ID_PASSWORD_SETTING, "password", zezidiru::ID_VIEW_MONTH, false},
      {zezidiru::ID_PASSWORD_CHANGE, "password-change", zezidiru::ID_VIEW_MONTH, true},
      {zezidiru::ID_APP_ABOUT, "about", zezidiru::ID_VIEW_MONTH, false},
  };
  for (const auto& s : screens) {
    SetPasswordON(CZezidiruApp::kRegistryKey, s.password ? 1 : 0);
    SetPersonKey(CZezidiruApp::kRegistryKey, s.password ? "abcd" : "");
    frame->OnCommand(s.view);
    QCoreApplication::processEvents();
    looks.Begin(s.name);
    frame->UpdateMenus();
    QAction* action = frame->Action(s.command);
    ASSERT_NE(action, nullptr) << s.name;
    EXPECT_TRUE(action->isEnabled()) << s.name;
    frame->OnCommand(s.command);
    QCoreApplication::processEvents();
    EXPECT_GT(looks.Opened(), 0) << s.name << ": no dialog opened";
  }
  SetPasswordON(CZezidiruApp::kRegistryKey, 0);
  SetPersonKey(CZezidiruApp::kRegistryKey, "");
  // The day's grid, at the program's 14 points as its dialogs.
  frame->OnCommand(zezidiru::ID_VIEW_DAY);
  QCoreApplication::processEvents();
  if (QWidget* day = frame->View(zezidiru::kDayViewId) ? frame->View(zezidiru::kDayViewId)->Widget() : nullptr) {
    looktest::SaveShot(*frame, "ruriveda-day");
    for (const std::string& f : looktest::TextSizeFaults(*day, CZezidiruApp::kStartFontSize))
      looks.faults.push_back("day view: " + f);
    for (const std::string& f : looktest::LookFaults(*frame)) looks.faults.push_back("day view: " + f);
  } else {
    looks.faults.push_back("day view: not shown");
  }
  appttest::DropGivenEnglish(looks.faults);
  EXPECT_TRUE(looks.faults.empty()) << looktest::Listed(looks.faults);
  app.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  app.Socket().SetOwner(nullptr);
}
