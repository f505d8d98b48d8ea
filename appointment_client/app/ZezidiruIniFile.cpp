/*
 * Translates between the text values of the settings file and the numbers, colours and lists the
 * program uses. Getters read the file and setters write it at once, so there is no state to keep
 * in step and no save call to remember. Numbers are stored as decimal text, day colours as
 * hexadecimal and histories as numbered keys. The item and search lists both go through GetHistory
 * and SetHistory, which hold the rules for numbering, length and katakana.
 */
#include "ZezidiruIniFile.h"

#include <algorithm>
#include <cstdio>

#include "IniFile.h"
#include "StringFormat.h"
#include "TextHelpers.h"

namespace {
constexpr const char* kItem = "Item";
constexpr const char* kSearch = "Search";

// Whether a key is the list's: its name followed by digits only.
// A day colour as "%X" reads it; the default when nothing reads.
int ScanDayColour(const std::string& text, int def) {
  unsigned int value = 0;
  // The value counts as read when at least one hexadecimal digit is found, so an empty or
  // non-hexadecimal text gives def.
  return std::sscanf(text.c_str(), "%X", &value) == 1 ? static_cast<int>(value) : def;
}

// Padded to six digits so that small values keep the same form: 255 is written as "0000FF", which
// ScanDayColour reads back as 255.
std::string FormatDayColour(int colour) { return FormatStdString("%06X", static_cast<unsigned>(colour)); }

bool IsListKey(const std::string& key, const std::string& list) {
  // The key must be longer than the list name, so the bare name is not a list key. Letter case is
  // ignored: for the list "Name", "name12" matches, while "Name" and "NameA1" do not.
  if (key.size() <= list.size() || !std::equal(list.begin(), list.end(), key.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
      }))
    return false;
  return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(list.size()), key.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

CZezidiruIniFile::~CZezidiruIniFile() = default;

// Any number other than zero is reported as 1, so callers can rely on 0 or 1.
int CZezidiruIniFile::GetLog() { return LeadingInt(GetString("Setup", "Log", "0")) != 0 ? 1 : 0; }
int CZezidiruIniFile::GetAllGuide() { return LeadingInt(GetString("Setup", "AllGuide", "")); }
void CZezidiruIniFile::SetAllGuide(int on) { WriteString("Setup", "AllGuide", std::to_string(on)); }
int CZezidiruIniFile::GetSundayColor() {
  return ScanDayColour(GetString("Setup", "SundayColor", ""), kDefaultDayColour);
}
void CZezidiruIniFile::SetSundayColor(int colour) { WriteString("Setup", "SundayColor", FormatDayColour(colour)); }
int CZezidiruIniFile::GetSaturdayColor() {
  return ScanDayColour(GetString("Setup", "SaturdayColor", ""), kDefaultDayColour);
}
void CZezidiruIniFile::SetSaturdayColor(int colour) { WriteString("Setup", "SaturdayColor", FormatDayColour(colour)); }

int CZezidiruIniFile::GetConnectionTimeout() {
  return LeadingInt(GetString("Socket", "ConnectionTimeout", "30")) * 1000;
}
void CZezidiruIniFile::SetConnectionTimeout(int milliseconds) {
  // Whole seconds are stored and the rest is dropped: 1500 is written as 1 and read back as 1000,
  // and anything below 1000 is written as 0.
  WriteString("Socket", "ConnectionTimeout", std::to_string(milliseconds / 1000));
}
int CZezidiruIniFile::GetTimeout() { return LeadingInt(GetString("Socket", "Timeout", "60")) * 1000; }
void CZezidiruIniFile::SetTimeout(int milliseconds) {
  // The same rounding down to whole seconds as for the connection time-out.
  WriteString("Socket", "Timeout", std::to_string(milliseconds / 1000));
}

std::vector<std::string> CZezidiruIniFile::GetHistory(const std::string& section, const std::string& list) {
  std::vector<std::string> entries;
  GetStringList(section, list, entries);
  if (list == kFurigana)
    for (std::string& e : entries) e = ToKatakana(e);
  return entries;
}

void CZezidiruIniFile::SetHistory(const std::string& section, const std::string& list,
                                  const std::vector<std::string>& entries) {
  // Without a file path there is nothing to clear or write, so the call ends without effect.
  if (m_strFilePath.empty()) return;
  // Only this list's keys go; the section holds the other lists too.
  for (const std::string& key : ini::GetKeyNames(m_strFilePath, section))
    if (IsListKey(key, list)) ini::DeleteProfileKey(m_strFilePath, section, key);
  // The old keys are already gone here, so a shorter list leaves no old entries behind it. Entries
  // past the limit are dropped from the end: five entries with a limit of three are stored under
  // the numbers 1 to 3.
  const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(GetMaxHistorys()));
  for (std::size_t i = 0; i < count; ++i)
    WriteString(section, list + std::to_string(i + 1), list == kFurigana ? ToKatakana(entries[i]) : entries[i]);
}

std::vector<std::string> CZezidiruIniFile::GetItemHistory(const std::string& list) { return GetHistory(kItem, list); }
void CZezidiruIniFile::SetItemHistory(const std::string& list, const std::vector<std::string>& entries) {
  SetHistory(kItem, list, entries);
}
std::vector<std::string> CZezidiruIniFile::GetSearchNames() { return GetHistory(kSearch, "Name"); }
void CZezidiruIniFile::SetSearchNames(const std::vector<std::string>& names) { SetHistory(kSearch, "Name", names); }
int CZezidiruIniFile::GetSearchDirection() { return LeadingInt(GetString(kSearch, "Direction", "0")); }
void CZezidiruIniFile::SetSearchDirection(int direction) { WriteString(kSearch, "Direction", std::to_string(direction)); }

int CZezidiruIniFile::GetColour(Colour which) {
  switch (which) {
    case kTextColour: return GetFontColor();
    case kBackColour: return GetBackColor();
    case kSundayColour: return GetSundayColor();
    case kSaturdayColour: return GetSaturdayColor();
  }
  // Reached for a value that is none of the four colours; SetColour ignores such a value.
  return 0;
}

void CZezidiruIniFile::SetColour(Colour which, int colour) {
  switch (which) {
    case kTextColour: SetFontColor(colour); break;
    case kBackColour: SetBackColor(colour); break;
    case kSundayColour: SetSundayColor(colour); break;
    case kSaturdayColour: SetSaturdayColor(colour); break;
  }
}
