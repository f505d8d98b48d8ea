/*
 * Reads and writes the two search histories as string lists, each in a section of its own, which
 * keeps them apart although both use the same key prefix.
 */
#include "LirkaIniFile.h"

CLirkaIniFile::~CLirkaIniFile() = default;

void CLirkaIniFile::GetKetumeiHistory(std::vector<std::string>& list) {
  GetStringList(kKetumeiSection, kHistoryPrefix, list);
}

void CLirkaIniFile::GetSyutisyouHistory(std::vector<std::string>& list) {
  GetStringList(kSyutisyouSection, kHistoryPrefix, list);
}

void CLirkaIniFile::SetKetumeiHistory(const std::vector<std::string>& list) {
  WriteStringList(kKetumeiSection, kHistoryPrefix, list);
}

void CLirkaIniFile::SetSyutisyouHistory(const std::vector<std::string>& list) {
  WriteStringList(kSyutisyouSection, kHistoryPrefix, list);
}
