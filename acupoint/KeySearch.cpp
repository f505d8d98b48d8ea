/*
 * Carries a search from the typed text to the found records and the stored history. Run leaves its
 * result in m_strKey and m_records, which belong together when it returns kFound.
 */
#include "KeySearch.h"

#include "Cp932.h"
#include "KanaFold.h"
#include "LirkaIniFile.h"
#include "TextHelpers.h"

bool ListHasEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (const std::string& entry : entries)
    if (cp932::compareNoCase(entry, text) == 0) return true;
  return false;
}

CKeySearch::CKeySearch(Kind kind, const CAnaData& ana, CLirkaIniFile& ini) : m_kind(kind), m_ana(ana), m_ini(ini) {}

std::vector<std::string> CKeySearch::History() const {
  std::vector<std::string> history;
  if (m_kind == kPointName)
    m_ini.GetKetumeiHistory(history);
  else
    m_ini.GetSyutisyouHistory(history);
  return history;
}

CKeySearch::Outcome CKeySearch::Run(const std::string& text, bool chosen, const std::vector<std::string>& listEntries) {
  const std::string trimmed = TrimFullWidthSpaces(text);
  if (trimmed.empty()) return kCancel;
  m_strKey = FoldToHalfWidthKana(trimmed);
  const int rc = m_kind == kPointName ? m_ana.SearchKetumei(m_strKey, m_records)
                                      : m_ana.SearchSyutisyou(m_strKey, m_records);
  // The failed scan left m_records as it was, so it may still hold an earlier search's records
  // beside the new key.
  if (rc == -1) return kStayOpen;
  if (m_records.empty()) return kNoData;
  // The folded key is compared, not the text as typed, so another spelling of a listed name adds
  // no second entry. Keys that found nothing have already returned above.
  if (!chosen && !ListHasEntry(listEntries, m_strKey)) AddToHistory(m_strKey);
  return kFound;
}

void CKeySearch::AddToHistory(const std::string& key) {
  std::vector<std::string> history = History();
  // The newest key goes first; the whole list is then stored again.
  history.insert(history.begin(), key);
  if (m_kind == kPointName)
    m_ini.SetKetumeiHistory(history);
  else
    m_ini.SetSyutisyouHistory(history);
}
