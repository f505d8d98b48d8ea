/*
 * Keeps the drawing state and lays out text, leaving measuring and painting to virtual methods.
 * The Select and Set methods store a value and hand back the one it replaces, so a caller can
 * restore it later. Drawing calls take logical coordinates, add the viewport origin once and pass
 * device coordinates to the Paint methods. Horizontal text goes out one line per run, vertical
 * text one character per run through DrawVerticalRun. Both use the metrics of the current font, so
 * it must be selected before measuring or drawing.
 */
#include "PrintDevice.h"

#include "Cp932.h"
#include "FontNames.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> splitChars(const std::string& text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = cp932::utf8CharLengthAt(text, i);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

// Lines of a DrawText text: CR LF, a lone CR and a lone LF break; a
// single-line text only loses its breaks.
std::vector<std::string> drawLines(const std::string& text, bool singleLine) {
  // Starting with one line makes an empty text count as one line high; a break at the end adds a
  // last empty line.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (!singleLine) lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Where upright glyphs sit in their em square: the baseline this far down.
constexpr double kUprightBaseline = 0.88;

}  // namespace

CPrintDevice::~CPrintDevice() = default;

std::string CPrintDevice::InstalledFace(const std::string& windowsFace) {
  std::string face = windowsFace;
  if (!face.empty() && face[0] == '@') face.erase(0, 1);
  return fontnames::MapFontName(face);
}

PrintFont CPrintDevice::SelectFont(const PrintFont& font) {
  // Copied first because font may refer to m_font itself, through CurrentFont(). FontChanged runs
  // last, so an override already sees the new font.
  PrintFont old = m_font;
  m_font = font;
  FontChanged();
  return old;
}

PrintPen CPrintDevice::SelectPen(const PrintPen& pen) {
  PrintPen old = m_pen;
  m_pen = pen;
  PenChanged();
  return old;
}

int CPrintDevice::SetBkMode(int mode) {
  const int old = m_bkMode;
  m_bkMode = mode;
  return old;
}

unsigned CPrintDevice::SetTextColor(unsigned color) {
  const unsigned old = m_textColor;
  m_textColor = color;
  return old;
}

unsigned CPrintDevice::SetBkColor(unsigned color) {
  const unsigned old = m_bkColor;
  m_bkColor = color;
  return old;
}

PrintPoint CPrintDevice::SetViewportOrg(int x, int y) {
  const PrintPoint old = m_origin;
  m_origin = {x, y};
  return old;
}

PrintSize CPrintDevice::GetTextExtent(const std::string& text) {
  if (m_font.IsVertical()) return {static_cast<int>(cp932::charCount(text)) * EmSize(), FontHeight()};
  return {RunWidth(text), FontHeight()};
}

// x is the right edge of the column, y its top. Each character is centred across the column and
// set on a baseline within its own em, then raised by the ascent because PaintRun wants the cell's
// top. With em 110, column 120, ascent 90 and a glyph 110 wide, the second character is painted at
// x - 115, y + 116.
void CPrintDevice::DrawVerticalRun(int x, int y, const std::string& text, const PrintRect* clip) {
  const int em = EmSize();
  const int column = FontHeight();
  const int ascent = FontAscent();
  int i = 0;
  for (const auto& ch : splitChars(text)) {
    const int w = RunWidth(ch);
    const int baseline = y + i * em + static_cast<int>(em * kUprightBaseline);
    PaintRun(x - column + (column - w) / 2, baseline - ascent, ch, clip);
    ++i;
  }
}

int CPrintDevice::DrawText(const std::string& text, PrintRect& rect, unsigned format) {
  const bool single = (format & dt::kSingleLine) != 0;
  const auto lines = drawLines(text, single);
  const int lineHeight = FontHeight();
  const bool vertical = m_font.IsVertical();

  // The widest line (the longest column), measured only where it is given.
  int extentAcross = 0;
  if ((format & dt::kCalcRect) || vertical)
    for (const auto& line : lines) extentAcross = std::max(extentAcross, GetTextExtent(line).cx);
  const int count = static_cast<int>(lines.size());
  if (format & dt::kCalcRect) {
    if (vertical) {
      rect.right = rect.left + count * lineHeight;
      rect.bottom = rect.top + extentAcross;
    } else {
      rect.right = rect.left + extentAcross;
      rect.bottom = rect.top + count * lineHeight;
    }
    return vertical ? extentAcross : count * lineHeight;
  }

  // Only this copy is moved by the origin; the caller's rect changes only under kCalcRect. It is
  // also the clip rectangle.
  PrintRect device = rect;
  device.Offset(m_origin.x, m_origin.y);
  const PrintRect* clip = (format & dt::kNoClip) ? nullptr : &device;

  if (vertical) {
    // Columns from the right edge leftwards.
    for (int k = 0; k < count; ++k) DrawVerticalRun(device.right - k * lineHeight, device.top, lines[k], clip);
    return extentAcross;
  }

  int y = device.top;
  // Only single-line text is aligned vertically, and kVCenter wins when kBottom is set too.
  if (single) {
    if (format & dt::kVCenter)
      y = device.top + (device.Height() - lineHeight) / 2;
    else if (format & dt::kBottom)
      y = device.bottom - lineHeight;
  }
  for (const auto& line : lines) {
    int x = device.left;
    if (format & dt::kCenter)
      x = device.left + (device.Width() - RunWidth(line)) / 2;
    else if (format & dt::kRight)
      x = device.right - RunWidth(line);
    // An empty line paints nothing but still takes up its height.
    if (!line.empty()) PaintRun(x, y, line, clip);
    y += lineHeight;
  }
  return count * lineHeight;
}

void CPrintDevice::TextOut(int x, int y, const std::string& text) {
  x += m_origin.x;
  y += m_origin.y;
  if (m_font.IsVertical())
    DrawVerticalRun(x, y, text, nullptr);
  else
    PaintRun(x, y, text, nullptr);
}

void CPrintDevice::MoveTo(int x, int y) { m_current = {x, y}; }

void CPrintDevice::LineTo(int x, int y) {
  // m_current stays in logical units, so a viewport change between MoveTo and LineTo moves the
  // line's start as well.
  PaintLine(m_current.x + m_origin.x, m_current.y + m_origin.y, x + m_origin.x, y + m_origin.y);
  m_current = {x, y};
}

void CPrintDevice::Rectangle(const PrintRect& rect) {
  PrintRect device = rect;
  device.Offset(m_origin.x, m_origin.y);
  PaintRect(device, 0, 0);
}

void CPrintDevice::RoundRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight) {
  PrintRect device = rect;
  device.Offset(m_origin.x, m_origin.y);
  PaintRect(device, ellipseWidth, ellipseHeight);
}
