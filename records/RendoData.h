// One cash-book entry that the chart server builds from a chart before it
// posts it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ByteImage.h"
#include "OleDate.h"

class RendoData : public Serializable {
 public:
  RendoData() = default;

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "RendoData"; }

  std::string m_sSummary;  // eight-digit number, a space and a name
  OleDateTime m_date;
  std::int32_t m_nRefID = 0;
  std::int32_t m_nValue2 = 0;
  std::array<std::int32_t, 4> m_nAmount{};
  std::string m_sRemark;
};
