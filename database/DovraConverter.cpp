#include "DovraConverter.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Cp932.h"
#include "IniFile.h"
#include "TableBase.h"
#include "Trace.h"

bool CDovraConverter::GetSectionNameList(CTableBase* table, const std::string& path,
                                         std::vector<std::string>& names) {
  names.clear();
  const auto start = std::chrono::steady_clock::now();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (table) table->m_nError = CTableBase::ERR_SCHEMA_NOT_FOUND;
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream lines(cp932::fileTextToUtf8(bytes));
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    if (line.empty() || line[0] != '[') continue;
    const auto close = line.find(']');
    std::string name = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
    if (close == std::string::npos && !name.empty() && name.back() == '\r') name.pop_back();
    if (name != "Setup") names.push_back(name);
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  WriteTrace("[CDovraConverter::GetSectionNameList] Time = %d ms\n", static_cast<int>(ms.count()));
  return true;
}

bool CDovraConverter::GetColumnDefinitions(const std::string& path, const std::string& section,
                                           std::vector<std::pair<std::string, std::string>>& defs) {
  ReadIniSection(path, section, defs);
  return true;
}

int ReadIniSection(const std::string& path, const std::string& section,
                   std::vector<std::pair<std::string, std::string>>& pairs) {
  pairs.clear();
  for (const std::string& key : ini::GetKeyNames(path, section))
    pairs.emplace_back(key, ini::GetProfileString(path, section, key, "", 4096));
  return 1;
}
