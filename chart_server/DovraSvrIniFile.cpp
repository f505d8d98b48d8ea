/*
 * Maps the chart server's settings to keys of the sections Setup, Rendo and Startup. Values are
 * kept as text, and numbers and switches are converted on the way in and out.
 */
#include "DovraSvrIniFile.h"

#include <cstdlib>

#include "Trace.h"

namespace {
// Text that does not start with a number, the empty default included, gives 0, so a missing key
// reads as off.
int Number(const std::string& text) { return std::atoi(text.c_str()); }
}  // namespace

void CDovraSvrIniFile::SaveDBFileName(const std::string& path) {
  WriteString("Setup", "DBFilePath", path);
  WriteTrace("[CDovraSvrIniFile::SaveDBFileName] データベースファイルパス保存 <%s>\n", path.c_str());
}

std::string CDovraSvrIniFile::LoadDBPassword() { return GetString("Setup", "DBPassword", kDefaultDBPassword); }

RendoKey CDovraSvrIniFile::LoadRendoSettings() {
  RendoKey key;
  // Any number but 0 counts as linked, so "2" is read as 1.
  key.IsLinked = Number(GetString("Rendo", "Link", "")) != 0 ? 1 : 0;
  // Index 0 to 3 belongs to the keys Value1 to Value4.
  for (int i = 0; i < 4; ++i)
    key.bFlag[static_cast<std::size_t>(i)] = Number(GetString("Rendo", "Value" + std::to_string(i + 1), "")) != 0;
  key.sSyosinryoItem = GetString("Rendo", "Syosinryo", "");
  key.sItemName1 = GetString("Rendo", "AddItem1", "");
  key.sItemName2 = GetString("Rendo", "AddItem2", "");
  key.sDBFilePath = GetString("Rendo", "DBFilePath", "");
  WriteTrace("[CDovraSvrIniFile::LoadRendoSettings] 出納データベースファイルパス = <%s>\n", key.sDBFilePath.c_str());
  return key;
}

// Writes the keys that LoadRendoSettings reads, so a change to one needs the other. The strings go
// out unchecked: a value the file could not give back has to be refused before this call.
void CDovraSvrIniFile::SaveRendoSettings(const RendoKey& key) {
  WriteString("Rendo", "Link", key.IsLinked ? "1" : "0");
  for (int i = 0; i < 4; ++i)
    WriteString("Rendo", "Value" + std::to_string(i + 1), key.bFlag[static_cast<std::size_t>(i)] ? "1" : "0");
  WriteString("Rendo", "Syosinryo", key.sSyosinryoItem);
  WriteString("Rendo", "AddItem1", key.sItemName1);
  WriteString("Rendo", "AddItem2", key.sItemName2);
  WriteString("Rendo", "DBFilePath", key.sDBFilePath);
  WriteTrace("[CDovraSvrIniFile::SaveRendoSettings] 出納データベースファイルパス = <%s>\n", key.sDBFilePath.c_str());
}

// Both numbers are passed on as they stand, not reduced to 0 or 1 like Link.
void CDovraSvrIniFile::LoadStartupSettings(int& launch, int& minimised) {
  launch = Number(GetString("Startup", "Launch", ""));
  minimised = Number(GetString("Startup", "TaskIcon", ""));
}
