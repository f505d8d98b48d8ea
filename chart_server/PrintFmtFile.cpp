/*
 * Reads a kind's ini-syntax print format file into data item maps. LoadSheetFormat and
 * LoadPrintFormatList each empty the caller's map, put the kind's path into m_strFile and stop
 * with false if no regular file is there; then they copy the values key by key, with a default for
 * what is missing. GetItemSectionNames takes no kind: it reads the file m_strFile names, so a load
 * has to come first.
 */
#include "PrintFmtFile.h"

#include <filesystem>

#include "IniFile.h"
#include "Trace.h"

namespace {
DataItem NumberItem(const std::string& name, int value) {
  DataItem item(name, kKindLong);
  item.SetValue(kKindLong, value);
  return item;
}
DataItem TextItem(const std::string& name, const std::string& value) {
  DataItem item(name, kKindText);
  item.SetValueFromText(kKindText, value);
  return item;
}
// The name is copied out first because the item is moved from on the next line. A name put twice
// would replace the value but stand in nameList twice, so the loaders put each key once.
void Put(DataItemMap& map, DataItem item) {
  const std::string name = item.name;
  map.items[name] = std::move(item);
  map.nameList.push_back(name);
}
// With the error code the test does not throw: a path that cannot be examined counts as missing,
// and so does a directory.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
// The sections that are print items: all but "Sheet" and "Information".
std::vector<std::string> ItemSections(const std::vector<std::string>& sections) {
  std::vector<std::string> names;
  for (const std::string& name : sections)
    if (name != "Sheet" && name != "Information") names.push_back(name);
  return names;
}
}  // namespace

std::string CPrintFmtFile::GetFilePath(int kind) const {
  return m_strFolder + "/" + GetPrintTemplateTableName(kind) + ".ptm";
}

bool CPrintFmtFile::LoadSheetFormat(int kind, DataItemMap& sheet) {
  sheet.Clear();
  m_strFile = GetFilePath(kind);
  if (!Exists(m_strFile)) return false;
  static const char* const kKeys[] = {"SheetSizeH",   "SheetSizeV",   "SheetNumX", "SheetNumY",
                                      "SheetMarginH", "SheetMarginV", "CardWidth", "CardHeight"};
  const ini::Profile profile(m_strFile);
  // An absent key is stored as 0, so the map gets the same eight entries whatever the file holds.
  for (const char* key : kKeys) Put(sheet, NumberItem(key, profile.GetInt("Sheet", key, 0)));
  WriteTrace("[CPrintFmtFile::LoadSheetFormat] kind = %d  size = %d\n", kind, static_cast<int>(sheet.items.size()));
  return true;
}

bool CPrintFmtFile::GetItemSectionNames(std::vector<std::string>& names) {
  names = ItemSections(ini::GetSectionNames(m_strFile));
  return !names.empty();
}

bool CPrintFmtFile::LoadPrintFormatList(int kind, DataItemMapMap& items) {
  items.Clear();
  m_strFile = GetFilePath(kind);
  if (!Exists(m_strFile)) return false;
  // One reading of the file for all its items.
  const ini::Profile profile(m_strFile);
  const std::vector<std::string> names = ItemSections(profile.SectionNames());
  const std::string fileName = std::filesystem::path(m_strFile).filename().string();
  int index = 0;
  for (const std::string& section : names) {
    DataItemMap map;
    map.name = section;
    auto num = [&](const char* key) { Put(map, NumberItem(key, profile.GetInt(section, key, 0))); };
    auto text = [&](const char* key, const char* def) { Put(map, TextItem(key, profile.GetString(section, key, def))); };
    num("ID");
    num("Top");
    num("Left");
    num("Vert");
    num("Width");
    num("Height");
    text("AlignHorz", "Left");
    text("AlignVert", "Center");
    text("FontName", "");
    num("FontHeight");
    num("UnderLine");
    num("Bold");
    num("Italic");
    text("BeforeText", "");
    text("AfterText", "");
    text("Type", "");
    // Unlike the keys above, these two are left out when empty, so a reader of the map has to look
    // whether they are there.
    for (const char* key : {"Text", "Data"}) {
      const std::string value = profile.GetString(section, key, "");
      if (!value.empty()) Put(map, TextItem(key, value));
    }
    items.maps[section] = std::move(map);
    items.nameList.push_back(section);
    WriteTrace("[CPrintFmtFile::LoadPrintFormatList] %s[%d] = %s\n", fileName.c_str(), index, section.c_str());
    ++index;
  }
  WriteTrace("[CPrintFmtFile::LoadPrintFormatList] kind = %d  size = %d\n", kind, index);
  return index > 0;
}
