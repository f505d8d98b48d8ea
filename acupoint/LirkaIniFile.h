// The acupoint program's settings file "Lirka4.ini": the base settings
// (colours, history length) and the two search histories, newest first.
#pragma once

#include "ZvInifileBase.h"

#include <string>
#include <vector>

class CLirkaIniFile : public CZvInifileBase {
 public:
  static constexpr const char* kKetumeiSection = "穴名";
  static constexpr const char* kSyutisyouSection = "主治症";
  static constexpr const char* kHistoryPrefix = "String";

  CLirkaIniFile() = default;
  ~CLirkaIniFile() override;

  void GetKetumeiHistory(std::vector<std::string>& list);
  void GetSyutisyouHistory(std::vector<std::string>& list);
  // At most the base's history length is written; the rest falls off.
  void SetKetumeiHistory(const std::vector<std::string>& list);
  void SetSyutisyouHistory(const std::vector<std::string>& list);
};
