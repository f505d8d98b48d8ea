// The answer of a summary: a matrix of 32-bit values (row by row), the
// patients and first-visit charts its rows refer to, and six counters.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "IniDovraData.h"
#include "Person.h"

class CSummaryResult : public Serializable {
 public:
  CSummaryResult() { Clear(); }
  CSummaryResult(const CSummaryResult& other) = default;
  CSummaryResult& operator=(const CSummaryResult& other) = default;

  // No matrix, empty maps, counters 0.
  void Clear();
  // A zero-filled matrix of the given size (the old one is dropped).
  void Allocate(std::int32_t rows, std::int32_t cols);
  std::int32_t& Cell(std::int32_t row, std::int32_t col) {
    return pData.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(nCols) + static_cast<std::size_t>(col));
  }
  std::int32_t Cell(std::int32_t row, std::int32_t col) const {
    return pData.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(nCols) + static_cast<std::size_t>(col));
  }
  void Trace() const;

  // Loading drops whatever the result held before and refuses sizes that
  // are negative or larger than the image. With keep lists, each record
  // read keeps only the items named there (and their names in its name
  // list), in that order: a screen that shows a few fields of each row does
  // not hold whole records.
  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CSummaryResult"; }

  std::int32_t nRows = 0;
  std::int32_t nCols = 0;
  std::vector<std::int32_t> pData;  // nRows x nCols, row by row
  std::map<std::int32_t, CPerson> persons;
  std::map<std::int32_t, CIniDovraData> iniDovras;
  std::int32_t nYMin = 0;
  std::int32_t nYMax = 0;
  std::int32_t nMinNendai = 0;
  std::int32_t nMaxNendai = 0;
  std::int32_t nHitCount = 0;
  std::int32_t nPersonCount = 0;
  // What loading keeps of each record (not part of the image; Clear leaves
  // them); empty keeps every item.
  std::vector<std::string> keepPersonItems;
  std::vector<std::string> keepChartItems;
};
