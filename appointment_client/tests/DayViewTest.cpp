// The day view as a widget on the offscreen screen: the grid follows its
// model, each key that moves says what it reached, Enter, Ctrl+Enter and
// Escape do what the view says, and the colour and reload hints repaint and
// reload it.
#include <gtest/gtest.h>

#include <QTest>

#include "DayView.h"
#include "StringFormat.h"
#include "DayViewTestHost.h"
#include "LookCheck.h"
#include "ScreenTestSupport.h"
#include "ScriptedServer.h"

using clienttest::Answer;

namespace {

using appttest::ListBody;

// The minute is fixed at 0, so a test names just the hour. The shared helper puts the appointment
// on 2026-03-02, which is also the host's selected date and the day in the request that Day()
// scripts.
CAppointData Appoint(int id, int hour, const std::string& name, const std::string& yomi) {
  return appttest::Appoint(id, hour, 0, name, yomi);
}

class DayViewTest : public screentest::ScreenFixture {
 protected:
  // A skip raised in the base SetUp only returns from that function, so it is checked again here
  // before the server is used. The socket has its address and timeouts before it connects, and is
  // connected before the view is built. The view must be shown active, because the tests send it
  // keys and check its focus.
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    socket.SetServer("127.0.0.1", server.port());
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(2000);
    ASSERT_EQ(socket.Connect(), 0);
    view = std::make_unique<CDayView>(host);
    view->resize(900, 500);
    ASSERT_TRUE(ShowActive(*view));
  }
  void TearDown() override {
    view.reset();
    ScreenFixture::TearDown();
  }
  // Queues one answer to the day request. Call it before the refresh, hint or key that makes the
  // view ask.
  void Day(const std::vector<CAppointData>& list) {
    server.Add(Answer(true, 0, "APPOINT.GETDAYALL 2026/03/02", ListBody(list)));
  }
  // What the grid shows, row by row, as "time name".
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    CZvVFlexGrid& grid = view->Grid();
    // Row 0 is the header, so reading starts at 1. The row data is added after the name: it holds
    // the appointment's ID, or -1 on the empty last row, which therefore reads as two spaces and
    // "-1".
    for (long r = 1; r < grid.GetRows(); ++r)
      rows.push_back(grid.GetTextMatrix(r, 0) + " " + grid.GetTextMatrix(r, 1) + " " + std::to_string(grid.GetRowData(r)));
    return rows;
  }

  clienttest::ScriptedServer server;
  CClientSocket socket;
  // The host keeps a reference to the socket, so the socket has to be declared before it and
  // destroyed after it.
  appttest::DayViewTestHost host{socket};
  std::unique_ptr<CDayView> view;
};

TEST_F(DayViewTest, KeysMoveTheCursorAndSayWhatTheyReached) {
  EXPECT_EQ(Spoken().front(), CDayViewModel::kViewName) << "the view says its name when shown";
  Day({Appoint(1, 9, "山田", "ヤマダ"), Appoint(2, 10, "青木", "")});
  view->Refresh(false);
  EXPECT_TRUE(view->Grid().hasFocus());
  EXPECT_EQ(view->Caption().text().toStdString(), "2026年 3月 2日 (月)");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"09:00 山田 1", "10:00 青木 2", "  -1"}));
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"2026年 3月 2日", "時刻 09時00分 名前 山田 フリガナ ヤマダ"}));

  // The steps build on each other, starting at row 1, column 0. Down reaches 青木, then the empty
  // row, which is spoken again when Down can go no further. In the time column a row move reads
  // the whole row, while in the フリガナ column Up reads just that cell. An empty cell gives its label
  // alone.
  struct Step {
    int key;
    const char* said;
  } steps[] = {
      {Qt::Key_Down, "時刻 10時00分 名前 青木"}, {Qt::Key_Down, "空行"},     {Qt::Key_Down, "空行"},
      {Qt::Key_Up, "時刻 10時00分 名前 青木"},   {Qt::Key_Right, "名前 青木"}, {Qt::Key_Right, "フリガナ"},
      {Qt::Key_Up, "フリガナ ヤマダ"},           {Qt::Key_End, "備考"},       {Qt::Key_Home, "時刻 09:00"},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Spoken(), std::vector<std::string>{s.said}) << s.said;
    EXPECT_EQ(view->Model().CursorRow(), view->Grid().GetRow());
    EXPECT_EQ(view->Model().CursorCol(), view->Grid().GetCol());
  }
  EXPECT_EQ(view->Grid().GetRow(), 1) << "the header row is never reached";

  Key(Qt::Key_Escape);
  EXPECT_EQ(host.monthViews, 1) << "Escape goes back to the month view";
}

TEST_F(DayViewTest, EnterAddsAndChangesAndTheGridFollows) {
  Day({Appoint(1, 9, "山田", "ヤマダ"), Appoint(2, 10, "青木", "")});
  view->Refresh(false);
  // Plays the dialog closed with OK: 09:00 for a new appointment, 11:00 for a change. The time
  // text and the date are set together so that they agree.
  host.edit = [](int mode, int, const OleDateTime& date, CAppointData& record) {
    const int hour = mode == CDayViewModel::kRegister ? 9 : 11;
    record.sTime = FormatStdString("%02d:00", hour);
    record.date = OleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, 0, 0);
    if (mode == CDayViewModel::kRegister) record.sName = "新井";
    return true;
  };
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);  // the empty row
  // Both answers are queued before the key, in the order they are needed: the add returns 7 as the
  // new ID, then comes a day list. That list is empty, yet the earlier rows are expected to stay.
  // At equal times the new 09:00 row goes below the existing one.
  server.Add(Answer(true, 0, "APPOINT.ADD", IntToBytes(7)));
  Day({});
  Key(Qt::Key_Return);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"09:00 山田 1", "09:00 新井 7", "10:00 青木 2", "  -1"}));
  EXPECT_EQ(view->Grid().GetRow(), 2) << "the new row is the cursor row";

  // From row 2 this reaches 山田 in row 1. Its new time of 11:00 sorts it below 青木, so the cursor is
  // expected to follow it to row 3.
  Key(Qt::Key_Up);  // 山田, to 11:00
  server.Add(Answer(true, 0, "APPOINT.UPD 1"));
  Day({});
  Key(Qt::Key_Return);
  ASSERT_EQ(host.edits.size(), 2u);
  EXPECT_EQ(host.edits[1].mode, CDayViewModel::kChange);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"09:00 新井 7", "10:00 青木 2", "11:00 山田 1", "  -1"}));
  EXPECT_EQ(view->Grid().GetRow(), 3);

  // Ctrl+Enter hands the patient to the chart client.
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(host.links, std::vector<std::string>{"PSEL,名前=山田,日付=2026年 3月 2日"});
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DayViewTest, TheColourHintRepaintsAndTheReloadHintReloads) {
  Day({Appoint(1, 9, "山田", "ヤマダ")});
  view->Refresh(false);
  CZvVFlexGrid& grid = view->Grid();
  // Colours hold blue in the high byte and red in the low one, so 0x7F0000 is a dark blue.
  EXPECT_EQ(grid.GetBackColorFixed(), 0x7F0000) << "the header white on dark blue";
  EXPECT_EQ(grid.GetForeColorFixed(), 0xFFFFFF);
  m_settings.SetFontColor(0x00FF00);
  m_settings.SetBackColor(0x800000);
  view->OnUpdate(nullptr, CDayViewModel::kHintColours, {});
  EXPECT_EQ(grid.GetForeColor(), 0x00FF00);
  EXPECT_EQ(grid.GetForeColorFixed(), 0x00FF00);
  EXPECT_EQ(grid.GetBackColorFixed(), 0x800000);
  EXPECT_EQ(grid.GetBackColorBkg(), 0x800000);

  Day({Appoint(1, 9, "山田", "ヤマダ"), Appoint(3, 13, "新井", "")});
  view->OnUpdate(nullptr, CDayViewModel::kHintReload, {});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"09:00 山田 1", "13:00 新井 3", "  -1"}));
  EXPECT_EQ(grid.GetBackColorFixed(), 0x7F0000) << "a rebuilt grid has its header white on dark blue again";
  const std::size_t asked = server.frames().size();
  // An unchanged frame count shows that no request went out. The four rows are the header, two
  // appointments and the empty row.
  view->OnUpdate(nullptr, 1027, {});
  EXPECT_EQ(server.frames().size(), asked) << "the date hint is not the day view's";
  EXPECT_EQ(grid.GetRows(), 4);
}

TEST_F(DayViewTest, ADayOfAppointmentsIsReadableToTheEye) {
  Day({Appoint(1, 9, "山田太郎", "ヤマダタロウ"), Appoint(2, 10, "あんま・マッサージ・指圧の患者", "")});
  view->Refresh(false);
  Pump();
  looktest::SaveShot(*view, "day-view");
  const std::vector<std::string> faults = looktest::LookFaults(*view);
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
