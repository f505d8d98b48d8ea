/*
 * Decides from the month box's text whether the dialog may close and with which month: blanks are
 * trimmed, then the value must pass the range check.
 */
#include "MonthEntry.h"

#include <cstdlib>

#include "ControlSpeech.h"
#include "TextHelpers.h"

MonthEntry ReadMonthEntry(const std::string& text, int previous) {
  MonthEntry entry;
  const std::string trimmed = TrimBlanks(text);
  if (trimmed.empty()) {
    entry.message = "整数を入力してください。";
    entry.close = true;
    entry.month = previous;
    return entry;
  }
  CZvIntegerRange range;
  range.SetRange(false, 1, 12, 2);
  int value = 0;
  // value starts at 0, so a check that passes without setting it is still refused.
  if (range.IsOutOfRange(trimmed, &value) || value < 1 || value > 12) {
    entry.message = range.RangeMessage();
    entry.month = previous;
    return entry;
  }
  entry.close = true;
  entry.month = value;
  return entry;
}
