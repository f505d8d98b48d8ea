/*
 * Holds the rules of the patient search as functions without state: a typed text becomes a column
 * and a search text, which TreeSearchText then joins into one string. Classify works on a copy
 * with ASCII digits, so full-width and half-width card numbers give the same answer.
 */
#include "PersonSearchModel.h"

#include <algorithm>

#include "TextHelpers.h"

namespace {

// "０".."９" are three bytes each in UTF-8: EF BC 90..99.
std::string WithAsciiDigits(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast matters where char is signed: 0xEF would then be negative and never match.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The length test keeps all three bytes inside the text. EF BC 93 becomes '0' + 3, which is
    // '3'.
    if (i + 2 < text.size() && b(i) == 0xEF && b(i + 1) == 0xBC && b(i + 2) >= 0x90 && b(i + 2) <= 0x99) {
      out += static_cast<char>('0' + (b(i + 2) - 0x90));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

PersonSearchAnswer PersonSearchModel::Classify(const std::string& typed) {
  PersonSearchAnswer answer;
  answer.text = typed;
  // Needed before the digit test, because all_of is true for an empty range and would make this a
  // card number.
  if (typed.empty()) return answer;
  const std::string digits = WithAsciiDigits(typed);
  const bool allDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!allDigits) {
    // The text stays as typed; its full-width digits are not converted.
    answer.column = "フリガナ";
    return answer;
  }
  answer.column = "ID";
  // Going through a number drops leading zeros: "００１２" gives "12".
  answer.text = IntToStr(LeadingInt(digits));
  return answer;
}

bool PersonSearchModel::AddToHistory(std::vector<std::string>& history, const std::string& text) {
  // A text already present keeps its place and is not moved to the top.
  if (std::find(history.begin(), history.end(), text) != history.end()) return false;
  history.insert(history.begin(), text);
  return true;
}

bool PersonSearchModel::IsBlank(const std::string& text) { return TrimFullWidthSpaces(text).empty(); }

std::string PersonSearchModel::TreeSearchText(const PersonSearchAnswer& answer) {
  if (answer.text.empty()) return std::string();
  return answer.column + "=" + answer.text;
}
