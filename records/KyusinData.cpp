/*
 * Holds the closed-day kind texts and moves a rule's five numbers through an archive in one fixed
 * order.
 */
#include "KyusinData.h"

#include <iterator>

const char* const KyusinKindNames[6] = {"休診日", "午前休診", "午後休診", "営業日", "設定なし", ""};
const char* const KyusinKindTexts[5] = {"休診日", "午前休診", "午後休診", "", ""};

std::string GetKyusinKindText(int kind) {
  // Kind 5 has a name above but no entry in this table, so it ends here too.
  if (kind < 0 || kind >= static_cast<int>(std::size(KyusinKindTexts))) return std::string();
  return KyusinKindTexts[kind];
}

void CKyusinData::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar << nID << nPattern << nKind << nValue1 << nValue2;
  else
    ar >> nID >> nPattern >> nKind >> nValue1 >> nValue2;
}
