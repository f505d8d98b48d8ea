/*
 * Lets the base initialize or load first, then overwrites size, scale and zoom flag; Load still
 * returns the base's value.
 */
#include "LirkaSettingInfo.h"

CLirkaSettingInfo::~CLirkaSettingInfo() = default;

void CLirkaSettingInfo::Initialize() {
  CZvSettingInfoBase::Initialize();
  FixSize();
}

int CLirkaSettingInfo::Load(CZvInifileBase& settings) {
  const int raw = CZvSettingInfoBase::Load(settings);
  FixSize();
  return raw;
}

void CLirkaSettingInfo::FixSize() {
  m_nCurrentSize = kFixedSize;
  m_dCurrentScale = SizeToScale(kFixedSize);
  m_bZoomEnabled = 0;
}
