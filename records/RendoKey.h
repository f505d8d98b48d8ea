// The settings of the link that posts chart fees into the cash-book
// program's database.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ByteImage.h"

class RendoKey : public Serializable {
 public:
  RendoKey() { Clear(); }
  RendoKey(const RendoKey& other) = default;
  RendoKey& operator=(const RendoKey& other) = default;

  // Link off, the four default labels, flags off, empty texts.
  void Clear();
  bool operator==(const RendoKey& o) const {
    return IsLinked == o.IsLinked && sValueName == o.sValueName && bFlag == o.bFlag &&
           sSyosinryoItem == o.sSyosinryoItem && sItemName1 == o.sItemName1 && sItemName2 == o.sItemName2 &&
           sDBFilePath == o.sDBFilePath;
  }
  bool operator!=(const RendoKey& o) const { return !(*this == o); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "RendoKey"; }

  std::int32_t IsLinked = 0;
  // Labels of the fees 初診料, 治療代, 往診料, 雑費.
  std::array<std::string, 4> sValueName;
  // Per fee: post it to the cash book.
  std::array<std::int32_t, 4> bFlag{};
  std::string sSyosinryoItem;
  std::string sItemName1;
  std::string sItemName2;
  std::string sDBFilePath;
};
