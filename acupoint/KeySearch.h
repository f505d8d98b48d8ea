// What OK does in the point-name and the indication search dialogs, without
// a window: the typed or chosen text becomes the key (trimmed, folded to
// half-width katakana), the data file is searched, and a found key that was
// typed joins the front of its search history.
#pragma once

#include "AnaData.h"

#include <string>
#include <vector>

class CLirkaIniFile;

class CKeySearch {
 public:
  enum Kind { kPointName, kIndication };
  enum Outcome {
    kCancel,    // nothing to look for: the dialog ends as cancelled
    kStayOpen,  // the file could not be read: the dialog stays, saying nothing
    kNoData,    // nothing found: the dialog says so and stays
    kFound,     // key and records hold the result: the dialog ends with OK
  };
  static constexpr const char* kNoDataMessage = "対象データがありませんでした。";

  CKeySearch(Kind kind, const CAnaData& ana, CLirkaIniFile& ini);

  // The history the dialog's list shows, in stored order.
  std::vector<std::string> History() const;
  // text: the chosen list entry, or the edit field's text when chosen is
  // false; listEntries: what the dialog's list holds.
  Outcome Run(const std::string& text, bool chosen, const std::vector<std::string>& listEntries);

  std::string m_strKey;
  AnaDataArray m_records;

 private:
  void AddToHistory(const std::string& key);

  Kind m_kind;
  const CAnaData& m_ana;
  CLirkaIniFile& m_ini;
};

// The list's own exact search: letter case ignored (ASCII letters only).
bool ListHasEntry(const std::vector<std::string>& entries, const std::string& text);
