/*
 * Builds a month of cells from the host's selected date and the data source, then keeps cells and
 * selection in step as the user moves or stores closed-day rules. Key, wheel and click moves end
 * in the host's selected date, and the month is fetched again only when that date leaves the month
 * shown. Holidays have to be in place before closed-day rules, because one kind of rule is applied
 * to the holiday list. The owner learns of changes through optional callbacks, while load errors
 * go to the host as messages. Server failures leave a usable grid rather than an empty one.
 */
#include "CalendarModel.h"

#include <cmath>
#include <exception>

#include "AppointRequest.h"
#include "CalendarData.h"
#include "CalendarHost.h"
#include "StringFormat.h"
#include "Trace.h"
#include "ZezidiruFormat.h"

namespace {
// Day numbers of closed days count whole days from 1899-12-30; a client
// that kept them in 16 bits stored 65536 less for the days after
// 2079-06-05, which the server still lists.
constexpr int kSixteenBitDays = 65536;

// The small addition keeps a value that rounding left just under a whole number from dropping to
// the day before; a time of day is still cut off, so 45000.75 gives 45000.
int DayNumber(const OleDateTime& date) { return static_cast<int>(std::floor(date.m_dt + 1e-9)); }

OleDateTime DateOnly(int year, int month, int day) { return OleDateTime(year, month, day, 0, 0, 0); }
}  // namespace

CCalendarModel::CCalendarModel(ICalendarData& data, ICalendarHost& host)
    : m_data(data), m_host(host), m_cells(kCells) {}

// --- cells ---------------------------------------------------------------------

bool CCalendarModel::IsValidCell(int column, int row) const {
  // The range tests must come before Cell(), which indexes the vector unchecked. Row 0 is refused
  // because it belongs to the weekday names, although the vector has cells for it.
  return row >= 1 && row <= 6 && column >= 0 && column < kColumns && Cell(column, row).day != 0;
}

// Inverse of CellOfDay, but without limits: cells before the 1st give zero or less and cells after
// the last day give numbers past the month's end, so check IsValidCell first.
int CCalendarModel::DayOfCell(int column, int row) const { return column + 7 * row - m_nFirstWeekday - 5; }

// Leaves column and row untouched when it returns false. It relies on m_nFirstWeekday and m_nDays,
// which ClearMonth sets.
bool CCalendarModel::CellOfDay(int day, int& column, int& row) const {
  if (day < 1 || day > m_nDays) return false;
  // Zero-based position counted from the first Sunday column. In a month starting on Wednesday
  // (4), day 15 gives 17, so column 3 and row 3; DayOfCell turns that back as 3 + 21 - 4 - 5 = 15.
  const int i = day + m_nFirstWeekday - 2;
  column = i % kColumns;
  row = i / kColumns + 1;
  return true;
}

OleDateTime CCalendarModel::DateOfCell(int column, int row) const {
  return IsValidCell(column, row) ? DateOnly(m_nYear, m_nMonth, Cell(column, row).day) : OleDateTime::Null();
}

// Returns null for an invalid date or one outside the shown month, which lets callers pass whole
// lists of dates and skip the misses. The pointer refers into m_cells, so don't keep it across a
// rebuild of the month.
CalendarCell* CCalendarModel::CellOfDate(const OleDateTime& date) {
  int column = 0, row = 0;
  if (!date.IsValid() || date.GetYear() != m_nYear || date.GetMonth() != m_nMonth ||
      !CellOfDay(date.GetDay(), column, row))
    return nullptr;
  return &m_cells[static_cast<std::size_t>(row * kColumns + column)];
}

std::string CCalendarModel::Title() const { return FormatStdString("%d 年 %d 月", m_nYear, m_nMonth); }

std::string CCalendarModel::CellDescription(int column, int row) const {
  if (!IsValidCell(column, row)) return std::string();
  const CalendarCell& cell = Cell(column, row);
  // Read as the day is spoken when reached: the year only for a month other
  // than the program's previous date's, or a move within the month would
  // repeat it every time.
  const OleDateTime date = DateOfCell(column, row);
  const OleDateTime& previous = m_host.PreviousDate();
  // Both year and month are compared, so the same month of another year also counts as a different
  // one and has its year spoken.
  const bool otherMonth = date.GetYear() != previous.GetYear() || date.GetMonth() != previous.GetMonth();
  std::string text = FormatDateJapanese(date, otherMonth ? 0 : 1);
  if (!cell.holiday.empty()) text += " " + cell.holiday;
  if (!cell.kyusin.empty()) text += " " + cell.kyusin;
  return text + CAppointRequest::AppointTimeText(cell.appoints);
}

void CCalendarModel::Changed(int column, int row) {
  if (onCellChanged) onCellChanged(column, row);
}

// --- building a month --------------------------------------------------------------

void CCalendarModel::ClearMonth(int year, int month) {
  // Year, month, first weekday and day count must all be set before the loop, since CellOfDay
  // works from them.
  m_nYear = year;
  m_nMonth = month;
  m_cells.assign(kCells, CalendarCell());
  m_nFirstWeekday = DateOnly(year, month, 1).GetDayOfWeek();
  m_nDays = OleDateTime::DaysInMonth(year, month);
  int lastRow = 1;
  for (int d = 1; d <= m_nDays; ++d) {
    int column = 0, row = 0;
    CellOfDay(d, column, row);
    CalendarCell& cell = m_cells[static_cast<std::size_t>(row * kColumns + column)];
    cell.day = d;
    cell.dayText = std::to_string(d);
    lastRow = row;
  }
  // The row of the last day is the number of rows in use: a 28-day February starting on Sunday
  // ends in row 4, a 31-day month starting on Saturday in row 6.
  m_nWeekRows = lastRow;
}

void CCalendarModel::PlaceHolidays() {
  for (const auto& [date, holiday] : m_holidays)
    if (CalendarCell* cell = CellOfDate(date)) cell->holiday = holiday.sName;
}

// Starts from blank texts, so it can be run again on a month already built. A later rule
// overwrites an earlier one on the same day, which makes the order of the list matter.
void CCalendarModel::ApplyKyusin(const std::vector<CKyusinData>& rules) {
  for (CalendarCell& cell : m_cells) cell.kyusin.clear();
  // Recurring rules first, in the order received, then the single dates,
  // which so win over them.
  for (const CKyusinData& rule : rules) {
    const std::string text = GetKyusinKindText(rule.nKind);
    switch (rule.nPattern) {
      case CKyusinData::kPatternWeekday: {
        // The rule counts weekdays from 1 for Sunday, columns from 0. A value outside 1 to 7 gives
        // a column that IsValidCell refuses, so the rule has no effect.
        const int column = rule.nValue2 - 1;
        for (int row = 1; row <= 6; ++row) {
          if (!IsValidCell(column, row)) continue;
          CalendarCell& cell = m_cells[static_cast<std::size_t>(row * kColumns + column)];
          // An nValue1 of 0 means every week; otherwise it is the day's occurrence in the month,
          // not its grid row. Day 15 gives 14 / 7 + 1 = 3, the third such weekday, whichever row
          // it stands in.
          if (rule.nValue1 == 0 || (cell.day - 1) / 7 + 1 == rule.nValue1) cell.kyusin = text;
        }
        break;
      }
      case CKyusinData::kPatternHoliday:
        for (const auto& entry : m_holidays)
          if (CalendarCell* cell = CellOfDate(entry.first)) cell->kyusin = text;
        break;
      case CKyusinData::kPatternMonthDay: {
        int column = 0, row = 0;
        if (CellOfDay(rule.nValue1, column, row)) m_cells[static_cast<std::size_t>(row * kColumns + column)].kyusin = text;
        break;
      }
      default: break;
    }
  }
  for (const CKyusinData& rule : rules) {
    if (rule.nPattern != CKyusinData::kPatternDate) continue;
    // Tries the number as stored and as it would be without the 16-bit loss. The two dates lie
    // about 179 years apart, so at most one of them can fall in the shown month.
    for (const int number : {rule.nValue1, rule.nValue1 + kSixteenBitDays})
      if (CalendarCell* cell = CellOfDate(OleDateTime(static_cast<double>(number))))
        cell->kyusin = GetKyusinKindText(rule.nKind);
  }
}

// Replaces the list and rebuilds the joined start times with it; change appointments through here
// so that the two stay in agreement.
void CCalendarModel::SetAppoints(CalendarCell& cell, std::vector<CAppointData> list) {
  cell.appoints = std::move(list);
  cell.appoint.clear();
  for (const CAppointData& a : cell.appoints) cell.appoint += (cell.appoint.empty() ? "" : " ") + a.sTime;
}

void CCalendarModel::BuildMonth(int year, int month, const HolidayMap& holidays,
                                const std::vector<CKyusinData>& rules, const std::vector<CAppointData>& appoints) {
  ClearMonth(year, month);
  m_holidays = holidays;
  PlaceHolidays();
  ApplyKyusin(rules);
  for (const CAppointData& a : appoints) {
    CalendarCell* cell = CellOfDate(a.date);
    if (!cell) continue;
    // Works on a copy with the new appointment added, because SetAppoints takes a complete list.
    // Appointments keep the order in which they were received.
    std::vector<CAppointData> list = cell->appoints;
    list.push_back(a);
    SetAppoints(*cell, std::move(list));
  }
}

void CCalendarModel::SetMonthData() {
  const OleDateTime selected = m_host.SelectedDate();
  const int y = selected.GetYear();
  const int m = selected.GetMonth();
  try {
    WriteTrace("[CCalendarCtrl::SetMonthData] ■月データ設定 (%d/%d)\n", y, m);
    // The bare month is laid out before anything is fetched, so if a later step throws, the grid
    // already has the right days and title.
    ClearMonth(y, m);
    m_holidays.clear();
    WriteTrace("[CCalendarCtrl::SetMonthData] ■祝日マップ取得 (%d)\n", y);
    HolidayMap holidays;
    // A holiday failure is only traced: the month is shown without holiday names and the user gets
    // no message. A failure of the closed-day rules, by contrast, skips the appointments and is
    // reported below.
    if (m_data.LoadHolidays(y, holidays) != 0) {
      WriteTrace("[CCalendarCtrl::SetMonthData] 祝日マップ取得失敗 年 = %d\n", y);
      holidays.clear();
    }
    WriteTrace("[CCalendarCtrl::SetMonthData] ○祝日マップ件数 = %d\n", static_cast<int>(holidays.size()));
    std::vector<CKyusinData> rules;
    std::vector<CAppointData> appoints;
    WriteTrace("[CCalendarCtrl::SetMonthData] ■当該月休診日取得 (%d/%d)\n", y, m);
    int code = m_data.LoadKyusin(y, m, rules);
    if (code == 0) {
      WriteTrace("[CCalendarCtrl::SetMonthData] ○当該月休診日件数= %d\n", static_cast<int>(rules.size()));
      WriteTrace("[CCalendarCtrl::SetMonthData] ■該当月予約取得 (%d/%d)\n", y, m);
      code = m_data.LoadMonthAppoints(y, m, appoints);
      if (code == 0) WriteTrace("[CCalendarCtrl::SetMonthData] ○該当月予約数 = %d\n", static_cast<int>(appoints.size()));
    }
    // What came before a failure stays on screen.
    BuildMonth(y, m, holidays, rules, appoints);
    // The selection is placed and the owner told before any error is shown, so the new month is in
    // place when the message appears.
    SelectDate(selected);
    if (onMonthChanged) onMonthChanged();
    if (code != 0) m_host.ShowError(m_host.ErrorText(code));
  } catch (const std::exception& e) {
    WriteTrace("[CCalendarCtrl::SetMonthData] %s\n", e.what());
    if (onMonthChanged) onMonthChanged();
    m_host.ShowError(FormatStdString(kBuildError, y, m));
  }
}

void CCalendarModel::Initialize(const OleDateTime& date) {
  WriteTrace("[CCalendarCtrl::Initialize] Enter date = %s\n", date.Format("%Y/%m/%d").c_str());
  m_host.SelectedDate() = date;
  SetMonthData();
  WriteTrace("[CCalendarCtrl::Initialize] Exit\n");
}

void CCalendarModel::LoadColors() {
  if (onColoursChanged) onColoursChanged();
}

void CCalendarModel::SetCellData(const OleDateTime& date) {
  WriteTrace("[CCalendarCtrl::SetCellData] ■該当日予約取得 (%s)\n", date.Format("%Y/%m/%d").c_str());
  // The cell is looked up first, so a date outside the shown month costs no request. If the
  // request fails, the cell keeps the appointments it had.
  CalendarCell* cell = CellOfDate(date);
  if (!cell) return;
  std::vector<CAppointData> list;
  const int code = m_data.LoadDayAppoints(date, list);
  if (code != 0) {
    m_host.ShowError(m_host.ErrorText(code));
    return;
  }
  SetAppoints(*cell, std::move(list));
  int column = 0, row = 0;
  CellOfDay(date.GetDay(), column, row);
  Changed(column, row);
}

// --- closed days ----------------------------------------------------------------

bool CCalendarModel::ReloadKyusin() {
  std::vector<CKyusinData> rules;
  // Asks for the month on display, not the selected date's. On failure the old closed-day texts
  // stay, as ApplyKyusin has not yet cleared them.
  const int code = m_data.LoadKyusin(m_nYear, m_nMonth, rules);
  if (code != 0) {
    m_host.ShowError(m_host.ErrorText(code));
    return false;
  }
  ApplyKyusin(rules);
  if (onMonthChanged) onMonthChanged();
  return true;
}

// Turns the command's group into a rule pattern whose values must match how ApplyKyusin reads
// them. False means an invalid date, an unknown group or a failed request; that can be the reload,
// in which case the rule itself has already been stored.
bool CCalendarModel::SetKyusinDay(int group, const OleDateTime& date, int kind) {
  if (!date.IsValid()) return false;
  CKyusinData rule;
  rule.nID = 0;
  rule.nKind = kind;
  switch (group) {
    case kGroupDay:
      rule.nPattern = CKyusinData::kPatternDate;
      rule.nValue1 = DayNumber(date);
      break;
    case kGroupWeekly:
      rule.nPattern = CKyusinData::kPatternWeekday;
      // nValue1 is left at its initial value here; ApplyKyusin needs it to be 0 for the rule to
      // cover every week.
      rule.nValue2 = date.GetDayOfWeek();
      break;
    case kGroupNthWeekday:
      rule.nPattern = CKyusinData::kPatternWeekday;
      rule.nValue1 = WeekOfMonth(date);
      rule.nValue2 = date.GetDayOfWeek();
      break;
    case kGroupMonthly:
      rule.nPattern = CKyusinData::kPatternMonthDay;
      rule.nValue1 = date.GetDay();
      break;
    case kGroupHolidays: rule.nPattern = CKyusinData::kPatternHoliday; break;
    default: return false;
  }
  // Choosing the kind kKindNone deletes the matching rules instead of adding one.
  const int code = m_data.StoreKyusin(rule, kind == CKyusinData::kKindNone);
  if (code != 0) {
    // Nothing changes on screen; the user hears why.
    m_host.ShowError(m_host.ErrorText(code));
    return false;
  }
  // The cells show what the server now holds for the month, as a rebuild of
  // the month would: a rule removed or made 営業日 may uncover another one.
  return ReloadKyusin();
}

// --- the selection -----------------------------------------------------------------

void CCalendarModel::SelectDate(const OleDateTime& date) {
  int column = 0, row = 0;
  // A date outside the shown month leaves the selection where it was.
  if (date.GetYear() == m_nYear && date.GetMonth() == m_nMonth && CellOfDay(date.GetDay(), column, row)) {
    m_nSelColumn = column;
    m_nSelRow = row;
  }
}

void CCalendarModel::ChangeDate(const OleDateTime& date) {
  // Must be written first, because SetMonthData takes the month to load from the host's selected
  // date.
  m_host.SelectedDate() = date;
  if (date.GetYear() != m_nYear || date.GetMonth() != m_nMonth) SetMonthData();
  // Needed even after a rebuild: SetMonthData skips its own selection step when building throws.
  SelectDate(date);
  if (onSelectionChanged) onSelectionChanged();
  m_host.DateChanged();
}

void CCalendarModel::SetDate(const OleDateTime& date) {
  if (!date.IsValid()) return;
  ChangeDate(date);
}

void CCalendarModel::GoToday() {
  const OleDateTime now = OleDateTime::GetCurrentTime();
  SetDate(DateOnly(now.GetYear(), now.GetMonth(), now.GetDay()));
}

void CCalendarModel::MoveDays(int n) {
  // ChangeDate calls out to the host and the callbacks; a move that arrives from there while this
  // one is running is dropped.
  if (m_bMovingDays) return;
  m_bMovingDays = true;
  const OleDateTime target = m_host.SelectedDate() + OleDateTimeSpan(static_cast<double>(n));
  if (!target.IsValid() || target.GetYear() < kFirstYear || target.GetYear() > kLastYear)
    m_host.Beep();
  else
    ChangeDate(target);
  m_bMovingDays = false;
}

void CCalendarModel::MoveMonths(int n) {
  if (m_bMovingMonths) return;
  m_bMovingMonths = true;
  const OleDateTime selected = m_host.SelectedDate();
  int year = selected.GetYear();
  int month = selected.GetMonth() + n;
  // Carries over one year boundary only, so n has to be -1 or +1: December plus 1 becomes January
  // of the next year.
  if (month > 12) {
    month = 1;
    ++year;
  } else if (month < 1) {
    month = 12;
    --year;
  }
  if (year < kFirstYear || year > kLastYear) {
    m_host.Beep();
  } else {
    // Keeps the day where the target month has it, otherwise takes that month's last day: 31
    // January moves to 28 or 29 February. The next move starts from the shortened day, so going
    // back gives 28 or 29 January.
    const int day = std::min(selected.GetDay(), OleDateTime::DaysInMonth(year, month));
    ChangeDate(DateOnly(year, month, day));
  }
  m_bMovingMonths = false;
}

void CCalendarModel::ClickCell(int column, int row) {
  if (IsValidCell(column, row)) SetDate(DateOfCell(column, row));
}

void CCalendarModel::DoubleClickCell(int column, int row) {
  if (!IsValidCell(column, row)) return;
  // Saved before the selected date is overwritten. The clicked day is always in the shown month,
  // so no rebuild is needed, and the day view is opened without a DateChanged call.
  m_host.PreviousDate() = m_host.SelectedDate();
  m_host.SelectedDate() = DateOfCell(column, row);
  SelectDate(m_host.SelectedDate());
  if (onSelectionChanged) onSelectionChanged();
  m_host.OpenDay();
}

// --- texts -----------------------------------------------------------------------

std::string CCalendarModel::GetDateText(const OleDateTime& date, int style) {
  const CalendarCell* cell = CellOfDate(date);
  if (!cell) return std::string();
  std::string text = FormatDateJapanese(date, style);
  if (!cell->holiday.empty()) text += " " + cell->holiday;
  if (!cell->kyusin.empty()) text += " " + cell->kyusin;
  return text;
}

std::string CCalendarModel::GetAppointSummary(const OleDateTime& date) {
  CalendarCell* cell = CellOfDate(date);
  if (!cell) return std::string();
  std::vector<CAppointData> list;
  // A failed request returns a single blank and shows no message, unlike SetCellData; an empty
  // string is kept for dates outside the shown month.
  if (m_data.LoadDayAppoints(date, list) != 0) return " ";
  const std::string text = CAppointRequest::AppointTimeText(list);
  // Another client may have changed the day since the month was loaded: the
  // cell shows what was just said.
  if (text != CAppointRequest::AppointTimeText(cell->appoints)) {
    SetAppoints(*cell, std::move(list));
    int column = 0, row = 0;
    CellOfDay(date.GetDay(), column, row);
    Changed(column, row);
  }
  return " " + text;
}
