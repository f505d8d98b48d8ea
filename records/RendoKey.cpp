/*
 * Resets the settings and moves them through an archive. Both branches of Serialize must keep the
 * same field order, because the arrays carry no count and nothing marks where a field starts.
 */
#include "RendoKey.h"

void RendoKey::Clear() {
  IsLinked = 0;
  sValueName = {"初診料", "治療代", "往診料", "雑費"};
  bFlag = {0, 0, 0, 0};
  sSyosinryoItem.clear();
  sItemName1.clear();
  sItemName2.clear();
  sDBFilePath.clear();
}

void RendoKey::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << IsLinked;
    for (const auto& s : sValueName) ar << s;
    for (std::int32_t f : bFlag) ar << f;
    ar << sSyosinryoItem << sItemName1 << sItemName2 << sDBFilePath;
  } else {
    ar >> IsLinked;
    for (auto& s : sValueName) ar >> s;
    for (auto& f : bFlag) ar >> f;
    ar >> sSyosinryoItem >> sItemName1 >> sItemName2 >> sDBFilePath;
  }
}
