// The font-zoom settings of a program: the table of point sizes the zoom keys
// step through, the current size and factor, and whether zooming is on.
#pragma once

class CZvInifileBase;

class CZvSettingInfoBase {
 public:
  static constexpr int kMaxSizes = 20;
  static constexpr int kBaseSize = 9;

  CZvSettingInfoBase() = default;
  virtual ~CZvSettingInfoBase();

  // The size table 9, 12, 14, 16, 18, 22, 26, 30, 36, 45 points; size 9,
  // zoom on, factor 1.0.
  virtual void Initialize();
  // The current size becomes Setup/FontSize when that is at least 9, else 9;
  // the factor is left as it stands. Returns the raw value read.
  virtual int Load(CZvInifileBase& settings);
  // Writes the current size to Setup/FontSize.
  virtual void Save(CZvInifileBase& settings);

  static double SizeToScale(int size) { return size / 9.0; }
  static int ScaleToSize(double scale) { return static_cast<int>(scale * 9); }

  int m_nSizes[kMaxSizes] = {};
  int m_nSizeCount = 0;
  int m_nCurrentSize = 0;
  int m_bZoomEnabled = 0;
  double m_dScales[kMaxSizes] = {};
  double m_dCurrentScale = 0.0;
};

// One zoom step from `current` through the settings' size table: the first
// size above it (the last size when there is none), or the last size below
// it (the first size when there is none); `current` with an empty table.
int ZoomInSize(const CZvSettingInfoBase& zoom, int current);
int ZoomOutSize(const CZvSettingInfoBase& zoom, int current);
