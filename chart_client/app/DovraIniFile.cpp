/*
 * Reads and writes the client's settings as typed values on top of the base class's text entries.
 * Single values pass through GetString and WriteString, numbers also through GetInt and SetInt,
 * and lists through GetStringList and WriteStringList. Summary items and search conditions are
 * packed into one line of text per entry by a Format method and taken apart by the matching Parse
 * method, which fills in fields that an entry lacks. Each reader and its writer must name the same
 * section and key, or a saved setting is not found again.
 */
#include "DovraIniFile.h"

#include <algorithm>
#include <cstdlib>

#include "TextHelpers.h"

namespace {
constexpr const char* kSetup = "Setup";
constexpr const char* kSocket = "Socket";
constexpr const char* kSummary = "Summary";
constexpr const char* kYubin = "Yubin";
constexpr const char* kValue = "Value";

// Any flag other than kReturnVisit selects the first-visit section.
const char* Section(int flag, const char* firstVisit, const char* returnVisit) {
  return flag == CDovraIniFile::kReturnVisit ? returnVisit : firstVisit;
}
// Any flag other than kDataSearch selects the summary section.
const char* ConditionSection(int flag) {
  return flag == CDovraIniFile::kDataSearch ? "DataSearchCondition" : "SummarySearchCondition";
}
}  // namespace

CDovraIniFile::~CDovraIniFile() = default;

// Defaults are given as text because they take the same way as a stored value. atoi reads leading
// digits and gives 0 for text without any, so a damaged entry reads as 0, not as the default.
int CDovraIniFile::GetInt(const char* section, const char* key, const char* def) {
  return std::atoi(GetString(section, key, def).c_str());
}

void CDovraIniFile::SetInt(const char* section, const char* key, int value) {
  WriteString(section, key, IntToStr(value));
}

// Any number but 0 counts as on: a stored 5 gives 1.
int CDovraIniFile::GetLog() { return GetInt(kSetup, "Log", "0") != 0 ? 1 : 0; }
std::string CDovraIniFile::GetMailer() { return GetString(kSetup, "Mailer", ""); }
void CDovraIniFile::SetMailer(const std::string& path) { WriteString(kSetup, "Mailer", path); }

std::string CDovraIniFile::GetPrinter() {
  const std::string value = GetString(kSetup, "Printer", "");
  // Without a "(" find gives npos and substr keeps the whole text. "Laser (USB)" becomes "Laser".
  return TrimBlanks(value.substr(0, value.find('(')));
}
void CDovraIniFile::SetPrinter(const std::string& name) { WriteString(kSetup, "Printer", name); }

void CDovraIniFile::GetDispOrder(int& kind, int& direction) {
  kind = GetInt(kSetup, "DispOrderKind", "0");
  // The key is spelled this way in the reader and the writer; changing only one of them would lose
  // the stored direction.
  direction = GetInt(kSetup, "OrderOrderDirec", "0");
}
void CDovraIniFile::SetDispOrder(int kind, int direction) {
  SetInt(kSetup, "DispOrderKind", kind);
  SetInt(kSetup, "OrderOrderDirec", direction);
}

int CDovraIniFile::GetExpandLevel() { return GetInt(kSetup, "ExpandLevel", "1"); }
void CDovraIniFile::SetExpandLevel(int level) { SetInt(kSetup, "ExpandLevel", level); }
int CDovraIniFile::GetTreePrefix() { return GetInt(kSetup, "TreePrefix", "0"); }
void CDovraIniFile::SetTreePrefix(int prefix) { SetInt(kSetup, "TreePrefix", prefix); }
// The writer stores the number as given; only the reader brings it down to 0 or 1.
int CDovraIniFile::GetTreeAddr() { return GetInt(kSetup, "TreeAddr", "0") != 0 ? 1 : 0; }
void CDovraIniFile::SetTreeAddr(int on) { SetInt(kSetup, "TreeAddr", on); }

// The default of 30 in the file comes back as 30000.
int CDovraIniFile::GetConnectionTimeout() { return GetInt(kSocket, "ConnectionTimeout", "30") * 1000; }
void CDovraIniFile::SetConnectionTimeout(int milliseconds) {
  // Whole seconds only: 1500 is stored as 1 and reads back as 1000, and anything below 1000 is
  // stored as 0.
  SetInt(kSocket, "ConnectionTimeout", milliseconds / 1000);
}
int CDovraIniFile::GetTimeout() { return GetInt(kSocket, "Timeout", "60") * 1000; }
void CDovraIniFile::SetTimeout(int milliseconds) { SetInt(kSocket, "Timeout", milliseconds / 1000); }

int CDovraIniFile::GetPrintOff() { return GetInt("Debug", "PrintOff", "0"); }
int CDovraIniFile::GetPrintItemRect() { return GetInt("Debug", "PrintItemRect", "0"); }

void CDovraIniFile::GetSummarySettings(int& vertAxis, int& horzAxis, int& sumField, int& firstMonth) {
  vertAxis = GetInt(kSummary, "VertAxis", "");
  horzAxis = GetInt(kSummary, "HorzAxis", "");
  sumField = GetInt(kSummary, "SumField", "治療代");
  firstMonth = GetInt(kSummary, "FirstMonth", "1");
}
void CDovraIniFile::SetSummarySettings(int vertAxis, int horzAxis, int sumField, int firstMonth) {
  SetInt(kSummary, "VertAxis", vertAxis);
  SetInt(kSummary, "HorzAxis", horzAxis);
  SetInt(kSummary, "SumField", sumField);
  SetInt(kSummary, "FirstMonth", firstMonth);
}
// Writes the same entry as SetSummarySettings but leaves the axes and the sum field as they are.
void CDovraIniFile::SetFirstMonth(int month) { SetInt(kSummary, "FirstMonth", month); }

void CDovraIniFile::SetLastPrintTemplate(const std::string& name) { WriteString("PrintTemplate", "Last", name); }

std::string CDovraIniFile::GetYubinDataURL() { return GetString(kYubin, "DataURL", ""); }
void CDovraIniFile::SetYubinDataURL(const std::string& url) { WriteString(kYubin, "DataURL", url); }

CZvDate CDovraIniFile::GetYubinUpdateDate() {
  const std::string value = GetString(kYubin, "UpdateDate", "");
  CZvDate date;
  // An empty value is not parsed at all; it and unreadable text both give a date with invalid
  // status, which the caller has to check.
  if (value.empty() || !date.ParseDateTime(value)) date.SetStatus(OleDateTime::invalid);
  return date;
}
void CDovraIniFile::SetYubinUpdateDate(const CZvDate& date) {
  // The reader passes this text to ParseDateTime, so the format may change only to one that it can
  // read.
  WriteString(kYubin, "UpdateDate", date.FormatDate("%Y年%m月%d日"));
}

void CDovraIniFile::GetChiryoudai(int flag, std::vector<std::string>& values) {
  // The visit kind is told by the section alone; the key is the same in both lists.
  GetStringList(Section(flag, "ChiryoudaiI", "ChiryoudaiR"), kValue, values);
}
void CDovraIniFile::SetChiryoudai(int flag, const std::vector<std::string>& values) {
  WriteStringList(Section(flag, "ChiryoudaiI", "ChiryoudaiR"), kValue, values);
}
void CDovraIniFile::GetOshinryou(int flag, std::vector<std::string>& values) {
  GetStringList(Section(flag, "OshinryouI", "OshinryouR"), kValue, values);
}
void CDovraIniFile::SetOshinryou(int flag, const std::vector<std::string>& values) {
  WriteStringList(Section(flag, "OshinryouI", "OshinryouR"), kValue, values);
}
void CDovraIniFile::GetZappi(int flag, std::vector<std::string>& values) {
  GetStringList(Section(flag, "ZappiI", "ZappiR"), kValue, values);
}
void CDovraIniFile::SetZappi(int flag, const std::vector<std::string>& values) {
  WriteStringList(Section(flag, "ZappiI", "ZappiR"), kValue, values);
}
void CDovraIniFile::GetJobs(std::vector<std::string>& jobs) { GetStringList("Jobs", "Item", jobs); }
void CDovraIniFile::SetJobs(const std::vector<std::string>& jobs) { WriteStringList("Jobs", "Item", jobs); }
void CDovraIniFile::GetFurigana(std::vector<std::string>& names) { GetStringList("Furigana", "Name", names); }
void CDovraIniFile::SetFurigana(const std::vector<std::string>& names) { WriteStringList("Furigana", "Name", names); }

// Template "A", item "B", table 1, kind 2, input mode 3 and unit "円" give "A/B,1,2,3,円". The slash
// is written even when the template name is empty.
std::string CDovraIniFile::FormatSummaryItem(const SearchFieldDef& item) {
  return item.templateName + "/" + item.itemName + "," + IntToStr(item.table) + "," + IntToStr(item.kind) + "," +
         IntToStr(item.inputMode) + "," + item.unit;
}

SearchFieldDef CDovraIniFile::ParseSummaryItem(const std::string& entry) {
  std::vector<std::string> parts;
  SplitString(",", entry, parts);
  while (parts.size() < 4) parts.push_back("0");
  std::vector<std::string> names;
  SplitString("/", parts[0], names);
  // An entry without a slash holds only the item name, so "B" gives an empty template name and the
  // item "B".
  if (names.size() == 1) names.insert(names.begin(), std::string());
  SearchFieldDef item;
  item.templateName = names[0];
  item.itemName = names[1];
  item.table = std::atoi(parts[1].c_str());
  item.kind = std::atoi(parts[2].c_str());
  item.inputMode = std::atoi(parts[3].c_str());
  // The unit is optional; an entry of four fields leaves it at its default.
  if (parts.size() >= 5) item.unit = parts[4];
  return item;
}

void CDovraIniFile::GetSummaryItems(std::vector<SearchFieldDef>& items) {
  std::vector<std::string> entries;
  GetStringList("SummaryItems2", "Item", entries);
  // The caller's list is replaced, not added to, and keeps the order of the file.
  items.clear();
  for (const std::string& entry : entries) items.push_back(ParseSummaryItem(entry));
}

void CDovraIniFile::SetSummaryItems(const std::vector<SearchFieldDef>& items) {
  std::vector<std::string> entries;
  for (const SearchFieldDef& item : items) entries.push_back(FormatSummaryItem(item));
  WriteStringList("SummaryItems2", "Item", entries);
}

std::string CDovraIniFile::FormatCondition(const CCondition& c) {
  // Unlike a summary item, a condition without a template has no leading slash, and ParseCondition
  // relies on this to tell the two forms apart.
  const std::string name = c.m_sTempl.empty() ? c.m_sItem : c.m_sTempl + "/" + c.m_sItem;
  return name + "\t" + c.m_sValue + "\t" + IntToStr(c.m_valuType) + "\t" + IntToStr(c.m_operation) + "\t" +
         IntToStr(c.m_bCheck);
}

CCondition CDovraIniFile::ParseCondition(const std::string& entry) {
  std::vector<std::string> parts;
  SplitString("\t", entry, parts);
  // Fields missing up to the fourth become empty text, which atoi turns into 0 for the value type
  // and the operation.
  parts.resize(std::max<std::size_t>(parts.size(), 4));
  // An entry of only four fields has no check mark and counts as checked. With a fifth field, "0"
  // means unchecked and any other number checked.
  const int check = parts.size() >= 5 ? (std::atoi(parts[4].c_str()) != 0 ? 1 : 0) : 1;
  std::string templ, item;
  std::vector<std::string> names;
  SplitString("/", parts[0], names);
  if (names.size() == 1) {
    item = names[0];
  } else {
    templ = names[0];
    item = names[1];
  }
  return CCondition(check, templ, item, parts[1], std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str()));
}

void CDovraIniFile::GetSearchConditions(int flag, CConditions& conditions) {
  std::vector<std::string> entries;
  GetStringList(ConditionSection(flag), "Condition", entries);
  // Old conditions go first, so loading twice does not double the list.
  conditions.Clear();
  for (const std::string& entry : entries) conditions.Add(ParseCondition(entry));
  conditions.m_bMatchAny = GetInt(ConditionSection(flag), "Logic", "");
}

void CDovraIniFile::SetSearchConditions(int flag, const CConditions& conditions) {
  std::vector<std::string> entries;
  for (const CCondition& c : conditions.m_conditions) entries.push_back(FormatCondition(c));
  WriteStringList(ConditionSection(flag), "Condition", entries);
  // The logic flag sits in the same section as the entries, so data search and summary search each
  // keep their own.
  SetInt(ConditionSection(flag), "Logic", conditions.m_bMatchAny);
}
