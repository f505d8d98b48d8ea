// The month grid of the appointment client without its window: the month of
// the selected date in seven columns (Sunday to Saturday) and up to six week
// rows, each day with its holiday name, closed-day text and appointment
// times; the moves of the selection by days and months; and the closed-day
// rules it stores. The calendar control draws it and feeds it keys and
// clicks; tests drive it directly.
//
// Cells are numbered as the grid shows them: column 0 (Sunday) to 6, row 1
// to 6 (row 0 is the weekday names).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AppointData.h"
#include "HolidayInfo.h"
#include "KyusinData.h"
#include "MonthCalendar.h"

class ICalendarData;
class ICalendarHost;

struct CalendarCell {
  int day = 0;  // 0: no day of the month
  std::string dayText;
  std::string holiday;
  std::string kyusin;   // the closed-day text
  std::string appoint;  // start times separated by blanks
  std::vector<CAppointData> appoints;
};

class CCalendarModel : public IMonthCalendar {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kCells = 49;
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 2079;
  // Groups of the closed-day commands.
  enum Group { kGroupDay = 0, kGroupWeekly = 1, kGroupNthWeekday = 2, kGroupMonthly = 3, kGroupHolidays = 4 };
  static constexpr const char* kBuildError = "月データ設定の処理においてエラーが発生しました。(%d, %d)";

  CCalendarModel(ICalendarData& data, ICalendarHost& host);

  // IMonthCalendar
  void Initialize(const OleDateTime& date) override;
  void LoadColors() override;
  void SetMonthData() override;
  void SetCellData(const OleDateTime& date) override;
  bool SetKyusinDay(int group, const OleDateTime& date, int kind) override;
  void SetDate(const OleDateTime& date) override;
  void GoToday() override;
  std::string GetDateText(const OleDateTime& date, int style) override;
  std::string GetAppointSummary(const OleDateTime& date) override;
  bool IsSelectedCellValid() const override { return IsValidCell(m_nSelColumn, m_nSelRow); }

  // Moves of the keys and the wheel: by days, or by one month (-1 / +1).
  // Beyond 1970-01-01 .. 2079-12-31 they only beep.
  void MoveDays(int n);
  void MoveMonths(int n);
  // Home and End: to Sunday and to Saturday of the week.
  void MoveToWeekStart() { if (m_nSelColumn > 0) MoveDays(-m_nSelColumn); }
  void MoveToWeekEnd() { if (m_nSelColumn < 6) MoveDays(6 - m_nSelColumn); }
  // A click on a cell selects its day; a double click also opens the day.
  void ClickCell(int column, int row);
  void DoubleClickCell(int column, int row);

  // The month from lists already fetched (what SetMonthData does with the
  // server's answers).
  void BuildMonth(int year, int month, const HolidayMap& holidays, const std::vector<CKyusinData>& rules,
                  const std::vector<CAppointData>& appoints);

  int Year() const { return m_nYear; }
  int Month() const { return m_nMonth; }
  // Week rows in use (4 to 6).
  int WeekRows() const { return m_nWeekRows; }
  int SelectedColumn() const { return m_nSelColumn; }
  int SelectedRow() const { return m_nSelRow; }
  bool IsValidCell(int column, int row) const;
  const CalendarCell& Cell(int column, int row) const { return m_cells[static_cast<std::size_t>(row * kColumns + column)]; }
  int DayOfCell(int column, int row) const;
  // The cell of a day of the shown month; false for a day it does not have.
  bool CellOfDay(int day, int& column, int& row) const;
  OleDateTime DateOfCell(int column, int row) const;
  // "%d 年 %d 月".
  std::string Title() const;
  // What the cell says to a screen reader: the date with its weekday (and
  // its year outside the month of the previous date), holiday, closed-day
  // text and appointment times.
  std::string CellDescription(int column, int row) const;
  const HolidayMap& Holidays() const { return m_holidays; }

  // The control follows the model through these.
  std::function<void()> onMonthChanged;
  std::function<void(int column, int row)> onCellChanged;
  std::function<void()> onSelectionChanged;
  std::function<void()> onColoursChanged;

 private:
  void ClearMonth(int year, int month);
  void PlaceHolidays();
  void ApplyKyusin(const std::vector<CKyusinData>& rules);
  void SetAppoints(CalendarCell& cell, std::vector<CAppointData> list);
  // Reloads the shown month's closed-day rules; false (told) on failure.
  bool ReloadKyusin();
  void SelectDate(const OleDateTime& date);
  // The selected date becomes date; the grid is rebuilt when the month changes.
  void ChangeDate(const OleDateTime& date);
  CalendarCell* CellOfDate(const OleDateTime& date);
  void Changed(int column, int row);

  ICalendarData& m_data;
  ICalendarHost& m_host;
  int m_nYear = 0;
  int m_nMonth = 0;
  int m_nDays = 0;
  int m_nFirstWeekday = 1;  // 1 Sunday .. 7 Saturday
  int m_nWeekRows = 0;
  int m_nSelColumn = 0;
  int m_nSelRow = 1;
  HolidayMap m_holidays;
  std::vector<CalendarCell> m_cells;
  bool m_bMovingDays = false;
  bool m_bMovingMonths = false;
};
