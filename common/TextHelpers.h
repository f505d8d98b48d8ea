// Small text and number helpers shared by every program: splitting, number
// formatting, width and kana mapping, age and era years.
//
// Texts are UTF-8. Separator sets are sets of whole characters, so a byte
// inside a multi-byte character never counts as a separator.
#pragma once

#include <cstdint>
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

#include "StringFormat.h"

class OleDateTime;

// --- Splitting (the output container is emptied first) ---

// Cuts at every separator; every piece is trimmed of white space. A text that
// ends right after a separator, or is empty, gives a final empty piece:
// "a,,b," gives a, "", b, "".
void SplitString(const std::string& separators, const std::string& text, std::vector<std::string>& out);
// As SplitString without the final empty piece: "a,,b," gives a, "", b; an
// empty text gives nothing.
void SplitToArray(const std::string& separators, const std::string& text, std::vector<std::string>& out);
// Cuts at the first separator; both parts trimmed. Without a separator the
// first part is the whole (trimmed) text and the second is empty.
void SplitPair(const std::string& separators, const std::string& text, std::string& first, std::string& second);
// CR LF and a lone CR end a line, a tab ends a piece too, a lone LF is
// dropped; the pieces are trimmed. A text ending with a line break gives a
// final empty line.
void SplitLines(const std::string& text, std::vector<std::string>& out);
// Cuts at every separator as SplitToArray does, drops every double quote and
// keeps the blanks; a trailing separator adds no field.
void SplitCsvLine(const std::string& separators, const std::string& text, std::vector<std::string>& out);
// Quote-aware CSV split: a comma inside quotes stays in the field, and so does
// every comma once the field is the last one allowed (maxFields; 0 or less:
// no limit). A field in quotes loses them and "" becomes ". An empty last field
// is not added. When the last allowed field starts with "//" the marker and
// the blanks after it are dropped (a trailing comment).
void SplitCsvQuoted(const std::string& text, int maxFields, std::vector<std::string>& out);
// Cuts at the first "="; both parts trimmed; false (and both empty) without "=".
bool SplitKeyValue(const std::string& text, std::string& key, std::string& value);
// Byte split at every occurrence of separator; the rest after the last one is
// always appended (possibly empty). An empty separator gives the whole text.
void SplitStdString(const std::string& bytes, const std::string& separator, std::vector<std::string>& out);

// --- Numbers ---

std::string IntToStr(int value);    // "%d"
std::string IntToStr08(int value);  // "%08d"
// The caller's printf format filled with the one value; the format comes from
// the program, never from outside input.
std::string FormatInt(const char* format, int value);
// "1,234" gives 1234.
int CommaTextToInt(const std::string& text);
// The leading decimal integer / number of a text as the C library reads it:
// blanks, a sign, digits; 0 when none. An integer beyond int's range gives
// the nearest end of it.
int LeadingInt(std::string_view text);
double LeadingNumber(std::string_view text);
// a * b / c rounded to the nearest integer, halves away from zero; -1 when c
// is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);
// Number of characters (a double-byte character counts once).
int CountChars(const std::string& text);
// Skips a leading 0x or 0X and reads hexadecimal digits; 0 when none.
int HexToInt(const char* text);
int HexToInt(const std::string& text);
// 1234567 gives "1,234,567"; -1000 gives "-1,000".
std::string FormatWithCommas(int value);
std::string FormatWithCommas64(std::int64_t value);
// Part-count difference when the numbers of dotted parts differ, else the
// difference of the first unequal numbers; 0 when equal.
int CompareDottedVersion(const std::string& a, const std::string& b);

// --- Width and kana ---

// Half-width letters, digits, symbols, space and katakana to full width. A
// half-width kana with its voicing mark (ｶﾞ, ﾊﾟ) becomes the one voiced kana.
std::string ToFullWidth(const std::string& text);
// Full-width letters, digits, symbols, space and katakana to half width (a
// voiced kana becomes two half-width characters, ガ gives ｶﾞ).
std::string ToHalfWidth(const std::string& text);
// Hiragana to katakana.
std::string ToKatakana(const std::string& text);
// The text without ASCII white space at either end.
std::string TrimBlanks(std::string_view text);
// Trims ASCII white space, then full-width spaces ("　") at both ends.
std::string TrimFullWidthSpaces(const std::string& text);
// Replaces every occurrence of from, left to right; a replacement is not searched again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
// True when the text holds one of the symbol characters names and search
// texts may not contain.
bool HasSymbolChars(const std::string& text);
// True when the text holds a control character (below U+0020, or DEL): a
// line break, a tab, a NUL.
bool HasControlChars(std::string_view text);

// --- SQL text ---

// A name as the database knows it: one pair of Jet's square brackets taken
// off, "]]" inside read as "]"; any other name as it is.
std::string UnbracketSqlName(std::string_view name);
// A name as a quoted SQL identifier ("a""b"); a name given in Jet's square
// brackets is taken without them.
std::string QuoteSqlIdent(std::string_view name);
// The text with every single quote doubled, for use inside a quoted literal.
std::string QuoteSqlText(std::string_view text);
// The text as a quoted SQL literal ('O''Neil').
std::string QuoteSqlLiteral(std::string_view text);

// --- Records ---

// "男性" for 1, "女性" for 2, else "".
std::string GetSexName(int code);
// Whole years from the birth date to today (local); -1 when the date is not
// valid. The second form takes "today" so callers and tests can fix it.
int CalcAge(const OleDateTime& birth);
int CalcAge(const OleDateTime& birth, const OleDateTime& today);
// The same for a date text in the fixed date forms; -1 when it is no date.
int CalcAgeFromText(const std::string& text);
int CalcAgeFromText(const std::string& text, const OleDateTime& today);
// Western year of an era year: 明治, 大正, 昭和, 平成 and 令和; any other era
// name gives the year text unchanged.
std::string EraYearToYear(const std::string& era, const std::string& yearText);

// --- Trace ---

// A label line, then one line per 8 bytes: hex and the printable bytes
// (others as ".").
void TraceHexDump(const char* label, const void* bytes, std::size_t length);
