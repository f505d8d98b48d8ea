// The name search's reading of the typed text: digits only search the card
// number, anything else the furigana.
#include <gtest/gtest.h>

#include "PersonSearchDlg.h"

namespace {

TEST(PersonSearchText, DigitsSearchTheCardNumberAndAnythingElseTheFurigana) {
  struct Case {
    const char* typed;
    const char* column;
    const char* text;
  } cases[] = {
      {"00123", "ID", "123"},
      {"１２３", "ID", "123"},  // full-width digits are digits too
      {"ｱｲｳ", "フリガナ", "ｱｲｳ"},
      {"12ab", "フリガナ", "12ab"},
      {"ヤマダ 1", "フリガナ", "ヤマダ 1"},
      {"", "", ""},
      {"99999999999999999999", "ID", "2147483647"},
  };
  for (const Case& c : cases) {
    std::string column = "stale", text;
    CPersonSearchDlg::Classify(c.typed, column, text);
    EXPECT_EQ(column, c.column) << c.typed;
    EXPECT_EQ(text, c.text) << c.typed;
  }
}

}  // namespace
