// What the speaking controls say and which integers they accept, as plain
// functions and a plain range rule that tests drive without a window.
#pragma once

#include <climits>
#include <string>
#include <vector>

// A button caption as spoken: its access key dropped, then every "(" becomes
// a blank and every ")" goes.
std::string ButtonSpeechText(const std::string& caption);
// An editable combo box on focus: name + "の文字入力または選択　" + text, or
// "文字入力または選択　" + text without a name.
std::string ComboSpeechText(const std::string& name, const std::string& text);
// A list row: for every column whose cell is not empty " header cell", with
// the check state (" チェックあり " / " チェックなし ") after the first column
// when the list has check boxes. Without headers: the first cell and the check
// state.
std::string ListRowSpeechText(const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                              bool hasHeader, bool hasCheckBoxes, bool checked);
// A grid cell: the row-0 text of its column, " ", the cell, " ".
std::string GridCellSpeechText(const std::string& header, const std::string& cell);
// A grid row: header " " cell " " for every column, then " 上端" for the first
// movable row or " 下端" for the last row.
std::string GridRowSpeechText(const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                              bool firstRow, bool lastRow);
// A label as read: an access key in parentheses ("(&P)", "（&P）") dropped
// whole, any other access-key mark ("&") dropped, "&&" kept as "&".
std::string StripAccessKeys(const std::string& text);

// The integer rule of the integer edits and combo boxes.
class CZvIntegerRange {
 public:
  // A minimum below the maximum gives a tested range (a negative minimum
  // becomes 0 without negatives); otherwise nothing is tested.
  void SetRange(bool allowNegative, int minimum, int maximum, int maxDigits);
  // Digits and control characters pass; "-" only with negatives allowed.
  bool AcceptsChar(char32_t c) const;
  // A text the field may hold, however it arrived: digits, and "-" only with
  // negatives allowed.
  bool AcceptsText(const std::string& utf8) const;
  // True when the text is a value outside a tested range (an empty text
  // never is); value gets atoi of the text.
  bool IsOutOfRange(const std::string& text, int* value = nullptr) const;
  // "%dから%dの間の数値を指定してください。"
  std::string RangeMessage() const;
  bool HasRange() const { return m_nMin < m_nMax; }

  bool m_bAllowNegative = false;
  int m_nMin = INT_MAX;
  int m_nMax = 0;
  int m_nMaxDigits = 16;
};
