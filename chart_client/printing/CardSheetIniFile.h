// "CardInfo.ini": the card-sheet products (sheets of name-card stock) that
// the card print fits, as the card print dialog lists them to the user. The
// program only reads it: the user's copy in the chart client's settings
// folder when there is one, else the copy shipped with the program.
#pragma once

#include "ZvInifileBase.h"

#include <string>
#include <vector>

class CCardSheetIniFile : public CZvInifileBase {
 public:
  static constexpr const char* kFileName = "CardInfo.ini";
  static constexpr const char* kSection = "CardSheets";
  static constexpr const char* kKeyPrefix = "Paper";

  // An empty folder stands for the chart client's folder in the documents folder.
  explicit CCardSheetIniFile(std::string settingsFolder = std::string());
  ~CCardSheetIniFile() override;

  void SetSettingsFolder(const std::string& folder) { m_strFolder = folder; }
  // Points the object at the file anew (the user's, else the shipped one).
  bool Open();
  // Paper1, Paper2, ... of section CardSheets, up to the first missing or
  // empty key, in file order.
  bool GetCardSheets(std::vector<std::string>& sheets);

 private:
  std::string m_strFolder;
};
