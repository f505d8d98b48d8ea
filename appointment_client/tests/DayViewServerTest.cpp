// The day view end to end: the real appointment server started by the test,
// the view and its appointment dialogs driven by keys, what is said taken
// from the speech library's log, and what the server holds checked after
// each step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include <algorithm>

#include "AppTestSupport.h"
#include "AppointDialogHost.h"
#include "AppointDlg.h"
#include "DayView.h"
#include "DayViewTestHost.h"
#include "PersonRequest.h"
#include "PlanServerForClient.h"
#include "ScreenTestSupport.h"
#include "SearchDialog.h"

namespace {

// The dialogs' view of the program, on the test's connection.
class DialogHost : public IAppointDialogHost {
 public:
  DialogHost(CZezidiruIniFile& ini, CClientSocket& socket, CAppointRequest& appoint)
      : m_ini(ini), m_socket(socket), m_appoint(appoint), m_person(socket) {}
  IAppointSettings& AppointSettings() override { return m_ini; }
  CAppointRequest& AppointRequest() override { return m_appoint; }
  CPersonRequest& PersonRequest() override { return m_person; }
  bool IsConnected() override { return m_socket.IsConnected(); }
  bool HasChartDatabase() override { return true; }
  std::string ErrorText(int code) override { return ZezidiruErrorText(code); }

 private:
  CZezidiruIniFile& m_ini;
  CClientSocket& m_socket;
  CAppointRequest& m_appoint;
  CPersonRequest m_person;
};

class DayViewServerTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    // The dialogs run for real.
    m_context.MessageBoxes().SetModalHandler([](QDialog& dialog) { return dialog.exec(); });
    plan.Start(socket);
    if (HasFatalFailure()) return;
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
  CClientSocket socket;
  appttest::DayViewTestHost host{socket};
  appttest::SettingsFile settings{"day-view-server"};
  DialogHost dialogs{settings.ini, socket, host.appoint};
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

  // The patient number cleared in the dialog: the appointment no longer
  // belongs to the patient, on the server and in the search.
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
  EXPECT_EQ(Held(day), (std::vector<std::string>{"10:00 小山花子 0", "10:00 山田太郎 0", "15:00 青木 0"}));
  EXPECT_EQ(Shown()[0], "10:00 山田太郎 ");
  EXPECT_EQ(Search("山田太郎"), "0 件");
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

}  // namespace
