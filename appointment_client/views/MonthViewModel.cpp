/*
 * Turns the month view's menu commands and document hints into calls on the frame's host and the
 * calendar. RunCommand handles what UpdateCommand has enabled, and both sort out closed-day
 * commands with KyusinCommand first. The selected date is not kept here: each step asks the host
 * for it anew, so menu titles and spoken text follow the host's date. The one thing remembered
 * between calls is an appointment the server did not take.
 */
#include "MonthViewModel.h"

#include "AppointViewHost.h"
#include "MonthCalendar.h"
#include "StringFormat.h"
#include "Trace.h"
#include "ZezidiruDoc.h"
#include "ZezidiruFormat.h"
#include "ZezidiruIds.h"
#include "ZvDate.h"

using namespace zezidiru;

namespace {
// Closed-day command IDs come in blocks of this many, one block per group; the menu's IDs must
// keep that layout.
constexpr int kKinds = 5;
constexpr int kRegisterMode = 0;
constexpr int kDayMode = 0, kMonthMode = 1;
// Half a second as a fraction of a day, the slack for comparing dates held as floating-point days.
constexpr double kHalfSecond = 0.5 / 86400.0;
}  // namespace

// Host and calendar are kept as references and must outlive the model. The speaker is called
// without a test, so it must hold a function.
CMonthViewModel::CMonthViewModel(IAppointViewHost& host, IMonthCalendar& calendar, Speaker speak)
    : m_host(host), m_calendar(calendar), m_speak(std::move(speak)) {}

bool CMonthViewModel::KyusinCommand(unsigned id, int& group, int& kind) {
  if (id >= ID_KYUSIN_DAY_FIRST && id <= ID_KYUSIN_LAST) {
    // Offset 7 gives group 1 (7 / 5) and kind 2 (7 % 5).
    group = static_cast<int>(id - ID_KYUSIN_DAY_FIRST) / kKinds;
    kind = static_cast<int>(id - ID_KYUSIN_DAY_FIRST) % kKinds;
    return true;
  }
  // The holiday IDs lie below the day IDs and end where those begin, so their group is fixed and
  // the offset alone is the kind.
  if (id >= ID_KYUSIN_HOLIDAY_FIRST && id < ID_KYUSIN_DAY_FIRST) {
    group = 4;
    kind = static_cast<int>(id - ID_KYUSIN_HOLIDAY_FIRST);
    return true;
  }
  return false;
}

// The first title belongs to group 0, the single date that OnKyusinRange also uses. For the 3rd of
// May it reads 5月3日, and the last one 毎月3日.
std::vector<std::string> CMonthViewModel::KyusinMenuTitles(const OleDateTime& date) {
  const std::string weekday = CZvDate(date).GetWeekdayName();
  return {FormatStdString("%d月%d日(&D)", date.GetMonth(), date.GetDay()),
          FormatStdString("毎週%s曜日", weekday.c_str()),
          FormatStdString("第%d%s曜日", WeekOfMonth(date), weekday.c_str()),
          FormatStdString("毎月%d日", date.GetDay())};
}

bool CMonthViewModel::UpdateCommand(unsigned id, CommandUi& ui) {
  const bool connected = m_host.IsConnected();
  int group = 0, kind = 0;
  if (KyusinCommand(id, group, kind)) {
    // Nothing can be stored without the server.
    ui.enabled = connected;
    return true;
  }
  switch (id) {
    case ID_KYUSIN_RANGE: ui.enabled = connected && m_calendar.IsSelectedCellValid(); return true;
    case ID_NEW_APPOINT:
    case ID_TODAY:
    case ID_GO_DAY:
    case ID_GO_MONTH: ui.enabled = connected; return true;
    case ID_READ_DAY:
      ui.enabled = m_calendar.IsSelectedCellValid();
      ui.text = FormatMonthDay(m_host.SelectedDate()) + "の全予約(&A)";
      return true;
    default: return false;
  }
}

void CMonthViewModel::RunCommand(unsigned id) {
  int group = 0, kind = 0;
  if (KyusinCommand(id, group, kind)) {
    m_calendar.SetKyusinDay(group, m_host.SelectedDate(), kind);
    return;
  }
  switch (id) {
    case ID_KYUSIN_RANGE: OnKyusinRange(); break;
    case ID_NEW_APPOINT: OnNewAppoint(); break;
    case ID_READ_DAY: m_speak(DayText(1), kQueuedSpeech); break;
    case ID_TODAY: m_calendar.GoToday(); break;
    case ID_GO_DAY:
    case ID_GO_MONTH: {
      OleDateTime date = m_host.SelectedDate();
      // The dialog works on a copy of the selected date, so cancelling it leaves the calendar
      // where it was.
      if (m_host.RunMoveDateDialog(id == ID_GO_DAY ? kDayMode : kMonthMode, date)) m_calendar.SetDate(date);
      break;
    }
    default: break;
  }
}

void CMonthViewModel::OnRefresh(bool initial) {
  WriteTrace("[CZezidiruView::OnRefresh] ★★★ Refresh bInitial = %d\n", initial ? 1 : 0);
  m_calendar.Initialize(m_host.SelectedDate());
  m_host.EnableKyusinMenu(true);
  m_host.SetKyusinMenuTitles(KyusinMenuTitles(m_host.SelectedDate()));
  m_calendar.SetDate(m_host.SelectedDate());
}

void CMonthViewModel::OnUpdate(int hint) {
  switch (hint) {
    case kHintColours: m_calendar.LoadColors(); break;
    case kHintDateChanged:
      m_host.SetKyusinMenuTitles(KyusinMenuTitles(m_host.SelectedDate()));
      m_speak(DayText(DayTextStyle()), kFocusSpeech);
      break;
    case kHintReload: m_calendar.SetMonthData(); break;
    default: break;
  }
}

int CMonthViewModel::DayTextStyle() const {
  // Moving from 31 May to 1 June gives 0, so the year is spoken again; from 1 to 2 June gives 1.
  return IsDifferentMonth(m_host.SelectedDate(), m_host.PreviousDate()) ? 0 : 1;
}

std::string CMonthViewModel::DayText(int style) {
  const OleDateTime date = m_host.SelectedDate();
  // The summary asks the server first: the cell then shows the same times.
  const std::string summary = m_calendar.GetAppointSummary(date);
  return m_calendar.GetDateText(date, style) + " " + summary;
}

void CMonthViewModel::OnNewAppoint() {
  CAppointData record = m_unsent.value_or(CAppointData());
  // Cancelling leaves an earlier unsent record in place for the next call.
  if (!m_host.RunAppointDialog(kRegisterMode, m_host.SelectedDate(), record, 0)) return;
  WriteTrace("[CZezidiruView::OnNewAppoint] ■該当日予約追加 (%s)\n", record.date.Format("%Y/%m/%d").c_str());
  CAppointRequest& request = m_host.Document().m_appointRequest;
  int id = 0;
  if (request.Add(record, id) != 0) {
    // What was typed waits for the next try.
    m_unsent = record;
    m_host.Message(m_host.ErrorText(request.GetResult()));
    return;
  }
  m_unsent.reset();
  // The cell is chosen by the record's own date, as the dialog has handed it back.
  m_calendar.SetCellData(record.date);
}

// Both ends are included: from day 45000 to 45002 the loop runs three times, and 45003 exceeds the
// end plus half a second. An end more than that slack before the start sets nothing.
void CMonthViewModel::OnKyusinRange() {
  OleDateTime start = m_host.SelectedDate();
  OleDateTime end = start;
  int kind = 0;
  if (!m_host.RunKyusinRangeDialog(start, end, kind)) return;
  // One single-date rule per day; a day the server refuses does not stop
  // the others.
  for (OleDateTime day = start; day.m_dt <= end.m_dt + kHalfSecond; day += OleDateTimeSpan(1.0))
    m_calendar.SetKyusinDay(0, day, kind);
}
