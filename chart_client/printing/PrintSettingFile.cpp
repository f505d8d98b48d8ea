/*
 * Keeps the paper, the offset and one further text of a print kind in that kind's section of an
 * ini file, and converts the offset between its text and two integers. Load, Save and ClearSection
 * each set the file path first, so a changed settings folder counts from the next call on.
 */
#include "PrintSettingFile.h"

#include "IniFile.h"
#include "PrintRecordItems.h"
#include "TextHelpers.h"

#include <filesystem>
#include <vector>

CPrintSettingFile::CPrintSettingFile(std::string settingsFolder) : m_strFolder(std::move(settingsFolder)) {}

CPrintSettingFile::~CPrintSettingFile() = default;

std::string CPrintSettingFile::SettingsFolder() const {
  return m_strFolder.empty() ? GetUserFolderPath(kProductFolder) : m_strFolder;
}

void CPrintSettingFile::UseFile() { SetFilePath(SettingsFolder() + "/" + kFileName); }

void CPrintSettingFile::Load(const std::string& section, DataItemMap& target, int defaultPaper) {
  UseFile();
  SetLongItem(target, "Paper", LeadingInt(GetString(section, "Paper", std::to_string(defaultPaper))));
  SetTextItem(target, "Offset", GetString(section, "Offset", "0,0"));
  SetTextItem(target, "TempType", GetString(section, "TempType", ""));
}

void CPrintSettingFile::Save(const std::string& section, DataItemMap& source) {
  UseFile();
  std::error_code ec;
  // The overload with an error code does not throw, and a folder that already exists is no error.
  std::filesystem::create_directories(SettingsFolder(), ec);
  // RecordItem makes an item that is missing, so saving can add empty items to the source record;
  // this is why it is not const.
  for (const char* key : {"Paper", "Offset", "TempType"}) WriteString(section, key, RecordItem(source, key).GetText());
}

void CPrintSettingFile::ClearSection(const std::string& section) {
  UseFile();
  ini::DeleteProfileSection(GetFilePath(), section);
}

void GetPrintOffset(const DataItemMap& settings, int& shiftX, int& shiftY) {
  const DataItem* offset = settings.Find("Offset");
  if (!offset) return;
  std::vector<std::string> parts;
  SplitToArray(",", offset->GetText(), parts);
  // "3,-2" gives shiftX 3 and shiftY -2; the caller's values serve as defaults otherwise.
  if (parts.size() < 2) return;
  shiftX = LeadingInt(parts[0]);
  shiftY = LeadingInt(parts[1]);
}

void SetPrintSettings(DataItemMap& settings, int paper, int shiftX, int shiftY) {
  SetLongItem(settings, "Paper", paper);
  SetTextItem(settings, "Offset", FormatStdString("%d,%d", shiftX, shiftY));
}
