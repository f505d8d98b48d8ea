// Shared by the calendar and month-view tests: the calendar's data kept in
// memory, and the program as the calendar and the month view see it,
// recording what they ask of it.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppointViewHost.h"
#include "CalendarData.h"
#include "CalendarHost.h"
#include "ZezidiruDoc.h"
#include "ZezidiruErrorText.h"

namespace caltest {

// Midnight gives a date with no time part, so dates built here compare equal with == and can serve
// as keys of the holiday map.
inline OleDateTime Day(int y, int m, int d) { return OleDateTime(y, m, d, 0, 0, 0); }

// The meaning of the two values depends on the pattern. For kPatternWeekday, value1 is the week of
// the month (0 for every week) and value2 the weekday counted from Sunday as 1, so kind 0 with 2
// and 6 closes the second Friday. For kPatternDate, value1 is the whole day number.
inline CKyusinData Rule(int pattern, int kind, int value1, int value2) {
  CKyusinData rule;
  rule.nPattern = pattern;
  rule.nKind = kind;
  rule.nValue1 = value1;
  rule.nValue2 = value2;
  return rule;
}

// Date and time text come from the same moment, so they can't disagree: 9:00 gives "09:00". The
// name stays empty, and FakeViewHost takes an empty name as a cancelled dialog, so set sName
// before using the record as typed.
inline CAppointData Appoint(const OleDateTime& at) {
  CAppointData a;
  a.date = at;
  char time[8];
  std::snprintf(time, sizeof time, "%02d:%02d", at.GetHour(), at.GetMinute());
  a.sTime = time;
  return a;
}

// A server in memory: rules are kept as stored, a delete removes the rules
// of the same pattern and values.
struct FakeData : ICalendarData {
  int LoadHolidays(int year, HolidayMap& out) override {
    out.clear();
    for (const auto& entry : holidays)
      if (entry.first.GetYear() == year) out.insert(entry);
    return 0;
  }
  // Year and month are ignored: the caller gets every rule and must work out which days each one
  // touches. The rules are handed over even when kyusinResult reports a failure.
  int LoadKyusin(int, int, std::vector<CKyusinData>& out) override {
    out = rules;
    return kyusinResult;
  }
  int LoadMonthAppoints(int year, int month, std::vector<CAppointData>& out) override {
    out.clear();
    for (const CAppointData& a : appoints)
      if (a.date.GetYear() == year && a.date.GetMonth() == month) out.push_back(a);
    return 0;
  }
  // Compares year, month and day only, so an appointment at 14:15 is found for a date given at
  // midnight.
  int LoadDayAppoints(const OleDateTime& date, std::vector<CAppointData>& out) override {
    out.clear();
    for (const CAppointData& a : appoints)
      if (a.date.GetYear() == date.GetYear() && a.date.GetMonth() == date.GetMonth() && a.date.GetDay() == date.GetDay())
        out.push_back(a);
    return dayResult;
  }
  int StoreKyusin(const CKyusinData& rule, bool remove) override {
    // Recorded before the result is checked, so a refused store also appears here, while the rules
    // stay as they were.
    stored.emplace_back(rule, remove);
    if (storeResult != 0) return storeResult;
    if (remove)
      rules.erase(std::remove_if(rules.begin(), rules.end(),
                                 [&rule](const CKyusinData& r) {
                                   // The kind is left out of the match: a delete sent with
                                   // kKindNone must still remove the rule that was stored as kind
                                   // 1.
                                   return r.nPattern == rule.nPattern && r.nValue1 == rule.nValue1 &&
                                          r.nValue2 == rule.nValue2;
                                 }),
                  rules.end());
    else
      rules.push_back(rule);
    return 0;
  }

  HolidayMap holidays;
  std::vector<CKyusinData> rules;
  std::vector<CAppointData> appoints;
  // The flag is true for a delete, false for an add.
  std::vector<std::pair<CKyusinData, bool>> stored;
  int storeResult = 0;
  int kyusinResult = 0;
  int dayResult = 0;
};

struct FakeCalendarHost : ICalendarHost {
  // The caller gets a reference and can move the date in place; tests read the result from the
  // same field.
  OleDateTime& SelectedDate() override { return selected; }
  OleDateTime& PreviousDate() override { return previous; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::string ErrorText(int code) override { return ZezidiruErrorText(code); }
  void Beep() override { ++beeps; }
  void DateChanged() override { ++dateChanges; }
  void OpenDay() override { ++dayOpens; }
  int SundayColour() override { return 0x0000FF; }
  int SaturdayColour() override { return 0xFF0000; }

  OleDateTime selected = Day(2026, 5, 20);
  OleDateTime previous = Day(2026, 5, 20);
  std::vector<std::string> errors;
  int beeps = 0;
  int dateChanges = 0;
  int dayOpens = 0;
};

// The program as the month view sees it; the dates are the calendar host's.
struct FakeViewHost : IAppointViewHost {
  // Both references are kept, so the document and the calendar host must outlive this object.
  FakeViewHost(CZezidiruDoc& doc, FakeCalendarHost& dates) : doc(doc), dates(dates) {}
  CZezidiruDoc& Document() override { return doc; }
  bool IsConnected() override { return connected; }
  OleDateTime& SelectedDate() override { return dates.selected; }
  OleDateTime& PreviousDate() override { return dates.previous; }
  int Message(const std::string& text, unsigned) override {
    // Messages join the calendar host's errors, so a test checks one list for both sources.
    dates.errors.push_back(text);
    return 1;
  }
  std::string ErrorText(int code) override { return ZezidiruErrorText(code); }
  void PostFrameCommand(unsigned id) override { commands.push_back(id); }
  std::string ProgramPath(const std::string& exeName) override { return "/opt/orlo/" + exeName; }
  bool StartChartProgram(std::string& programPath) override {
    programPath = ProgramPath("Dovra4");
    return false;
  }
  bool AllGuide() override { return false; }
  void SetKyusinMenuTitles(const std::vector<std::string>& t) override { titles = t; }
  void EnableKyusinMenu(bool enable) override { menuEnabled = enable; }
  bool RunAppointDialog(int, const OleDateTime&, CAppointData& record, int) override {
    // Copied before the record is overwritten, so the list keeps what the dialog was opened with,
    // even when it is then cancelled.
    offered.push_back(record);
    if (typed.sName.empty()) return false;
    record = typed;
    return true;
  }
  bool RunMoveDateDialog(int, OleDateTime& date) override {
    // A null moveTo, the default, stands for a cancelled dialog and leaves the date untouched.
    if (!moveTo.IsValid()) return false;
    date = moveTo;
    return true;
  }
  bool RunKyusinRangeDialog(OleDateTime& start, OleDateTime& end, int& kind) override {
    // A null rangeEnd cancels likewise; otherwise the end and kind are replaced and the start
    // stays as the caller passed it.
    if (!rangeEnd.IsValid()) return false;
    end = rangeEnd;
    kind = rangeKind;
    (void)start;
    return true;
  }

  CZezidiruDoc& doc;
  FakeCalendarHost& dates;
  bool connected = true;
  std::vector<unsigned> commands;
  std::vector<std::string> titles;
  bool menuEnabled = false;
  OleDateTime moveTo = OleDateTime::Null();
  OleDateTime rangeEnd = OleDateTime::Null();
  int rangeKind = 0;
  // What the appointment dialog was opened with, and what the user types.
  std::vector<CAppointData> offered;
  CAppointData typed;
};

}  // namespace caltest
