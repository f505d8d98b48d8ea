/*
 * Reads and writes the server's own Setup section through the base class, and reads the chart
 * server's file by its path without ever writing to it.
 */
#include "PlanSvrIniFile.h"

#include "FileHelpers.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "Trace.h"

void CPlanSvrIniFile::SaveDBFileName(const std::string& path) {
  WriteString("Setup", "DBFilePath", path);
  WriteTrace("[CPlanSvrIniFile::SaveDBFileName(] データベースファイルパス保存 <%s>\n", path.c_str());
}

std::string CPlanSvrIniFile::LoadDBPassword() { return GetString("Setup", "DBPassword", kDefaultDBPassword); }

std::string CPlanSvrIniFile::DovraIniPath() {
  return DocumentsFolder() + "/Orlo/" + kChartServerFolder + "/" + kChartServerIni;
}

std::string CPlanSvrIniFile::GetDovraDBPath() {
  const std::string path = DovraIniPath();
  return FileExists(path) ? ini::GetProfileString(path, "Setup", "DBFilePath", "") : std::string();
}

// Needs no check for the file, unlike the path above: the default key is passed along as the
// fallback.
std::string CPlanSvrIniFile::GetDovraDBPassword() {
  return ini::GetProfileString(DovraIniPath(), "Setup", "DBPassword", kDefaultDBPassword);
}
