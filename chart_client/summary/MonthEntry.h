// The month of the two month dialogs of the summary, read from the month box
// as the dialogs take it at OK.
#pragma once

#include <string>

struct MonthEntry {
  // The dialog closes with OK (with month), or stays open (and beeps).
  bool close = false;
  int month = 1;
  // The box's message, shown before either; "" when none.
  std::string message;
};

// An empty box keeps the month it had and still closes; a month outside 1 to
// 12 stays open with the range message.
MonthEntry ReadMonthEntry(const std::string& text, int previous);
