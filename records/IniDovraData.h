// The first-visit chart record (初診カルテ); its fees travel as a second item
// map behind the record image.
#pragma once

#include "DovraDataBase.h"

class CIniDovraData : public CDovraDataBase {
 public:
  // The smallest record image and an empty fee map behind it.
  static constexpr std::size_t kMinImageBytes = CDovraDataBase::kMinImageBytes + DataItemMap::kMinImageBytes;

  // The chart's default items and fee items, each without a value.
  CIniDovraData();
  explicit CIniDovraData(RecordToFill fill) : CDovraDataBase(fill) { recordKind = 2; }
  explicit CIniDovraData(int id) : CDovraDataBase(id) {}
  explicit CIniDovraData(const DataItemMap& row) : CDovraDataBase(row) {}
  CIniDovraData(const CIniDovraData& other) = default;
  // Assigns as the base does and takes the fees along.
  CIniDovraData& operator=(const CIniDovraData& other);

  // Replaces everything: items, names, template and fees.
  void Copy(const CIniDovraData& other);

  // The record image followed by the fee map.
  void Serialize(Archive& ar) override;
  std::string ReadAloudText() const override;

  DataItemMap feeItems;
};
