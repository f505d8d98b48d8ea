/*
 * Keeps one day's appointments as rows of text, carries out the day view's keys and commands
 * against the host, and reports the results to the screen and the voice reader. A load replaces
 * m_appointments; Fill then derives the rows and the caption from it, whereas one added, changed
 * or deleted appointment edits its own row without a rebuild. Grid row n is m_rows[n - 1], and
 * RowData tells appointments from the header and the empty last row. For a single-row edit the
 * order is m_rows, the matching call on m_ui, SetCursor, then CursorMoved, so the screen has the
 * row before the cursor lands on it.
 */
#include "DayViewModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "AppContext.h"
#include "AppointRequest.h"
#include "DayViewHost.h"
#include "MessageBoxService.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "ZezidiruFormat.h"
#include "ZvDate.h"

namespace {

// Fetched at each use and tested by the callers: without a reader, speech is skipped and the rest
// goes on.
CVoiceReader* Voice() { return AppContext().VoiceReader(); }

// A message: spoken whole; interrupting what is said, or queued behind it.
void Say(const std::string& text, bool interrupt, bool wait) {
  if (CVoiceReader* voice = Voice()) voice->ReadText(text, interrupt ? 1 : 0, wait ? 1 : 0);
}

// Where the cursor lands: a screen reader that reads the focus says it itself.
void SayFocus(const std::string& text) {
  if (CVoiceReader* voice = Voice()) voice->ReadFocus(text, 1, 0);
}

// 42 becomes "00000042"; 0 means no number and gives an empty cell, which RowSpeech passes over
// and LinkToChart does not send.
std::string PersonIdText(int id) { return id != 0 ? FormatStdString("%08d", id) : std::string(); }

}  // namespace

CDayViewModel::CDayViewModel(IDayViewHost& host, IDayViewUi& ui) : m_host(host), m_ui(ui) {}

std::string CDayViewModel::DateText() const { return CZvDate(m_host.SelectedDate()).FormatJapanese(0); }

// --- the grid ---------------------------------------------------------------------

std::string CDayViewModel::Text(int row, int col) const {
  // The column is checked before the header is looked up, as both lookups index by it. With three
  // appointments, rows 1 to 3 have cells; row 4, the empty row, and anything beyond give empty
  // text.
  if (col < 0 || col >= kCols) return std::string();
  if (row == 0) return kHeaders[col];
  if (row < 1 || row > static_cast<int>(m_rows.size())) return std::string();
  return m_rows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(col)];
}

// The header, the empty row and rows out of range all give kNoAppointment, so IsAppointmentRow
// needs no range check of its own.
long CDayViewModel::RowData(int row) const {
  if (row < 1 || row > static_cast<int>(m_rows.size())) return kNoAppointment;
  return m_rows[static_cast<std::size_t>(row - 1)].id;
}

CDayViewModel::Row CDayViewModel::MakeRow(const CAppointData& a) {
  Row row;
  // The order must match the Column enum, because Text and RecordOfRow pick cells by those values.
  row.cells = {a.sTime, a.sName, a.sYomi, a.sCategory, PersonIdText(a.nPersonID), a.sTelephone, a.sBikou};
  row.id = a.nID;
  return row;
}

void CDayViewModel::SetCursor(int row, int col) {
  // The limit comes from m_rows, so rows must be up to date before this is called. With three
  // appointments a request for row 9 gives 4, the empty row; on a day without any, row 1 is the
  // empty row, so the limit does not fall below 1.
  m_cursorRow = std::max(1, std::min(row, GridRows() - 1));
  m_cursorCol = std::max(0, std::min(col, kCols - 1));
}

void CDayViewModel::Fill() {
  m_rows.clear();
  // Nothing is sorted here: rows keep the order in which the appointments were delivered, and
  // AddData and PlaceRow count on that being time order.
  for (const CAppointData& a : m_appointments) m_rows.push_back(MakeRow(a));
  const CZvDate day(m_host.SelectedDate());
  m_caption = FormatStdString("%s (%s)", day.FormatJapanese(0).c_str(), day.GetWeekdayName().c_str());
}

void CDayViewModel::Rebuild() {
  Fill();
  // Clamped after Fill, since the new day may have fewer rows, and before GridRebuilt, so the
  // screen finds a valid cursor.
  SetCursor(m_cursorRow, m_cursorCol);
  m_ui.GridRebuilt();
}

bool CDayViewModel::LoadDay(const char* who) {
  WriteTrace("[CDayView::%s] ■該当日予約取得 (%s)\n", who, m_host.SelectedDate().Format("%Y/%m/%d").c_str());
  // The request fills a local vector, so a failure leaves the appointments as they were. Success
  // replaces only m_appointments; the caller still has to bring the rows into line, by Rebuild or
  // by editing one row.
  std::vector<CAppointData> day;
  const int result = m_host.AppointRequest().GetDayData(m_host.SelectedDate(), day);
  if (result != 0) {
    ShowError(result);
    return false;
  }
  m_appointments = std::move(day);
  return true;
}

void CDayViewModel::ShowError(int result) { m_ui.Message(m_host.ErrorText(result), mb::kOk | mb::kIconWarning); }

// --- loading ------------------------------------------------------------------------

void CDayViewModel::MoveToDate(const OleDateTime& date) {
  const OleDateTime before = m_host.SelectedDate();
  // Dates count in days, so the difference times 86400 is in seconds, and less than half a second
  // is the same moment: 0.000005 days is 0.43 s and is ignored. The status is compared too, as
  // equal numbers can still differ in validity.
  if (std::fabs(date.m_dt - before.m_dt) * 86400.0 < 0.5 && date.GetStatus() == before.GetStatus()) return;
  // Has to be set before Rebuild, because Fill takes the caption from the host's date.
  m_host.SetSelectedDate(date);
  WriteTrace("[CDayView::MoveToDate] ■ 移動 該当日予約データ取得 (%s)\n", date.Format("%Y/%m/%d").c_str());
  std::vector<CAppointData> day;
  const int result = m_host.AppointRequest().GetDayData(date, day);
  if (result != 0) {
    // The grid still shows the day before: new appointments must go there.
    m_host.SetSelectedDate(before);
    ShowError(result);
    return;
  }
  m_appointments = std::move(day);
  // Only the row starts over; the column stays, unlike in Refresh.
  m_cursorRow = 1;
  Rebuild();
}

void CDayViewModel::Refresh(bool initial) {
  m_host.EnableClosedDayMenu(false);
  WriteTrace("[CDayView::Refresh] ■該当日予約データ取得 (%s)\n", m_host.SelectedDate().Format("%Y/%m/%d").c_str());
  std::vector<CAppointData> day;
  const int result = m_host.AppointRequest().GetDayData(m_host.SelectedDate(), day);
  // On failure the old rows and cursor stay, and the focus and the speech below are left out.
  if (result != 0) {
    ShowError(result);
    return;
  }
  m_appointments = std::move(day);
  m_cursorRow = 1;
  m_cursorCol = 0;
  Rebuild();
  m_ui.FocusGrid();
  m_ui.CursorMoved();
  // A reader that reads the focus says the day as the grid's name.
  if (CVoiceReader* voice = Voice(); voice && !voice->ReaderReadsFocus()) Say(DateText(), false, true);
  if (initial && m_host.AllGuide())
    OnCommand(ID_READ_ALL);
  else
    SpeakRow();
  WriteTrace("[CDayView::Refresh] Exit\n");
}

void CDayViewModel::OnUpdate(int hint) {
  // A reload returns the cursor to the first cell but, unlike Refresh, does not ask for the focus
  // or speak here.
  if (hint != kHintReload) return;  // colours are the view's own
  if (!LoadDay("OnUpdate")) return;
  m_cursorRow = 1;
  m_cursorCol = 0;
  Rebuild();
  m_ui.CursorMoved();
}

void CDayViewModel::AddData(int id, const CAppointData& appointment) {
  Row row = MakeRow(appointment);
  // The separately passed id wins over the record's own: for a new appointment it is the one Add
  // gave back.
  row.id = id;
  // Equal times are passed over: a new 10:00 among 09:00, 10:00, 10:00 and 11:00 goes to row 4.
  // Times are compared as text, so they order properly only when written with the same width.
  int at = 1;
  while (at <= static_cast<int>(m_rows.size()) && Text(at, kTime).compare(row.cells[kTime]) <= 0) ++at;
  // The grid row counts from 1, the vector from 0; after the last appointment this inserts at the
  // end, ahead of the empty row.
  m_rows.insert(m_rows.begin() + (at - 1), row);
  WriteTrace("[CDayView::AddData] row = %d nID = %d\n", at, id);
  m_ui.RowInserted(at);
  SetCursor(at, m_cursorCol);
  m_ui.CursorMoved();
}

// --- commands -------------------------------------------------------------------------

bool CDayViewModel::IsViewCommand(unsigned command) {
  switch (command) {
    case ID_NEW_APPOINT:
    case ID_UPDATE_APPOINT:
    case ID_DELETE_APPOINT:
    case ID_READ_ALL:
    case ID_MOVE_TODAY:
    case ID_MOVE_DAY:
    case ID_MOVE_MONTH: return true;
    default: return false;
  }
}

// OnCommand does not consult this; changing and deleting check the cursor row again themselves.
bool CDayViewModel::IsEnabled(unsigned command) {
  switch (command) {
    case ID_NEW_APPOINT:
    case ID_MOVE_TODAY:
    case ID_MOVE_DAY:
    case ID_MOVE_MONTH: return m_host.IsConnected();
    case ID_UPDATE_APPOINT:
    case ID_DELETE_APPOINT:
    case ID_READ_ALL: return m_host.IsConnected() && IsAppointmentRow(m_cursorRow);
    default: return false;
  }
}

bool CDayViewModel::OnCommand(unsigned command) {
  switch (command) {
    case ID_NEW_APPOINT: OnNewAppoint(); return true;
    case ID_UPDATE_APPOINT: OnUpdateAppoint(); return true;
    case ID_DELETE_APPOINT: OnDeleteAppoint(); return true;
    case ID_READ_ALL: ReadAll(); return true;
    case ID_MOVE_TODAY: MoveToDate(GetToday()); return true;
    case ID_MOVE_DAY: {
      OleDateTime date = m_host.SelectedDate();
      if (m_host.AskDate(kDayMode, date)) MoveToDate(date);
      return true;
    }
    case ID_MOVE_MONTH: {
      OleDateTime date = m_host.SelectedDate();
      if (!m_host.AskDate(kMonthMode, date)) return true;
      // Saved before the selected date is overwritten. No day is loaded here: the rows stay until
      // the next load.
      m_host.SetPreviousDate(m_host.SelectedDate());
      m_host.SetSelectedDate(date);
      m_host.PostMonthView();
      return true;
    }
    default: return false;
  }
}

void CDayViewModel::OnNewAppoint() {
  CAppointData record;
  int id = 0;
  // A send that fails brings what was typed back in the dialog, until the
  // user sends it or gives it up.
  for (;;) {
    if (!m_host.EditAppointment(kRegister, kTime, m_host.SelectedDate(), record)) return;
    WriteTrace("[CDayView::OnNewAppoint] ■該当日予約追加 (%s)\n", m_host.SelectedDate().Format("%Y/%m/%d").c_str());
    const int result = m_host.AppointRequest().Add(record, id);
    if (result == 0) break;
    ShowError(result);
  }
  // Renews m_appointments only; the rows stay, and AddData inserts the new one among them.
  if (!LoadDay("OnNewAppoint")) return;
  AddData(id, record);
}

// Built from the cells, not from m_appointments, so the dialog starts with what the grid shows.
// The person number is read back from its zero-filled text.
CAppointData CDayViewModel::RecordOfRow(int row) const {
  CAppointData record;
  record.nID = static_cast<std::int32_t>(RowData(row));
  record.sTime = Text(row, kTime);
  record.sName = Text(row, kName);
  record.sYomi = Text(row, kYomi);
  record.sCategory = Text(row, kCategory);
  record.nPersonID = LeadingInt(Text(row, kPersonId));
  record.sTelephone = Text(row, kTelephone);
  record.sBikou = Text(row, kMemo);
  return record;
}

void CDayViewModel::OnUpdateAppoint() {
  const int row = m_cursorRow;
  if (!IsAppointmentRow(row)) return;
  CAppointData record = RecordOfRow(row);
  // Kept apart because the dialog can rewrite the record; the request and the changed row both use
  // this id.
  const int id = record.nID;
  for (;;) {
    if (!m_host.EditAppointment(kChange, m_cursorCol, m_host.SelectedDate(), record)) return;
    WriteTrace("[CDayView::OnUpdateAppoint] ■該当日予約更新 (%s)\n", m_host.SelectedDate().Format("%Y/%m/%d").c_str());
    const int result = m_host.AppointRequest().Update(id, record);
    if (result == 0) break;
    ShowError(result);
  }
  if (!LoadDay("OnUpdateAppoint")) return;
  Row changed = MakeRow(record);
  changed.id = id;
  m_rows[static_cast<std::size_t>(row - 1)] = changed;
  m_ui.RowChanged(row);
  // PlaceRow returns where the row ended up, so the cursor follows the appointment to its new
  // time.
  SetCursor(PlaceRow(row), m_cursorCol);
  m_ui.CursorMoved();
}

void CDayViewModel::SwapRows(int a, int b) {
  // Cells and id move together, so RowData stays right for both rows.
  std::swap(m_rows[static_cast<std::size_t>(a - 1)], m_rows[static_cast<std::size_t>(b - 1)]);
  m_ui.RowChanged(a);
  m_ui.RowChanged(b);
}

// Expects the other rows to be in order already, so one loop at most moves the row. If row 1 of
// 09:00, 10:00, 11:00 becomes 10:30, it swaps with 10:00, stops at 11:00 and returns 2. Equal
// times do not swap: a row moving down stops before them, one moving up stops after them.
int CDayViewModel::PlaceRow(int row) {
  while (row > 1 && Text(row - 1, kTime).compare(Text(row, kTime)) > 0) {
    SwapRows(row - 1, row);
    --row;
  }
  // The bound is the last appointment, so the row cannot pass the empty row.
  while (row < static_cast<int>(m_rows.size()) && Text(row + 1, kTime).compare(Text(row, kTime)) < 0) {
    SwapRows(row, row + 1);
    ++row;
  }
  return row;
}

void CDayViewModel::OnDeleteAppoint() {
  const int row = m_cursorRow;
  if (!IsAppointmentRow(row)) return;
  const std::string time = Text(row, kTime);
  const std::string yomi = Text(row, kYomi);
  const std::string question =
      yomi.empty() ? FormatStdString("%s のデータを削除します。よろしいですか？", time.c_str())
                   : FormatStdString("%s %sさんのデータを削除します。よろしいですか？", time.c_str(), yomi.c_str());
  // Any answer but OK leaves the appointment alone.
  if (m_ui.Message(question, mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  const long id = RowData(row);
  WriteTrace("[CDayView::OnDeleteAppoint] ■該当日予約削除 (nID = %ld)\n", id);
  const int result = m_host.AppointRequest().Delete(static_cast<int>(id));
  if (result != 0) {
    ShowError(result);
    return;
  }
  m_rows.erase(m_rows.begin() + (row - 1));
  // Removed by id rather than by position, since the vector and the rows need not be in the same
  // order. This keeps both in step without another load.
  std::erase_if(m_appointments, [id](const CAppointData& a) { return a.nID == id; });
  m_ui.RowRemoved(row);
  // The same row number now holds the next appointment. After deleting row 3 of 3 it is the empty
  // row.
  SetCursor(row, m_cursorCol);
  m_ui.CursorMoved();
}

// --- speech ---------------------------------------------------------------------------

std::string CDayViewModel::CellSpeech(int row, int col) const {
  const std::string cell = Text(row, col);
  // An empty cell is still named by its header, so the listener knows which column the cursor is
  // in.
  return cell.empty() ? Text(0, col) : Text(0, col) + " " + cell;
}

std::string CDayViewModel::RowSpeech(int row) const {
  if (!IsAppointmentRow(row)) return kEmptyRow;
  std::string text;
  for (int col = 0; col < kCols; ++col) {
    // Escape is tested before each cell; the part gathered so far is returned and SpeakRow still
    // says it.
    if (m_ui.EscapeHeld()) break;
    const std::string cell = Text(row, col);
    if (cell.empty()) continue;
    // The space goes in only between spoken cells, so skipped empty ones leave no gap.
    if (!text.empty()) text += " ";
    text += Text(0, col) + " " + (col == kTime ? FormatHourMinute(cell) : cell);
  }
  return text;
}

std::string CDayViewModel::ReadingOfRow(int row) const {
  std::string text;
  for (int col = 0; col < kCols; ++col) {
    if (m_ui.EscapeHeld()) break;
    // No headers here, and empty cells keep their separator: a row with only a time and a name
    // ends in five spaces.
    if (col > 0) text += " ";
    const std::string cell = Text(row, col);
    text += col == kTime ? FormatHourMinute(cell) : cell;
  }
  return text;
}

void CDayViewModel::SpeakCell() { SayFocus(CellSpeech(m_cursorRow, m_cursorCol)); }

void CDayViewModel::SpeakRow() { SayFocus(RowSpeech(m_cursorRow)); }

void CDayViewModel::ReadAll() {
  for (int row = 1; IsAppointmentRow(row); ++row) {
    if (m_ui.EscapeHeld()) return;
    const std::string text = ReadingOfRow(row);
    // Tested again because Escape may have cut ReadingOfRow short; the partial row is then dropped
    // instead of queued.
    if (m_ui.EscapeHeld()) return;
    Say(text, false, true);
  }
}

void CDayViewModel::OnActivate() { Say(kViewName, true, true); }

void CDayViewModel::OnFocusBack() { SayFocus(kViewName); }

// --- keys -----------------------------------------------------------------------------

bool CDayViewModel::OnEnter() {
  // The empty last row is within range on purpose: Enter there starts a new appointment.
  if (m_cursorRow < 1 || m_cursorRow >= GridRows()) return false;
  if (IsAppointmentRow(m_cursorRow))
    OnUpdateAppoint();
  else
    OnNewAppoint();
  return true;
}

bool CDayViewModel::OnCtrlEnter() {
  if (!IsAppointmentRow(m_cursorRow)) return false;
  LinkToChart();
  return true;
}

void CDayViewModel::OnEscape() {
  // Silences what the reader already has; EscapeHeld only keeps further text from being made.
  if (CVoiceReader* voice = Voice()) voice->StopRead();
  WriteTrace("[CDayView::PreTranslateMessage] VK_ESCAPE ...\n");
  m_host.PostMonthView();
}

void CDayViewModel::LinkToChart() {
  const int row = m_cursorRow;
  if (!IsAppointmentRow(row)) return;
  // The name is the search key unless the cursor is on the reading, the person number or the
  // telephone number; the time, category and memo columns use it too.
  std::string key = "名前";
  std::string value = Text(row, kName);
  switch (m_cursorCol) {
    case kYomi:
      key = "フリガナ";
      value = Text(row, kYomi);
      break;
    case kPersonId:
      key = "ID";
      value = Text(row, kPersonId).empty() ? std::string() : FormatStdString("%08d", LeadingInt(Text(row, kPersonId)));
      break;
    case kTelephone:
      key = "電話番号";
      value = Text(row, kTelephone);
      break;
    default: break;
  }
  // With nothing to search by, it ends before anything is said or started.
  if (value.empty()) return;
  Say(kLinking, true, true);
  std::string program;
  if (!m_host.StartChartProgram(program)) {
    m_ui.Message(FormatStdString("%sが見つかりません。\n%s", kChartName, program.c_str()), mb::kOk | mb::kIconWarning);
    return;
  }
  // The wait comes before the link text whether the chart client was just started or already
  // running, as StartChartProgram returns true for both.
  m_ui.Pause(kLinkDelayMs);
  // On the person number 42 the text begins "PSEL,ID=00000042,日付=", followed by the selected date
  // as DateText writes it.
  if (!m_host.SendChartLink("PSEL," + key + "=" + value + ",日付=" + DateText()))
    m_ui.Message(kLinkFailed, mb::kOk | mb::kIconWarning);
}
