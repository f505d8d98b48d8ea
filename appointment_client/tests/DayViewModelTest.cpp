// The day view's model against a scripted appointment server: rows in time
// order as appointments are added and changed, what is enabled where, what
// each key and command sends and says, the chart link's texts, and that a
// send that fails gives back what was typed.
#include <gtest/gtest.h>

#include "DayViewModel.h"
#include "DayViewTestHost.h"
#include "ScreenTestSupport.h"
#include "ScriptedServer.h"

using clienttest::Answer;

namespace {

using appttest::Appoint;
using appttest::ListBody;

// Stands in for the view that the model drives. It answers the model's questions from preset
// fields and records its notices, so a test can check both without a window.
class FakeUi : public IDayViewUi {
 public:
  int Message(const std::string& text, unsigned) override {
    messages.push_back(text);
    return answer;
  }
  void GridRebuilt() override { ++rebuilds; }
  void RowChanged(int row) override { changed.push_back(row); }
  void RowInserted(int row) override { inserted.push_back(row); }
  void RowRemoved(int row) override { removed.push_back(row); }
  void CursorMoved() override {}
  void FocusGrid() override { ++focused; }
  // The counter moves only while escapeAfter is zero or more, because the first comparison ends
  // the expression otherwise. With escapeAfter at 9, the first nine calls answer false and the
  // tenth answers true.
  bool EscapeHeld() override { return escapeAfter >= 0 && escapeChecks++ >= escapeAfter; }
  void Pause(int ms) override { pauses.push_back(ms); }

  std::vector<std::string> messages;
  // What Message returns to the model. IDOK lets a delete go ahead; a test sets IDCANCEL to turn
  // the question down.
  int answer = IDOK;
  int rebuilds = 0, focused = 0;
  std::vector<int> changed, inserted, removed, pauses;
  int escapeAfter = -1;  // EscapeHeld answers true from this call on; -1 never
  int escapeChecks = 0;
};

// Joins the model to a recording view, a test host and a client socket connected to a scripted
// server. Answers have to be queued before the model call that needs them, in the order its
// requests go out: for a new or changed appointment, first the store, then the reload of the day.
class DayViewModelTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the
    // connection would still be tried.
    if (IsSkipped()) return;
    socket.SetServer("127.0.0.1", server.port());
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(2000);
    ASSERT_EQ(socket.Connect(), 0);
  }

  // The server's answer to the day's list.
  void Day(const std::vector<CAppointData>& list) { server.Add(Answer(true, 0, "APPOINT.GETDAYALL 2026/03/02", ListBody(list))); }
  // Queues a success for one request. The body carries whatever the model reads from the answer,
  // such as the new appointment's number after an add.
  void Ok(const std::string& request, const std::string& body = {}) { server.Add(Answer(true, 0, request, body)); }
  // Shows the day as the frame's switch to the view does.
  void Open(const std::vector<CAppointData>& list) {
    // The list must be queued before Refresh asks for it. The last call throws away what opening
    // the day said, so a later Spoken() holds just the speech of the step under test.
    Day(list);
    model.Refresh(false);
    Spoken();
  }
  // Starts at 1 because row 0 is the header. The empty row at the bottom is included, so a list of
  // times ends with an empty string.
  std::vector<std::string> Times() {
    std::vector<std::string> times;
    for (int row = 1; row < model.GridRows(); ++row) times.push_back(model.Text(row, CDayViewModel::kTime));
    return times;
  }
  // The text of the last request frame the server got.
  std::string LastRequest() {
    // In a frame the request text starts at byte 8 and its length is the integer at byte 4, so a
    // body after the text is left out. At least one request must have been sent, since back()
    // needs a frame.
    const std::string& frame = server.frames().back();
    return frame.substr(8, static_cast<std::size_t>(BytesToInt(frame, 4)));
  }

  clienttest::ScriptedServer server;
  CClientSocket socket;
  appttest::DayViewTestHost host{socket};
  FakeUi ui;
  // Declared after the host and the view it works on, so it is built last and destroyed first.
  CDayViewModel model{host, ui};
};

TEST_F(DayViewModelTest, AnEmptyDayHasTheHeaderAndOneEmptyRowWhereEnterRegisters) {
  // Not Open(), which would discard the speech that is checked below.
  Day({});
  model.Refresh(false);
  EXPECT_FALSE(host.closedDayMenu) << "the closed-day commands serve the month view only";
  EXPECT_EQ(model.GridRows(), 2);
  EXPECT_EQ(model.Text(0, 0), "時刻");
  EXPECT_EQ(model.Text(0, 6), "備考");
  EXPECT_EQ(model.RowData(1), CDayViewModel::kNoAppointment);
  EXPECT_EQ(model.Caption(), "2026年 3月 2日 (月)");
  EXPECT_EQ(ui.focused, 1);
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"2026年 3月 2日", "空行"}));

  EXPECT_TRUE(model.OnEnter());
  ASSERT_EQ(host.edits.size(), 1u);
  EXPECT_EQ(host.edits[0].mode, CDayViewModel::kRegister);
  EXPECT_EQ(host.edits[0].date, host.selected);
  EXPECT_FALSE(model.OnCtrlEnter()) << "no link from the empty row";
}

// Traces the insertion row by row. 三 at 10:00 goes behind 一 and 二 to row 3; 早 at 09:30 goes to row
// 1 and pushes them down; 遅 at 23:30 lands on row 5; 四 at 10:00 then takes row 5 and pushes 遅 to
// row 6.
TEST_F(DayViewModelTest, NewRowsGoInTimeOrderAfterThoseOfTheSameTime) {
  Open({Appoint(1, 10, 0, "一"), Appoint(2, 10, 0, "二")});
  struct Case {
    int hour, minute;
    const char* name;
    int row;  // where the new row lands
  } cases[] = {{10, 0, "三", 3}, {9, 30, "早", 1}, {23, 30, "遅", 5}, {10, 0, "四", 5}};
  int id = 10;
  for (const Case& c : cases) {
    // Plays the part of the appointment dialog: it fills in the record and returns true for OK.
    // Capturing c by reference is fine because OnNewAppoint runs it within the same pass of the
    // loop.
    host.edit = [&c](int, int, const OleDateTime& date, CAppointData& record) {
      // The record has no number of its own yet. The one in the server's answer, 11 for the first
      // case, becomes the row's data.
      record = Appoint(-1, c.hour, c.minute, c.name);
      record.date = OleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), c.hour, c.minute, 0);
      return true;
    };
    Ok("APPOINT.ADD", IntToBytes(++id));
    Day({});  // the reload; the grid keeps its rows and gains the new one
    model.OnNewAppoint();
    EXPECT_EQ(model.Text(c.row, CDayViewModel::kName), c.name) << c.name;
    EXPECT_EQ(model.RowData(c.row), id) << c.name;
    EXPECT_EQ(model.CursorRow(), c.row) << c.name;
  }
  EXPECT_EQ(Times(), (std::vector<std::string>{"09:30", "10:00", "10:00", "10:00", "10:00", "23:30", ""}));
  // Rows with the same time keep the order in which they were added.
  EXPECT_EQ(model.Text(2, 1) + model.Text(3, 1) + model.Text(4, 1) + model.Text(5, 1), "一二三四");
  EXPECT_EQ(model.RowData(model.GridRows() - 1), CDayViewModel::kNoAppointment) << "the empty row stays last";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DayViewModelTest, AChangedTimeMovesTheRowToItsPlaceNeverBelowTheEmptyRow) {
  Open({Appoint(1, 9, 0, "朝", "アサ", 12), Appoint(2, 10, 0, "昼"), Appoint(3, 12, 0, "午後")});
  model.SetCursor(1, CDayViewModel::kTelephone);
  // Sets the time both as text and in the date, as the two have to agree.
  host.edit = [](int, int, const OleDateTime& date, CAppointData& record) {
    record.sTime = "15:00";
    record.date = OleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 15, 0, 0);
    return true;
  };
  Ok("APPOINT.UPD 1");
  Day({});
  model.OnUpdateAppoint();
  ASSERT_EQ(host.edits.size(), 1u);
  EXPECT_EQ(host.edits[0].mode, CDayViewModel::kChange);
  EXPECT_EQ(host.edits[0].firstField, CDayViewModel::kTelephone) << "the dialog starts on the cursor's column";
  EXPECT_EQ(host.edits[0].record.nID, 1);
  EXPECT_EQ(host.edits[0].record.nPersonID, 12) << "the patient number read back from its column";
  EXPECT_EQ(host.edits[0].record.sYomi, "アサ");
  // Without its old row 1, the grid holds 10:00, 12:00 and the empty row. 15:00 belongs after
  // 12:00, so it becomes row 3 and the empty row stays at 4; the cursor goes with it.
  EXPECT_EQ(Times(), (std::vector<std::string>{"10:00", "12:00", "15:00", ""}));
  EXPECT_EQ(model.RowData(3), 1);
  EXPECT_EQ(model.Text(3, CDayViewModel::kPersonId), "00000012");
  EXPECT_EQ(model.CursorRow(), 3);

  // And back up, above both.
  host.edit = [](int, int, const OleDateTime& date, CAppointData& record) {
    record.sTime = "08:00";
    record.date = OleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 8, 0, 0);
    record.nPersonID = 0;  // the patient number cleared
    return true;
  };
  Ok("APPOINT.UPD 1");
  Day({});
  model.OnUpdateAppoint();
  EXPECT_EQ(Times(), (std::vector<std::string>{"08:00", "10:00", "12:00", ""}));
  EXPECT_EQ(model.Text(1, CDayViewModel::kPersonId), "") << "no patient, no number";
  EXPECT_EQ(model.CursorRow(), 1);
}

// Row 1 holds the appointment and row 2 is the empty row, so the four cases cover both kinds of
// row with and without the connection.
TEST_F(DayViewModelTest, CommandsNeedTheConnectionAndAnAppointmentRow) {
  Open({Appoint(1, 9, 0, "朝")});
  using M = CDayViewModel;
  struct Case {
    bool connected;
    int row;
    bool newAndMoves;  // new appointment, today, go to a day or a month
    bool rowCommands;  // change, delete, read all
  } cases[] = {{true, 1, true, true}, {true, 2, true, false}, {false, 1, false, false}, {false, 2, false, false}};
  for (const Case& c : cases) {
    host.connected = c.connected;
    model.SetCursor(c.row, 0);
    for (unsigned id : {M::ID_NEW_APPOINT, M::ID_MOVE_TODAY, M::ID_MOVE_DAY, M::ID_MOVE_MONTH})
      EXPECT_EQ(model.IsEnabled(id), c.newAndMoves) << id << " connected " << c.connected << " row " << c.row;
    for (unsigned id : {M::ID_UPDATE_APPOINT, M::ID_DELETE_APPOINT, M::ID_READ_ALL})
      EXPECT_EQ(model.IsEnabled(id), c.rowCommands) << id << " connected " << c.connected << " row " << c.row;
  }
  EXPECT_FALSE(model.IsEnabled(32772)) << "not the view's";
}

// The column decides which field identifies the patient: number, reading or telephone from their
// own cells, and the name from the name and category cells. If the row has no value for that
// field, nothing is sent, yet the key still counts as handled.
TEST_F(DayViewModelTest, CtrlEnterLinksThePatientByTheCursorsColumn) {
  CAppointData a = Appoint(5, 9, 0, "山田太郎", "ヤマダタロウ", 12);
  a.sTelephone = "0312345678";
  CAppointData noReading = Appoint(6, 10, 0, "青木");
  Open({a, noReading});
  struct Case {
    int row, col;
    const char* sent;  // "" when nothing is sent
  } cases[] = {
      {1, CDayViewModel::kPersonId, "PSEL,ID=00000012,日付=2026年 3月 2日"},
      {1, CDayViewModel::kCategory, "PSEL,名前=山田太郎,日付=2026年 3月 2日"},
      {1, CDayViewModel::kName, "PSEL,名前=山田太郎,日付=2026年 3月 2日"},
      {1, CDayViewModel::kYomi, "PSEL,フリガナ=ヤマダタロウ,日付=2026年 3月 2日"},
      {1, CDayViewModel::kTelephone, "PSEL,電話番号=0312345678,日付=2026年 3月 2日"},
      {2, CDayViewModel::kYomi, ""},
      {2, CDayViewModel::kPersonId, ""},
  };
  for (const Case& c : cases) {
    host.links.clear();
    model.SetCursor(c.row, c.col);
    EXPECT_TRUE(model.OnCtrlEnter());
    if (*c.sent == '\0') {
      EXPECT_TRUE(host.links.empty()) << c.row << "/" << c.col;
      continue;
    }
    EXPECT_EQ(host.links, std::vector<std::string>{c.sent}) << c.row << "/" << c.col;
    EXPECT_EQ(Spoken(), std::vector<std::string>{CDayViewModel::kLinking});
  }
  EXPECT_EQ(ui.pauses.front(), CDayViewModel::kLinkDelayMs) << "the chart client is given a second to start";

  // The chart client missing, then a link nobody takes.
  host.links.clear();
  // The last case left the cursor on a row without a patient number, where nothing would be sent
  // and neither failure could show up.
  model.SetCursor(1, CDayViewModel::kName);
  host.chartStartOk = false;
  model.OnCtrlEnter();
  EXPECT_TRUE(host.links.empty());
  host.chartStartOk = true;
  host.linkSent = false;
  model.OnCtrlEnter();
  // The messages are not cleared earlier in this test, so the exact match also shows that the
  // cases above raised none.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"ソラベル Ver4が見つかりません。\n/opt/orlo/Dovra4",
                                                   CDayViewModel::kLinkFailed}));
}

TEST_F(DayViewModelTest, CursorSpeechAndReadingTheDayAloud) {
  CAppointData a = Appoint(1, 9, 30, "山田", "ヤマダ", 12);
  a.sBikou = "初診";
  Open({a, Appoint(2, 14, 0, "青木")});
  // Row speech names each filled column and passes over the empty ones, here category and
  // telephone, and it turns 09:30 into 09時30分.
  EXPECT_EQ(model.RowSpeech(1), "時刻 09時30分 名前 山田 フリガナ ヤマダ 顧客番号 00000012 備考 初診");
  EXPECT_EQ(model.RowSpeech(3), "空行");
  EXPECT_EQ(model.CellSpeech(2, CDayViewModel::kYomi), "フリガナ") << "an empty cell: its header alone";
  EXPECT_EQ(model.CellSpeech(1, CDayViewModel::kTime), "時刻 09:30") << "a cell unchanged";

  model.ReadAll();
  // Reading the day leaves out the headers but keeps a space between all seven columns, so empty
  // cells show as extra spaces: 青木 is followed by five.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"09時30分 山田 ヤマダ  00000012  初診", "14時00分 青木     "}));
  // Escape held after the first row: the rest is not read.
  ui.escapeAfter = 9;  // before the first row, before each of its seven cells, and before it is said
  ui.escapeChecks = 0;
  model.ReadAll();
  EXPECT_EQ(Spoken(), std::vector<std::string>{"09時30分 山田 ヤマダ  00000012  初診"});

  // Opened for the first time with AllGuide on, the view reads the day.
  host.allGuide = true;
  ui.escapeAfter = -1;
  Day({a});
  model.Refresh(true);
  // With AllGuide on, the rows follow the date where the cursor row is otherwise said.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"2026年 3月 2日", "09時30分 山田 ヤマダ  00000012  初診"}));
}

TEST_F(DayViewModelTest, DeleteAsksByReadingAndRemovesOnlyThatRow) {
  Open({Appoint(1, 9, 0, "朝", "アサ"), Appoint(2, 10, 0, "昼")});
  model.SetCursor(1, 0);
  ui.answer = IDCANCEL;
  model.OnDeleteAppoint();
  // The question names the patient by the reading. The second row has none, so its question
  // further down gives the time alone and does not fall back on the name.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"09:00 アサさんのデータを削除します。よろしいですか？"});
  EXPECT_EQ(model.GridRows(), 4) << "cancelled";
  ui.answer = IDOK;
  model.SetCursor(2, 0);
  // Just the delete is answered: the model takes the row out itself and asks for no new list, as
  // LastRequest shows.
  Ok("APPOINT.DEL 2");
  model.OnDeleteAppoint();
  EXPECT_EQ(ui.messages.back(), "10:00 のデータを削除します。よろしいですか？");
  EXPECT_EQ(LastRequest(), "APPOINT.DEL 2");
  EXPECT_EQ(ui.removed, std::vector<int>{2});
  EXPECT_EQ(Times(), (std::vector<std::string>{"09:00", ""}));

  // Refused by the server: the row stays, the reason is shown.
  server.Add(Answer(false, 26, "APPOINT.DEL 1"));
  model.SetCursor(1, 0);
  model.OnDeleteAppoint();
  EXPECT_EQ(ui.messages.back(), ZezidiruErrorText(26));
  EXPECT_EQ(Times(), (std::vector<std::string>{"09:00", ""}));
}

// The dialog opens three times: empty, then twice with the typed text after a failed send. Each
// failure brings one message, hence two, and the third opening returns false, which ends the
// retries.
TEST_F(DayViewModelTest, WhatWasTypedComesBackWhenTheServerStopsUntilTheUserGivesItUp) {
  Open({});
  std::vector<CAppointData> opened;
  host.edit = [&opened](int, int, const OleDateTime& date, CAppointData& record) {
    opened.push_back(record);
    // The record is stored first, so the size already counts this opening. Without a false here
    // the model would go on reopening the dialog.
    if (opened.size() == 3) return false;  // the user gives it up
    if (opened.size() == 1) {
      record.sName = "新井";
      record.sBikou = "初めて";
      record.sTime = "11:00";
      record.date = OleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 11, 0, 0);
    }
    return true;
  };
  server.Add({std::string(), 0, 0, true});  // the server goes away
  model.OnNewAppoint();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[1].sName, "新井") << "typed text shown again";
  EXPECT_EQ(opened[1].sBikou, "初めて");
  EXPECT_EQ(opened[2].sTime, "11:00");
  ASSERT_EQ(ui.messages.size(), 2u) << "told each time";
  EXPECT_FALSE(ui.messages[0].empty());
  EXPECT_EQ(model.GridRows(), 2) << "nothing was stored";
}

TEST_F(DayViewModelTest, MovingToAnotherDayLoadsItAndAFailedLoadKeepsTheDayShown) {
  Open({Appoint(1, 9, 0, "朝")});
  const std::size_t frames = server.frames().size();
  model.MoveToDate(OleDateTime(2026, 3, 2, 0, 0, 0));
  // An unchanged frame count proves that no request went out.
  EXPECT_EQ(server.frames().size(), frames) << "the same day: nothing asked";

  server.Add(Answer(true, 0, "APPOINT.GETDAYALL 1970/01/01", ListBody({})));
  model.MoveToDate(OleDateTime(1970, 1, 1, 0, 0, 0));
  EXPECT_EQ(LastRequest(), "APPOINT.GETDAYALL 1970/01/01");
  EXPECT_EQ(model.Caption(), "1970年 1月 1日 (木)");
  EXPECT_EQ(model.GridRows(), 2);
  EXPECT_TRUE(Spoken().empty()) << "moving says nothing";

  server.Add(Answer(false, 5, "APPOINT.GETDAYALL 2079/12/31"));
  model.MoveToDate(OleDateTime(2079, 12, 31, 0, 0, 0));
  // A refused load must put the selected date back. Otherwise the grid would show 1970 while new
  // appointments were stored in 2079.
  EXPECT_EQ(host.selected, OleDateTime(1970, 1, 1, 0, 0, 0)) << "new appointments go to the day shown";
  EXPECT_EQ(model.Caption(), "1970年 1月 1日 (木)");
  EXPECT_EQ(ui.messages, std::vector<std::string>{ZezidiruErrorText(5)});

  // The month: the dialog's date becomes the selected one, the day before the previous one.
  host.askDate = [](int, OleDateTime& date) {
    date = OleDateTime(2079, 12, 1, 0, 0, 0);
    return true;
  };
  // No answer is queued for this step: choosing a month sets the dates and hands over to the month
  // view.
  EXPECT_TRUE(model.OnCommand(CDayViewModel::ID_MOVE_MONTH));
  EXPECT_EQ(host.askedModes, std::vector<int>{CDayViewModel::kMonthMode});
  EXPECT_EQ(host.previous, OleDateTime(1970, 1, 1, 0, 0, 0));
  EXPECT_EQ(host.selected, OleDateTime(2079, 12, 1, 0, 0, 0));
  EXPECT_EQ(host.monthViews, 1);
}

}  // namespace
