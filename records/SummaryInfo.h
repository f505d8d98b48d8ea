// The summary query: the row and column keys, what is summarised, the period
// and the summary item.
#pragma once

#include <cstdint>
#include <string>

#include "ByteImage.h"

class CSummaryInfo : public Serializable {
 public:
  CSummaryInfo() { Clear(); }
  CSummaryInfo(const CSummaryInfo& other) = default;
  CSummaryInfo& operator=(const CSummaryInfo& other) = default;
  void Copy(const CSummaryInfo& other) { *this = other; }
  bool operator==(const CSummaryInfo& o) const {
    return nVert == o.nVert && nHorz == o.nHorz && sTemplate == o.sTemplate && sName == o.sName &&
           infoKind == o.infoKind && keyType == o.keyType && selYear == o.selYear && selMonth == o.selMonth &&
           firstMonth == o.firstMonth && sSearchString == o.sSearchString;
  }
  bool operator!=(const CSummaryInfo& o) const { return !(*this == o); }

  void Clear();
  std::string Describe() const;

  // Lets archive errors pass without a trace of its own.
  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CSummaryInfo"; }

  std::int32_t nVert = 0;  // 0 per patient, 1 per age decade and sex, 2 per first-visit chart
  std::int32_t nHorz = 0;  // 0 months of selYear, 1 every year, 2 every year in selMonth
  std::string sTemplate;
  std::string sName;            // "来院数", "全ての代金" or an item
  std::int32_t infoKind = -1;   // 1 first-visit charts, 2 return-visit charts, 0 nothing
  std::int32_t keyType = -1;    // 2 and 6 summed, 0 text filtered, otherwise counted
  std::int32_t selYear = 0;
  std::int32_t selMonth = 1;
  std::int32_t firstMonth = 1;
  std::string sSearchString;
};
