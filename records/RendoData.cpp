#include "RendoData.h"

#include "ImageCount.h"

void RendoData::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_sSummary;
    m_date.Write(ar);
    ar << m_nRefID << m_nValue2;
    WriteImageCount(ar, m_nAmount.size());
    for (std::int32_t a : m_nAmount) ar << a;
    ar << m_sRemark;
  } else {
    ar >> m_sSummary;
    m_date.Read(ar);
    ar >> m_nRefID >> m_nValue2;
    // Every writer writes four amounts; a longer list keeps its first four,
    // a shorter one leaves the rest 0.
    const std::int32_t n = ReadImageCount(ar, 4);
    m_nAmount = {0, 0, 0, 0};
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t a;
      ar >> a;
      if (i < static_cast<std::int32_t>(m_nAmount.size())) m_nAmount[static_cast<std::size_t>(i)] = a;
    }
    ar >> m_sRemark;
  }
}
