// The rules of the indication check list, without a window: the order of its
// entries, the jumps to a kana row and to the next checked entry.
#pragma once

#include <string>
#include <vector>

// A row jump: its menu command and the first characters it looks for.
struct KanaRow {
  unsigned command;
  const char* label;  // the menu item
  const char* chars;  // half-width katakana or digits
};
// The rows in menu order: 数字, ア行 ... ワ行.
const std::vector<KanaRow>& KanaRows();

// The names sorted ascending in code page 932 order, as the list keeps them.
std::vector<std::string> SortedIndicationNames(std::vector<std::string> names);
// The first entry (from the top) whose first character is one of chars; -1
// when there is none.
int FindKanaRow(const std::vector<std::string>& entries, const std::string& chars);
// From the entry after mark, going down and on from the top, the first
// checked entry other than mark itself; -1 when there is none.
int FindNextChecked(const std::vector<bool>& checked, int mark);
