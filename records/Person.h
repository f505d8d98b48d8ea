// The patient record (table 個人情報).
#pragma once

#include "DovraDataBase.h"

class CPerson : public CDovraDataBase {
 public:
  // The patient's default items, each without a value.
  CPerson();
  explicit CPerson(RecordToFill fill) : CDovraDataBase(fill) {}
  explicit CPerson(int id) : CDovraDataBase(id) {}
  explicit CPerson(const DataItemMap& row) : CDovraDataBase(row) {}
  // Copies the record but its record kind.
  CPerson(const CPerson& other);
  CPerson& operator=(const CPerson& other) {
    Copy(other);
    return *this;
  }
  CPerson& operator=(const CDovraDataBase& other) {
    Copy(other);
    return *this;
  }

  const char* ClassName() const override { return "CPerson"; }
  std::string ReadAloudText() const override;
};
