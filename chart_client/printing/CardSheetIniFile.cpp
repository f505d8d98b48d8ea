/*
 * Reads the card-sheet names from an ini file; Open must come before GetCardSheets, because it
 * sets the path.
 */
#include "CardSheetIniFile.h"

#include "FileHelpers.h"
#include "KnownFolders.h"
#include "PrintSettingFile.h"

CCardSheetIniFile::CCardSheetIniFile(std::string settingsFolder) : m_strFolder(std::move(settingsFolder)) {}

CCardSheetIniFile::~CCardSheetIniFile() = default;

bool CCardSheetIniFile::Open() {
  const std::string folder =
      m_strFolder.empty() ? GetUserFolderPath(CPrintSettingFile::kProductFolder) : m_strFolder;
  const std::string own = folder + "/" + kFileName;
  SetFilePath(FileExists(own) ? own : ShippedDataFolder() + "/" + kFileName);
  // True even when neither copy exists, as the shipped one is not looked for.
  return true;
}

bool CCardSheetIniFile::GetCardSheets(std::vector<std::string>& sheets) {
  return GetStringList(kSection, kKeyPrefix, sheets);
}
