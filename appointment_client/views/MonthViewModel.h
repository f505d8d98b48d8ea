// What the month view does, without a widget: the closed-day commands and
// their menu, the run of closed days, a new appointment on the selected day,
// the moves to today or a chosen date, the refresh when it is shown, and
// what it says when the selected date changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppointData.h"
#include "AppointView.h"
#include "OleDate.h"

class IAppointViewHost;
class IMonthCalendar;

class CMonthViewModel {
 public:
  static constexpr const char* kViewName = "カナリエ　Month表示";
  // How a text is spoken: as the focus is (interrupting, not waited for,
  // left to a screen reader that reads the focus), or queued and waited for.
  enum Speech { kFocusSpeech = 0, kQueuedSpeech = 1 };
  using Speaker = std::function<void(const std::string& text, int how)>;

  CMonthViewModel(IAppointViewHost& host, IMonthCalendar& calendar, Speaker speak);

  // The closed-day command's group and kind; false for another command.
  static bool KyusinCommand(unsigned id, int& group, int& kind);
  // The titles of the first four closed-day sub-menus for a date.
  static std::vector<std::string> KyusinMenuTitles(const OleDateTime& date);

  bool UpdateCommand(unsigned id, CommandUi& ui);
  void RunCommand(unsigned id);
  // Shown by the frame: the month from the server, the menu, the day said.
  void OnRefresh(bool initial);
  // Document hints (colours, selected date, reload).
  void OnUpdate(int hint);
  // What is said of the selected day: date, holiday, closed day and
  // appointment times; style 0 with the year, 1 without.
  std::string DayText(int style);
  // Style 1 while the selected date lies in the previous date's month.
  int DayTextStyle() const;

  // A new appointment on the selected day. One the server did not take (it
  // stopped, say) is kept and offered again by the next new appointment.
  void OnNewAppoint();
  void OnKyusinRange();

 private:
  IAppointViewHost& m_host;
  IMonthCalendar& m_calendar;
  Speaker m_speak;
  std::optional<CAppointData> m_unsent;
};
