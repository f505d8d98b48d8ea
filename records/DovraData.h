// The return-visit chart record (カルテ); its fees are items of its own.
#pragma once

#include "DovraDataBase.h"

class CDovraData : public CDovraDataBase {
 public:
  // The chart's default items, each without a value.
  CDovraData();
  explicit CDovraData(RecordToFill fill) : CDovraDataBase(fill) { recordKind = 3; }
  explicit CDovraData(int id) : CDovraDataBase(id) {}
  explicit CDovraData(const DataItemMap& row) : CDovraDataBase(row) {}
  CDovraData(const CDovraData& other) = default;
  CDovraData(const CDovraDataBase& other) : CDovraDataBase(other) {}
  CDovraData& operator=(const CDovraDataBase& other) {
    Copy(other);
    return *this;
  }
  CDovraData& operator=(const CDovraData& other) {
    Copy(other);
    return *this;
  }

  std::string ReadAloudText() const override;
};
