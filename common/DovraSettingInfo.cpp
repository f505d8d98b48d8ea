/*
 * Gives the font-size settings class its out-of-line destructor.
 */
#include "DovraSettingInfo.h"

CDovraSettingInfo::~CDovraSettingInfo() = default;
