// What the patient search dialogs decide, without a window: which item a
// typed text searches (a card number or a reading), how the history of
// texts grows, and which search texts count as empty.
#pragma once

#include <string>
#include <vector>

struct PersonSearchAnswer {
  std::string column;  // "ID", "フリガナ" or "" (all patients)
  std::string text;
};

class PersonSearchModel {
 public:
  // Digits only (full-width digits count) search the card number, written
  // again without leading zeros; anything else searches the reading.
  static PersonSearchAnswer Classify(const std::string& typed);
  // A text that is not yet in the history goes to its top; false when it was there.
  static bool AddToHistory(std::vector<std::string>& history, const std::string& text);
  // Empty once half-width and full-width spaces at both ends are gone.
  static bool IsBlank(const std::string& text);
  // The name-search text the tree takes: column, "=" and the text; "" for all.
  static std::string TreeSearchText(const PersonSearchAnswer& answer);
};
