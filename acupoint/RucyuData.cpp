/*
 * Splits the flow file into sections afresh at each request; HeaderName is the one test for a
 * header, so the name list and the text lookup agree on where sections begin.
 */
#include "RucyuData.h"

#include "DataFileLines.h"

CRucyuData::CRucyuData(const std::string& folder) : m_strPath(folder + "/" + kFileName) {}

CRucyuData::~CRucyuData() = default;

bool CRucyuData::FileExists() const { return DataFileExists(m_strPath); }

bool CRucyuData::HeaderName(const std::string& line, std::string& name) {
  // The size test keeps front() and back() off an empty line. "[]" passes and gives an empty name.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = line.substr(1, line.size() - 2);
  return true;
}

int CRucyuData::GetNameList(std::vector<std::string>& names) const {
  std::vector<std::string> lines;
  if (!ReadDataFileLines(m_strPath, lines)) return -1;
  names.clear();
  std::string name;
  for (const std::string& line : lines)
    if (HeaderName(line, name)) names.push_back(name);
  return 0;
}

std::string CRucyuData::GetText(const std::string& name) const {
  std::vector<std::string> lines;
  if (!ReadDataFileLines(m_strPath, lines)) return std::string();
  std::string text;
  bool inside = false;
  std::string header;
  for (const std::string& line : lines) {
    if (HeaderName(line, header)) {
      // The first section of the name is the one, even when it has no lines.
      if (inside) break;
      // Set again at each header, so lines before the wanted section are skipped.
      inside = header == name;
    } else if (inside) {
      text += line + "\r\n";
    }
  }
  return text;
}
