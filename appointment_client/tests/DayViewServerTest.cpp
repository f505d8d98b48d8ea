// The day view end to end: the real appointment server started by the test,
// the view and its appointment dialogs driven by keys, what is said taken
// from the speech library's log, and what the server holds checked after
// each step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "AppointTestHost.h"
#include "AppointDlg.h"
#include "DayView.h"
#include "DayViewTestHost.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "MainFrame.h"
#include "PersonListDialog.h"
#include "PersonRequest.h"
#include "PlanServerForClient.h"
#include "ScreenTestSupport.h"
#include "SearchDialog.h"
#include "ZezidiruApp.h"

namespace {

class DayViewServerTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    // The dialogs run for real.
    m_context.MessageBoxes().SetModalHandler([](QDialog& dialog) { return dialog.exec(); });
    plan.Start(socket);
    if (HasFatalFailure()) return;
    dialogs.chartDatabase = true;
    // Each dialog the view opens gets the keys of the step under way.
    host.edit = [this](int mode, int firstField, const OleDateTime& date, CAppointData& record) {
      CAppointDlg dialog(dialogs, view.get(), mode, firstField);
      dialog.m_model.record = record;
      dialog.m_model.date = date;
      const std::function<void()> keys = dialogKeys.empty() ? std::function<void()>([] { appttest::Key("Escape"); })
                                                            : dialogKeys.front();
      if (!dialogKeys.empty()) dialogKeys.erase(dialogKeys.begin());
      if (appttest::RunWithKeys(dialog, keys) != IDOK) return false;
      record = dialog.m_model.record;
      return true;
    };
    view = std::make_unique<CDayView>(host);
    view->resize(1000, 500);
    ASSERT_TRUE(ShowActive(*view));
  }
  void TearDown() override {
    view.reset();
    socket.Disonnect();
    plan.Stop();
    ScreenFixture::TearDown();
  }

  // What the server holds for a day, as "HH:MM name patient", sorted.
  std::vector<std::string> Held(const OleDateTime& day) {
    std::vector<CAppointData> list;
    EXPECT_EQ(host.appoint.GetDayData(day, list), 0);
    std::vector<std::string> held;
    for (const CAppointData& a : list) held.push_back(a.sTime + " " + a.sName + " " + std::to_string(a.nPersonID));
    std::sort(held.begin(), held.end());
    return held;
  }
  // What the grid shows, as "HH:MM name patient-number".
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (long r = 1; r < view->Grid().GetRows() - 1; ++r)
      rows.push_back(view->Grid().GetTextMatrix(r, 0) + " " + view->Grid().GetTextMatrix(r, 1) + " " +
                     view->Grid().GetTextMatrix(r, 4));
    return rows;
  }
  // Keys for the next appointment dialog: the time over the one shown,
  // then the name, then (when given) the patient number, then Enter.
  void Typed(const char* time, const char* name, const char* person = nullptr) {
    dialogKeys.push_back([time, name, person] {
      appttest::Keys(time);
      appttest::Key("Tab");
      appttest::Keys(QString::fromUtf8(name));
      if (person) {
        for (int i = 0; i < 3; ++i) appttest::Key("Tab");
        appttest::Keys(person);
      }
      appttest::Key("Return");
    });
  }
  // A key at the view, once the dialog before it has given the window back.
  void ViewKey(const char* name) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get(), 3000)) << name;
    appttest::Key(name);
  }
  bool SaidAny(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
  }
  // The search dialog: the text typed and Enter; the result's count.
  std::string Search(const char* text) {
    CSearchDialog search(dialogs, view.get());
    std::string count;
    appttest::RunWithKeys(search, [&search, &count, text] {
      appttest::Keys(QString::fromUtf8(text));
      appttest::Key("Return");
      count = search.m_count.text().toStdString();
      appttest::Key("Escape");
    });
    // The window manager gives the view back its window.
    EXPECT_TRUE(ShowActive(*view));
    return count;
  }

  appttest::PlanServerForClient plan;
  appttest::SettingsFile settings{"day-view-server"};
  appttest::AppointTestHost dialogs{settings.ini};
  CClientSocket& socket = dialogs.socket;
  appttest::DayViewTestHost host{socket};
  std::vector<std::function<void()>> dialogKeys;
  std::unique_ptr<CDayView> view;
};

TEST_F(DayViewServerTest, ThreeAtTenAddedOneMovedOneDeletedAndTheDaySearched) {
  const OleDateTime day(2026, 5, 11, 0, 0, 0);
  host.selected = day;
  view->Refresh(true);
  EXPECT_TRUE(SaidAny(Spoken(), "空行"));

  // Three at 10:00, each after the ones before; the first tied to patient 1.
  Typed("10:00", "山田太郎", "1");
  ViewKey("Return");
  EXPECT_EQ(Held(day), std::vector<std::string>{"10:00 山田太郎 1"});
  for (const char* name : {"小山花子", "山本次郎"}) {
    Spoken();
    ViewKey("Down");  // the empty row
    EXPECT_EQ(Spoken().back(), "空行");
    Typed("10:00", name);
    ViewKey("Return");
  }
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子 0", "10:00 山本次郎 0", "10:00 山田太郎 1"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"10:00 山田太郎 00000001", "10:00 小山花子 ", "10:00 山本次郎 "}));

  // One at 09:00, then moved to 15:00: below all, above the empty row.
  ViewKey("Down");
  Typed("09:00", "青木");
  ViewKey("Return");
  EXPECT_EQ(view->Grid().GetRow(), 1);
  dialogKeys.push_back([] {
    appttest::Keys("15:00");
    appttest::Key("Return");
  });
  ViewKey("Return");
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子 0", "10:00 山本次郎 0", "10:00 山田太郎 1",
                                                 "15:00 青木 0"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"10:00 山田太郎 00000001", "10:00 小山花子 ", "10:00 山本次郎 ",
                                               "15:00 青木 "}));
  EXPECT_EQ(view->Grid().GetRow(), 4);
  Spoken();
  ViewKey("Up");
  EXPECT_EQ(Spoken(), std::vector<std::string>{"時刻 10時00分 名前 山本次郎"});

  // Deleted: 山本次郎, after the question.
  ASSERT_TRUE(view->IsCommandEnabled(CDayViewModel::ID_DELETE_APPOINT));
  view->OnCommand(CDayViewModel::ID_DELETE_APPOINT);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "10:00 のデータを削除します。よろしいですか？");
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子 0", "10:00 山田太郎 1", "15:00 青木 0"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"10:00 山田太郎 00000001", "10:00 小山花子 ", "15:00 青木 "}));

  // The day searched: patient 1's appointment is found.
  settings.ini.SetSearchDirection(CAppointRequest::kAll);
  EXPECT_EQ(Search("山田太郎"), "1 件");

  // The patient number cleared in the dialog: the appointment still belongs
  // to the patient, on the server and in the search.
  ViewKey("Home");
  for (int i = 0; i < 3; ++i) appttest::Key("Up");
  for (int i = 0; i < CDayViewModel::kPersonId; ++i) appttest::Key("Right");
  dialogKeys.push_back([] {
    QWidget* focus = QApplication::focusWidget();
    QComboBox* box = qobject_cast<QComboBox*>(focus);
    if (!box && focus) box = qobject_cast<QComboBox*>(focus->parentWidget());
    EXPECT_TRUE(box && box->currentText() == "00000001") << "the dialog starts on the patient number";
    appttest::Key("BackSpace");
    appttest::Key("Return");
  });
  ViewKey("Return");
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子 0", "10:00 山田太郎 1", "15:00 青木 0"}));
  EXPECT_EQ(Shown()[0], "10:00 山田太郎 00000001");
  EXPECT_EQ(Search("山田太郎"), "1 件");
  EXPECT_EQ(m_boxes.size(), 1u) << m_boxes.back().text;
}

TEST_F(DayViewServerTest, TheFirstAndTheLastDayOfTheYearsTheClientOffers) {
  const OleDateTime first(1970, 1, 1, 0, 0, 0), last(2079, 12, 31, 0, 0, 0);
  view->Refresh(false);
  struct Case {
    OleDateTime day;
    const char* time;
    const char* caption;
  } cases[] = {{first, "00:00", "1970年 1月 1日 (木)"}, {last, "23:59", "2079年12月31日 (日)"}};
  for (const Case& c : cases) {
    view->MoveToDate(c.day);
    EXPECT_EQ(view->Caption().text().toStdString(), c.caption);
    Typed(c.time, "境");
    ViewKey("Return");
    EXPECT_EQ(Held(c.day), std::vector<std::string>{std::string(c.time) + " 境 0"}) << c.caption;
    EXPECT_EQ(Shown(), std::vector<std::string>{std::string(c.time) + " 境 "}) << c.caption;
  }
  view->MoveToDate(first);
  EXPECT_EQ(Shown(), std::vector<std::string>{"00:00 境 "}) << "each day keeps its own";
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front().text;
}

TEST_F(DayViewServerTest, WhatWasTypedStaysWhenTheServerStopsUntilTheUserGivesItUp) {
  view->Refresh(false);
  dialogKeys.push_back([this] {
    appttest::Keys("11:00");
    appttest::Key("Tab");
    appttest::Keys("新井");
    plan.Stop();
    appttest::Key("Return");
  });
  std::string shownAgain;
  dialogKeys.push_back([&shownAgain] {
    QWidget* focus = QApplication::focusWidget();
    auto* dialog = focus ? dynamic_cast<CAppointDlg*>(focus->window()) : nullptr;
    if (dialog) shownAgain = dialog->BoxAt(CAppointDlgModel::kTime).currentText().toStdString() + " " +
                             dialog->BoxAt(CAppointDlgModel::kName).currentText().toStdString();
    appttest::Key("Escape");
  });
  ViewKey("Return");
  EXPECT_EQ(shownAgain, "11:00 新井") << "the dialog comes back with what was typed";
  ASSERT_EQ(m_boxes.size(), 1u) << "the user is told";
  EXPECT_FALSE(m_boxes[0].text.empty());
  EXPECT_EQ(view->Grid().GetRows(), 2) << "nothing was stored";
}

// The program itself: the application and its main frame on the real
// server, every step a key at the frame, each dialog answered with keys,
// what the program says read from the speech library's log.
class DayViewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    dir = testsupport::makeTempDir("day-frame");
    log = dir + "/spoken.txt";
    setenv("ORLO_SPEECH_LOG", log.c_str(), 1);
    setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
    unsetenv("ORLO_PCTALKER_VERSION");
    reader = std::make_unique<testsupport::ReaderProcess>(dir, "PCTalker.exe");
    ASSERT_TRUE(reader->running());
    plan.Start(probe);
    if (HasFatalFailure()) return;
    const std::string folder = ::DocumentsFolder() + "/Orlo/カナリエ Ver4";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/SCHServer.ini";
    ASSERT_TRUE(ini::WriteProfileString(file, "ServerInfo", "ComputerName", "localhost"));
    ASSERT_TRUE(ini::WriteProfileString(file, "ServerInfo", "IPAddr", "127.0.0.1"));
    ASSERT_TRUE(ini::WriteProfileString(file, "ServerInfo", "Port", std::to_string(plan.port)));
    app = std::make_unique<CZezidiruApp>(&CMainFrame::Make);
    ASSERT_EQ(app->Voice().Init(), 1);
    app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
    ASSERT_TRUE(app->LoadServerSettings());
    frame = dynamic_cast<CMainFrame*>(app->CreateMainWindow());
    ASSERT_NE(frame, nullptr);
    app->Socket().SetOwner(frame);
    // Each modal dialog that comes up takes the next keys of the script;
    // one the script has no keys for is closed, so nothing waits for nobody.
    QObject::connect(&poll, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isActiveWindow() || modal == handled) return;
      handled = modal;
      if (script.empty()) {
        appttest::Key("Escape");
        return;
      }
      const std::function<void()> keys = script.front();
      script.pop_front();
      keys();
    });
    poll.start(20);
  }
  // Connects, selects the day and shows the window, as the start does.
  void ShowConnectedOn(const OleDateTime& day) {
    ASSERT_EQ(frame->DoConnectToServer(), 0);
    app->m_selectedDate = day;
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 3000));
  }
  void TearDown() override {
    poll.stop();
    if (app) app->Socket().SetOwner(nullptr);
    app.reset();
    probe.Disonnect();
    plan.Stop();
    reader.reset();
    unsetenv("ORLO_SPEECH_LOG");
  }

  // A key at the frame, once the dialog before it has given the window back.
  void FrameKey(const char* name) {
    if (QApplication::activeWindow() != frame) frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame, 3000)) << name;
    appttest::Key(name);
  }
  // A function key at the frame: its command runs once the key has been
  // handled, dialogs and questions included.
  void FrameCommandKey(const char* name) {
    FrameKey(name);
    QTest::qWait(100);
    EXPECT_TRUE(QTest::qWaitFor([this] { return script.empty() && !QApplication::activeModalWidget(); }, 15000))
        << name;
  }
  // What the program said since the last call.
  std::vector<std::string> Spoken() {
    std::vector<std::string> texts;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line != "[STOP]") texts.push_back(line);
    std::filesystem::remove(log);
    return texts;
  }
  static bool Said(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
  }
  std::vector<std::string> Held(const OleDateTime& day) {
    std::vector<CAppointData> list;
    CAppointRequest request(probe);
    EXPECT_EQ(request.GetDayData(day, list), 0);
    std::vector<std::string> held;
    for (const CAppointData& a : list) held.push_back(a.sTime + " " + a.sName);
    std::sort(held.begin(), held.end());
    return held;
  }
  // Keys for the next appointment dialog: time, name and (when given) the
  // patient number, then Enter.
  void Appointment(const char* time, const char* name, const char* person = nullptr) {
    script.push_back([time, name, person] {
      appttest::Keys(time);
      appttest::Key("Tab");
      appttest::Keys(QString::fromUtf8(name));
      if (person) {
        for (int i = 0; i < 3; ++i) appttest::Key("Tab");
        appttest::Keys(person);
      }
      appttest::Key("Return");
    });
  }

  testsupport::ReaderScope scope;
  std::string dir, log;
  std::unique_ptr<testsupport::ReaderProcess> reader;
  appttest::PlanServerForClient plan;
  CClientSocket probe;  // the test's own look at the server
  std::unique_ptr<CZezidiruApp> app;
  CMainFrame* frame = nullptr;
  std::vector<std::string> boxes;
  std::deque<std::function<void()>> script;
  QPointer<QWidget> handled;
  QTimer poll;
};

TEST_F(DayViewFrameTest, TheDayViewOfTheProgramDrivenByKeys) {
  const OleDateTime day(2026, 5, 11, 0, 0, 0);
  ShowConnectedOn(day);
  if (HasFatalFailure()) return;
  // As the start does once connected.
  frame->OnCommand(zezidiru::ID_VIEW_DAY);
  ASSERT_EQ(frame->ActiveViewId(), zezidiru::kDayViewId);
  // The view's name, the day, the cursor row: nothing in between.
  std::vector<std::string> said = Spoken();
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(said.end() - 3, said.end()),
            (std::vector<std::string>{CDayViewModel::kViewName, "2026年 5月11日", "空行"}));

  // Three at 10:00: F2 twice, then Enter on the empty row twice.
  Appointment("10:00", "山田太郎", "1");
  FrameKey("F2");
  EXPECT_TRUE(Said(Spoken(), "新規予約メニューを開く")) << "the first press names the key";
  FrameCommandKey("F2");
  EXPECT_EQ(Held(day), std::vector<std::string>{"10:00 山田太郎"});
  for (const char* name : {"小山花子", "山本次郎"}) {
    Appointment("10:00", name);
    FrameKey("Down");
    FrameKey("Return");
  }
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子", "10:00 山本次郎", "10:00 山田太郎"}));

  // One at 09:00, moved to 15:00 with F3.
  Appointment("09:00", "青木");
  FrameKey("Down");
  FrameKey("Return");
  script.push_back([] {
    appttest::Keys("15:00");
    appttest::Key("Return");
  });
  FrameKey("F3");
  FrameCommandKey("F3");
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子", "10:00 山本次郎", "10:00 山田太郎", "15:00 青木"}));

  // The row above it deleted with F4, after the question.
  Spoken();
  FrameKey("Up");
  EXPECT_EQ(Spoken(), std::vector<std::string>{"時刻 10時00分 名前 山本次郎"});
  FrameKey("F4");
  FrameCommandKey("F4");
  EXPECT_EQ(boxes, std::vector<std::string>{"10:00 のデータを削除します。よろしいですか？"});
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子", "10:00 山田太郎", "15:00 青木"}));

  // The day searched with Ctrl+F: 山田太郎's appointment is found among all
  // of theirs (the direction set to すべて by keys).
  std::string count;
  script.push_back([&count] {
    appttest::Keys(QString::fromUtf8("山田太郎"));
    appttest::Key("Return");
    appttest::Key("Shift+Tab");  // from the search button to the direction
    appttest::Key("End");
    auto* search = dynamic_cast<CSearchDialog*>(QApplication::activeModalWidget());
    if (search) count = search->m_count.text().toStdString();
    appttest::Key("Escape");
  });
  FrameCommandKey("Ctrl+F");
  EXPECT_EQ(count, "1 件");

  // Escape: back to the month.
  FrameKey("Escape");
  EXPECT_TRUE(QTest::qWaitFor([this] { return frame->ActiveViewId() == zezidiru::kMonthViewId; }, 3000));
  EXPECT_EQ(boxes.size(), 1u) << boxes.back();
  EXPECT_TRUE(script.empty());
}

// A customer chosen from the customer list fills only the customer's boxes:
// the time and the category typed before stay and are stored. In a change,
// an emptied patient number keeps the patient the appointment names.
TEST_F(DayViewFrameTest, ACustomerKeepsTheTypedTimeAndCategoryAndAClearedNumberKeepsThePatient) {
  const OleDateTime day(2026, 5, 12, 0, 0, 0);
  ShowConnectedOn(day);
  if (HasFatalFailure()) return;
  frame->OnCommand(zezidiru::ID_VIEW_DAY);
  ASSERT_EQ(frame->ActiveViewId(), zezidiru::kDayViewId);
  auto held = [this, &day] {
    std::vector<CAppointData> list;
    EXPECT_EQ(CAppointRequest(probe).GetDayData(day, list), 0);
    return list;
  };

  // The time and the category typed, then 顧客一覧 on its button.
  std::string customersButton;
  script.push_back([&customersButton] {
    appttest::Keys("14:30");
    for (int i = 0; i < 3; ++i) appttest::Key("Tab");
    appttest::Keys(QString::fromUtf8("灸"));
    appttest::Key("Tab");
    appttest::Key("Tab");
    if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
      customersButton = button->text().toStdString();
    // The customer list opens inside this key: its keys come from a timer
    // of their own (the script's timer waits for this call to end).
    QTimer nested;
    QObject::connect(&nested, &QTimer::timeout, [&nested] {
      auto* list = dynamic_cast<CPersonListDialog*>(QApplication::activeModalWidget());
      if (!list || !list->isActiveWindow()) return;
      nested.stop();
      appttest::Key("Shift+Tab");
      appttest::Keys(QString::fromUtf8("ヤマモ"));
      appttest::Key("Return");
      appttest::Key("Return");
    });
    nested.start(20);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (auto* list = dynamic_cast<CPersonListDialog*>(QApplication::activeModalWidget())) list->EndDialog(-1);
    });
    guard.start(15000);
    appttest::Key("Return");  // the customer list
    appttest::Key("Return");  // back in the name box: OK
  });
  FrameKey("F2");
  FrameCommandKey("F2");
  EXPECT_EQ(customersButton, "顧客一覧(&L)");
  std::vector<CAppointData> stored = held();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].sTime, "14:30") << "the typed time";
  EXPECT_EQ(stored[0].date, OleDateTime(2026, 5, 12, 14, 30, 0));
  EXPECT_EQ(stored[0].sCategory, "灸") << "the typed category";
  EXPECT_EQ(stored[0].sName, "山本次郎");
  EXPECT_EQ(stored[0].sYomi, "ヤマモトジロウ");
  EXPECT_EQ(stored[0].nPersonID, 3);

  // F3 on its patient number: the number deleted, Enter.
  script.push_back([] {
    appttest::Key("Delete");
    appttest::Key("Return");
  });
  FrameKey("Up");
  for (int i = 0; i < 4; ++i) FrameKey("Right");
  FrameKey("F3");
  FrameCommandKey("F3");
  stored = held();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].nPersonID, 3) << "the stored patient ID was dropped";
  EXPECT_EQ(stored[0].sTime, "14:30");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_TRUE(script.empty());
}

}  // namespace

