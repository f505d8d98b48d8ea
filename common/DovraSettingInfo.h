// The chart programs' font-size settings: the foundation's zoom settings,
// made with zoom off until Initialize switches it on.
#pragma once

#include "ZvSettingInfoBase.h"

class CDovraSettingInfo : public CZvSettingInfoBase {
 public:
  CDovraSettingInfo() { m_bZoomEnabled = 0; }
  ~CDovraSettingInfo() override;
};
