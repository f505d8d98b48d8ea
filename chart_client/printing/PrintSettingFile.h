// "PrintSettings.ini" in the chart client's settings folder: for each kind
// of printed matter (one section each) the paper it is printed on, the shift
// of the printed image in millimetres, and a value carried along unchanged.
// Nothing is cached: every load and save opens the file by its path.
#pragma once

#include "DataItemMap.h"
#include "ZvInifileBase.h"

#include <string>

class CPrintSettingFile : public CZvInifileBase {
 public:
  static constexpr const char* kFileName = "PrintSettings.ini";
  // The chart client's settings folder below the documents folder's "Orlo".
  static constexpr const char* kProductFolder = "ソラベル Ver4";
  // A section that was never saved prints on a Japanese postcard, the
  // paper the file stands for when a print kind names no other.
  static constexpr int kDefaultPaper = 43;

  // An empty folder stands for the chart client's folder in the documents folder.
  explicit CPrintSettingFile(std::string settingsFolder = std::string());
  ~CPrintSettingFile() override;

  void SetSettingsFolder(const std::string& folder) { m_strFolder = folder; }
  std::string SettingsFolder() const;

  // "Paper" (a long), "Offset" and "TempType" (texts) of the section into
  // the record, with their defaults when missing: a kind printed on other
  // paper than postcards gives its own paper for a section never saved.
  void Load(const std::string& section, DataItemMap& target, int defaultPaper = kDefaultPaper);
  // The three values of the record (a missing one empty) into the section;
  // the first save makes the folder and the file.
  void Save(const std::string& section, DataItemMap& source);
  void ClearSection(const std::string& section);

 private:
  void UseFile();

  std::string m_strFolder;
};

// The shifts of a section's "Offset" ("%d,%d": right, then down); both stay
// as they were unless it has two parts.
void GetPrintOffset(const DataItemMap& settings, int& shiftX, int& shiftY);
// Paper as a long and "Offset" as "%d,%d", as the print dialogs store them.
void SetPrintSettings(DataItemMap& settings, int paper, int shiftX, int shiftY);
