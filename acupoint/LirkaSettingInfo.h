// The acupoint program's font settings: whatever the settings file says, its
// windows open at 14 points (the factor 14/9) and the zoom keys stay off.
#pragma once

#include "ZvSettingInfoBase.h"

class CLirkaSettingInfo : public CZvSettingInfoBase {
 public:
  static constexpr int kFixedSize = 14;

  CLirkaSettingInfo() = default;
  ~CLirkaSettingInfo() override;

  void Initialize() override;
  int Load(CZvInifileBase& settings) override;

 private:
  void FixSize();
};
