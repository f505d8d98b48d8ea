// The drawing surface the printing code talks to in device units, as a
// printer device context would: device capabilities, fonts, text measuring
// and drawing with the DrawText format flags, pens, lines and frames, a
// viewport origin, and the document and page calls.
//
// Text layout (line breaks, alignment, vertical columns, the viewport) lives
// here once; an implementation only measures and paints single runs.
// Fonts whose escapement is 2700 write vertically: upright glyphs stacked top
// to bottom, one em per character, columns hanging left of the drawing point
// (as a rotated font does), measured and drawn the same way. For such a font
// GetTextExtent gives the length along the column as cx and the column width
// as cy.
#pragma once

#include <string>

// DrawText format flags.
namespace dt {
constexpr unsigned kLeft = 0x0;
constexpr unsigned kCenter = 0x1;
constexpr unsigned kRight = 0x2;
constexpr unsigned kVCenter = 0x4;
constexpr unsigned kBottom = 0x8;
constexpr unsigned kWordBreak = 0x10;
constexpr unsigned kSingleLine = 0x20;
constexpr unsigned kExpandTabs = 0x40;
constexpr unsigned kNoClip = 0x100;
constexpr unsigned kCalcRect = 0x400;
constexpr unsigned kNoPrefix = 0x800;
}  // namespace dt

// Background modes.
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;

// Paper orientation (DMORIENT_*).
constexpr int kOrientPortrait = 1;
constexpr int kOrientLandscape = 2;

enum class DevCap { LogPixelsX, LogPixelsY, HorzRes, VertRes, PhysicalWidth, PhysicalHeight, PhysicalOffsetX,
                    PhysicalOffsetY };

struct PrintPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PrintPoint&) const = default;
};

struct PrintSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const PrintSize&) const = default;
};

struct PrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  void Offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void Inflate(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  bool operator==(const PrintRect&) const = default;
};

struct PrintFont {
  // The Windows face name ("MS UI Gothic", "@ＭＳ 明朝"); mapped to an
  // installed font when drawn.
  std::string faceName;
  // Device units: negative gives the character (em) height, positive the
  // cell height, 0 a 10-point font.
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  // Tenths of a degree; 2700 writes downwards (vertical writing).
  int escapement = 0;
  int orientation = 0;
  bool IsVertical() const { return escapement == 2700; }
  bool operator==(const PrintFont&) const = default;
};

struct PrintPen {
  int width = 0;  // device units; 0 is one device unit
  unsigned color = 0x000000;  // COLORREF
  bool operator==(const PrintPen&) const = default;
};

class CPrintDevice {
 public:
  CPrintDevice() = default;
  virtual ~CPrintDevice();
  CPrintDevice(const CPrintDevice&) = delete;
  CPrintDevice& operator=(const CPrintDevice&) = delete;

  virtual int GetDeviceCaps(DevCap cap) const = 0;

  // Selecting gives back the font or pen that was selected before.
  PrintFont SelectFont(const PrintFont& font);
  const PrintFont& CurrentFont() const { return m_font; }
  PrintPen SelectPen(const PrintPen& pen);
  const PrintPen& CurrentPen() const { return m_pen; }
  int SetBkMode(int mode);
  unsigned SetTextColor(unsigned color);
  unsigned SetBkColor(unsigned color);
  // The logical origin: every later coordinate is moved by it. Gives the
  // previous origin.
  PrintPoint SetViewportOrg(int x, int y);
  PrintPoint GetViewportOrg() const { return m_origin; }

  // One line of text in the current font.
  PrintSize GetTextExtent(const std::string& text);
  // The height GetTextExtent gives any line, without measuring one.
  int GetTextHeight() { return FontHeight(); }
  // Text into a rectangle with the DrawText flags; lines break at CR LF (and
  // lone CR or LF) unless kSingleLine. With kCalcRect nothing is drawn and
  // rect's right and bottom are set to the text's extent. Gives the text
  // height.
  int DrawText(const std::string& text, PrintRect& rect, unsigned format);
  // One line at a point, the top of its cell at y.
  void TextOut(int x, int y, const std::string& text);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Outlines with the current pen (nothing is filled).
  void Rectangle(const PrintRect& rect);
  void RoundRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight);

  virtual bool StartDoc(const std::string& docName) = 0;
  virtual bool EndDoc() = 0;
  virtual void AbortDoc() = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;

 protected:
  // Font metrics of the current font, horizontal, in device units.
  virtual int EmSize() = 0;
  virtual int FontHeight() = 0;  // ascent + descent
  virtual int FontAscent() = 0;
  virtual int RunWidth(const std::string& text) = 0;
  // Paints one horizontal run with the top of its cell at (x, y), in device
  // coordinates, clipped to clip when given.
  virtual void PaintRun(int x, int y, const std::string& text, const PrintRect* clip) = 0;
  virtual void PaintLine(int x1, int y1, int x2, int y2) = 0;
  virtual void PaintRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight) = 0;
  // The selected font, pen or colours changed.
  virtual void FontChanged() {}
  virtual void PenChanged() {}

  int BkMode() const { return m_bkMode; }
  unsigned TextColor() const { return m_textColor; }
  unsigned BkColor() const { return m_bkColor; }
  // A face name without the "@" of vertical faces, mapped to an installed font.
  static std::string InstalledFace(const std::string& windowsFace);

 private:
  void DrawVerticalRun(int x, int y, const std::string& text, const PrintRect* clip);

  PrintFont m_font;
  PrintPen m_pen;
  PrintPoint m_origin;
  PrintPoint m_current;
  int m_bkMode = kOpaque;
  unsigned m_textColor = 0x000000;
  unsigned m_bkColor = 0xFFFFFF;
};
