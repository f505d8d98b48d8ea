/*
 * Builds the Japanese phrases spoken for buttons, combo boxes, lists and grids, and tests integer
 * input against a range. The speech builders work on UTF-8 bytes and share no state; the button
 * text rests on the access-key stripper, which asks a helper how long a mark in parentheses is.
 * The range object is set through SetRange, and its tests of a character, a text and a value read
 * the limits kept there.
 */
#include "ControlSpeech.h"

#include <cstdlib>
#include <string_view>
#include <utility>

std::string ButtonSpeechText(const std::string& caption) {
  std::string out;
  // Stripping comes first, so a mark's own parentheses are gone before the others are replaced:
  // "印刷(&P)" gives "印刷", "A(B)" gives "A B".
  for (char c : StripAccessKeys(caption)) {
    if (c == '(') out += ' ';
    else if (c != ')') out += c;
  }
  return out;
}

std::string ComboSpeechText(const std::string& name, const std::string& text) {
  if (name.empty()) return "文字入力または選択　" + text;
  return name + "の文字入力または選択　" + text;
}

std::string ListRowSpeechText(const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                              bool hasHeader, bool hasCheckBoxes, bool checked) {
  const char* check = checked ? " チェックあり " : " チェックなし ";
  std::string text;
  if (!hasHeader) {
    if (!cells.empty()) text = cells[0];
    if (hasCheckBoxes) text += check;
    return text;
  }
  for (std::size_t i = 0; i < headers.size(); ++i) {
    // A row shorter than the headers reads as if its missing cells were empty; cells beyond the
    // last header are not spoken.
    const std::string cell = i < cells.size() ? cells[i] : std::string();
    if (!cell.empty()) text += " " + headers[i] + " " + cell;
    // Outside the test for an empty cell, so the check state is spoken even when the first cell
    // has no text.
    if (i == 0 && hasCheckBoxes) text += check;
  }
  return text;
}

std::string GridCellSpeechText(const std::string& header, const std::string& cell) {
  return header + " " + cell + " ";
}

std::string GridRowSpeechText(const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                              bool firstRow, bool lastRow) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i)
    text += (i < headers.size() ? headers[i] : std::string()) + " " + cells[i] + " ";
  // A row that is both first and last says only " 上端".
  if (firstRow) text += " 上端";
  else if (lastRow) text += " 下端";
  return text;
}

namespace {
// Length of an access-key mark in parentheses at pos: "(&X)" or "（&X）" with
// one ASCII character X; 0 when there is none.
std::size_t AccessKeyMarkAt(const std::string& text, std::size_t pos) {
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"(", ")"}, {"（", "）"}}) {
    const std::size_t key = pos + open.size() + 1;
    // The size test must come before text[key - 1] is read; it also keeps key + 1 a valid start
    // for the compare below.
    if (text.compare(pos, open.size(), open) != 0 || key >= text.size() || text[key - 1] != '&') continue;
    if (static_cast<unsigned char>(text[key]) >= 0x80 || text[key] == '&') continue;
    if (text.compare(key + 1, close.size(), close) == 0) return open.size() + 2 + close.size();
  }
  return 0;
}
}  // namespace

std::string StripAccessKeys(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t mark = AccessKeyMarkAt(text, i)) {
      // The whole mark goes, with the blank that set it apart.
      while (!out.empty() && out.back() == ' ') out.pop_back();
      // The loop's own ++i steps over the mark's last byte.
      i += mark - 1;
      continue;
    }
    if (text[i] == '&') {
      // Takes both signs at once, so "A&&B" gives "A&B"; a single "&" is dropped, also at the end
      // of the text.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

void CZvIntegerRange::SetRange(bool allowNegative, int minimum, int maximum, int maxDigits) {
  m_bAllowNegative = allowNegative;
  m_nMaxDigits = maxDigits;
  m_nMin = minimum;
  m_nMax = maximum;
  if (minimum < maximum && !allowNegative && m_nMin < 0) m_nMin = 0;
}

bool CZvIntegerRange::AcceptsChar(char32_t c) const {
  if (c < 0x20 || c == 0x7F) return true;
  if (c >= '0' && c <= '9') return true;
  return c == '-' && m_bAllowNegative;
}

bool CZvIntegerRange::AcceptsText(const std::string& utf8) const {
  // Bytes will do: a byte of a multibyte character is never a digit or "-".
  for (char c : utf8)
    if (!(c >= '0' && c <= '9') && !(c == '-' && m_bAllowNegative)) return false;
  return true;
}

bool CZvIntegerRange::IsOutOfRange(const std::string& text, int* value) const {
  if (!HasRange() || text.empty()) return false;
  // atoi stops at the first character that does not fit: "12-3" is tested as 12 and "-" as 0.
  const int v = std::atoi(text.c_str());
  if (value) *value = v;
  return v < m_nMin || v > m_nMax;
}

std::string CZvIntegerRange::RangeMessage() const {
  return std::to_string(m_nMin) + "から" + std::to_string(m_nMax) + "の間の数値を指定してください。";
}
