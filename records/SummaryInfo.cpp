/*
 * Resets, describes and archives the parameters of a summary request. Clearing is not zeroing:
 * infoKind and keyType become -1 and both months 1.
 */
#include "SummaryInfo.h"

#include <cstdio>

void CSummaryInfo::Clear() {
  nVert = 0;
  nHorz = 0;
  sTemplate.clear();
  sName.clear();
  infoKind = -1;
  keyType = -1;
  selYear = 0;
  selMonth = 1;
  firstMonth = 1;
  sSearchString.clear();
}

std::string CSummaryInfo::Describe() const {
  return "nVert = " + std::to_string(nVert) + " nHorz = " + std::to_string(nHorz) + " sTemplate = <" + sTemplate +
         "> sName = <" + sName + ">\r\n" + "infoKind = " + std::to_string(infoKind) +
         " keyType = " + std::to_string(keyType) + " selYear =" + std::to_string(selYear) +
         " selMonth = " + std::to_string(selMonth) + " firstMonth = " + std::to_string(firstMonth) +
         " sSearchString = <" + sSearchString + ">";
}

// The two branches must list the fields in the same order, since the image has no field marks; a
// new field belongs in both, and in Clear and Describe.
void CSummaryInfo::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar << nVert << nHorz << sTemplate << sName << infoKind << keyType << selYear << selMonth << firstMonth
       << sSearchString;
  else
    ar >> nVert >> nHorz >> sTemplate >> sName >> infoKind >> keyType >> selYear >> selMonth >> firstMonth >>
        sSearchString;
}
