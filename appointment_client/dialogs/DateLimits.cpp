/*
 * Puts a number field's inclusive bounds into its refusal message.
 */
#include "DateLimits.h"

#include "StringFormat.h"

std::string DateLimits::RangeMessage(int minimum, int maximum) {
  return FormatStdString("%dから%dまでの整数を入力してください。", minimum, maximum);
}
