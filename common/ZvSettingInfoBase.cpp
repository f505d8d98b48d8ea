/*
 * Fills the table of font sizes, moves the current size to and from the settings file, and finds
 * the next size for a zoom step.
 */
#include "ZvSettingInfoBase.h"

#include "ZvInifileBase.h"

CZvSettingInfoBase::~CZvSettingInfoBase() = default;

void CZvSettingInfoBase::Initialize() {
  static constexpr int kTable[16] = {9, 12, 14, 16, 18, 22, 26, 30, 36, 45, -1, 0, 0, 0, 0, 0};
  m_nSizeCount = 0;
  for (int i = 0; i < 16; ++i) {
    m_nSizes[i] = kTable[i];
    m_dScales[i] = SizeToScale(kTable[i]);
    // Only positive sizes count, giving 10 here. The zoom functions rely on these standing first
    // and in rising order.
    if (kTable[i] > 0) ++m_nSizeCount;
  }
  m_nCurrentSize = kBaseSize;
  m_bZoomEnabled = 1;
  m_dCurrentScale = 1.0;
}

int CZvSettingInfoBase::Load(CZvInifileBase& settings) {
  const int size = settings.GetFontSize();
  m_nCurrentSize = size >= kBaseSize ? size : kBaseSize;
  return size;
}

void CZvSettingInfoBase::Save(CZvInifileBase& settings) { settings.SetFontSize(m_nCurrentSize); }

int ZoomInSize(const CZvSettingInfoBase& zoom, int current) {
  if (zoom.m_nSizeCount <= 0) return current;
  // The current size need not be in the table: 13 goes to 14, while 45 stays 45.
  for (int i = 0; i < zoom.m_nSizeCount; ++i)
    if (zoom.m_nSizes[i] > current) return zoom.m_nSizes[i];
  return zoom.m_nSizes[zoom.m_nSizeCount - 1];
}

int ZoomOutSize(const CZvSettingInfoBase& zoom, int current) {
  if (zoom.m_nSizeCount <= 0) return current;
  // Searched from the top so that the nearest smaller size is found first: 13 goes to 12.
  for (int i = zoom.m_nSizeCount - 1; i >= 0; --i)
    if (zoom.m_nSizes[i] < current) return zoom.m_nSizes[i];
  return zoom.m_nSizes[0];
}
