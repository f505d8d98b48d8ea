// The text pane's search and reading ranges.
#include "TextViewModel.h"

#include <gtest/gtest.h>

namespace {

// Down starts at the selection's end and up looks before its start, so repeating a search moves on
// from the selected match: with {0, 3} selected, "abc" in any case is next found at 3. Offsets
// count characters, which puts "検索" at 13 of 15. No match, or an empty search text, gives -1.
TEST(TextViewModel, FindSearchesFromTheSelectionWithoutWrapping) {
  const QString text = QStringLiteral("abcABCabc 本文の検索");
  const struct {
    const char* name;
    TextSelection selection;
    const char* what;
    bool down;
    bool matchCase;
    int found;
  } cases[] = {
      {"down from the start, any case", {0, 0}, "ABC", true, false, 0},
      {"down from the start, matching case", {0, 0}, "ABC", true, true, 3},
      {"down goes on after the selected match", {0, 3}, "abc", true, false, 3},
      {"down from the last match finds nothing above", {6, 9}, "abc", true, false, -1},
      {"up from the end finds the last match", {15, 15}, "abc", false, true, 6},
      {"up from a selected match finds the one before", {6, 9}, "abc", false, false, 3},
      {"up, matching case, skips other cases", {6, 9}, "abc", false, true, 0},
      {"up from the start finds nothing", {0, 0}, "abc", false, false, -1},
      {"text only above the caret, searching down", {10, 10}, "ABC", true, true, -1},
      {"Japanese text", {0, 0}, "検索", true, false, 13},
      {"nothing to find", {0, 0}, "", true, false, -1},
      {"a selection beyond the text", {99, 120}, "abc", false, false, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CTextViewModel::Find(text, c.selection, QString::fromUtf8(c.what), c.down, c.matchCase), c.found)
        << c.name;
}

// The selection is left out of both ranges: with {3, 5}, one stops before 3 and the other begins
// at 5, so "34" is in neither. At either end of the text the range is empty.
TEST(TextViewModel, ReadingRangesAroundTheSelection) {
  const QString text = QStringLiteral("0123456789");
  EXPECT_EQ(CTextViewModel::ToCursor(text, {3, 5}), QStringLiteral("012"));
  EXPECT_EQ(CTextViewModel::FromCursor(text, {3, 5}), QStringLiteral("56789"));
  EXPECT_EQ(CTextViewModel::ToCursor(text, {0, 0}), QString());
  EXPECT_EQ(CTextViewModel::FromCursor(text, {10, 10}), QString());
  EXPECT_EQ(CTextViewModel::DisplayText("a\r\nb\r\n"), QStringLiteral("a\nb\n"));
}

}  // namespace
