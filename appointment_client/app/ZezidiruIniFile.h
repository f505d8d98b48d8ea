// The appointment client's settings file "Ruriveda4.ini": one reader and one
// writer per setting; nothing cached.
#pragma once

#include <string>
#include <vector>

#include "AppointSettings.h"
#include "ZvInifileBase.h"

class CZezidiruIniFile : public CZvInifileBase, public IAppointSettings {
 public:
  static constexpr const char* kFileName = "Ruriveda4.ini";
  static constexpr const char* kTemplateName = "DEFAULT_Ruriveda4.ini";
  static constexpr int kDefaultDayColour = 0xFFFFFF;

  using CZvInifileBase::CZvInifileBase;
  ~CZezidiruIniFile() override;

  // [Setup]
  int GetLog();
  int GetAllGuide();  // > 0: on
  void SetAllGuide(int on);
  int GetSundayColor();
  void SetSundayColor(int colour);
  int GetSaturdayColor();
  void SetSaturdayColor(int colour);
  // [Socket]: seconds in the file, milliseconds here.
  int GetConnectionTimeout();
  void SetConnectionTimeout(int milliseconds);
  int GetTimeout();
  void SetTimeout(int milliseconds);

  // A history list of a section: name1, name2, ... up to the first empty
  // value. Writing replaces only that list's keys (the section's other lists
  // stay) and keeps at most MaxHistorys entries. Furigana entries are read
  // and written in katakana.
  std::vector<std::string> GetHistory(const std::string& section, const std::string& list);
  void SetHistory(const std::string& section, const std::string& list, const std::vector<std::string>& entries);

  // IAppointSettings
  std::vector<std::string> GetItemHistory(const std::string& list) override;
  void SetItemHistory(const std::string& list, const std::vector<std::string>& entries) override;
  std::vector<std::string> GetSearchNames() override;
  void SetSearchNames(const std::vector<std::string>& names) override;
  int GetSearchDirection() override;
  void SetSearchDirection(int direction) override;
  int GetColour(Colour which) override;
  void SetColour(Colour which, int colour) override;
};
