/*
 * Checks how much of a text fits a print box, and converts between millimetres, points and device
 * units. Both fit checks cut the text into lines with splitFitLines, search with longestFitting
 * for the longest start of each line that the device measures as fitting, and record the rest as
 * over-run. Lengths count characters that are not drawn too, so they stay true to the original
 * text. Measuring uses the font selected in the device, which the caller must set first.
 */
#include "PrintMeasure.h"

#include "Cp932.h"
#include "Trace.h"

#include <cstdint>
#include <vector>

namespace {

// One character of a line as it stands in the original text.
struct LineChar {
  std::string utf8;
  int bytes = 0;       // code page 932 bytes
  bool drawn = true;   // a lone LF inside a line is dropped, not drawn
};

struct FitLine {
  int start = 0;  // code page 932 offset in the original text
  std::vector<LineChar> chars;

  int Length() const {
    int n = 0;
    for (const auto& c : chars) n += c.bytes;
    return n;
  }
  // The drawn text of the first k characters and their bytes.
  std::string Prefix(std::size_t k, int* bytes = nullptr) const {
    std::string s;
    int n = 0;
    for (std::size_t i = 0; i < k && i < chars.size(); ++i) {
      if (chars[i].drawn) s += chars[i].utf8;
      // Counted even when not drawn: a, a lone LF and b draw two characters but take 3 bytes.
      n += chars[i].bytes;
    }
    if (bytes) *bytes = n;
    return s;
  }
  std::string Text() const { return Prefix(chars.size()); }
};

// Tab and CR need no test, as splitFitLines has already ended a line at them.
bool isBlank(const std::string& ch) {
  return ch.size() == 1 && (ch[0] == ' ' || ch[0] == '\n' || ch[0] == '\v' || ch[0] == '\f');
}

// The lines of a text with their places in it: CR LF, a lone CR and a tab
// end a line, a lone LF is dropped, each line is trimmed of blanks. A text
// that ends with a break has a last empty line; an empty text has none.
std::vector<FitLine> splitFitLines(const std::string& text) {
  // For "ab \r\n c" the break sits at offsets 3 and 4, so the second piece starts at 5. Trimming
  // then gives ab at 0 with length 2, and c at 6 with length 1.
  std::vector<FitLine> lines;
  if (text.empty()) return lines;
  struct Piece {
    int start = 0;
    std::vector<std::pair<int, LineChar>> chars;  // offset, character
  };
  std::vector<Piece> pieces(1);
  int offset = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = cp932::utf8CharLengthAt(text, i);
    const std::string ch = text.substr(i, n);
    i += n;
    if (ch == "\r" || ch == "\t") {
      offset += 1;
      if (ch == "\r" && i < text.size() && text[i] == '\n') {
        ++i;
        offset += 1;
      }
      pieces.emplace_back();
      pieces.back().start = offset;
      continue;
    }
    LineChar c;
    c.utf8 = ch;
    c.bytes = static_cast<int>(cp932::byteLength(ch));
    c.drawn = ch != "\n";
    pieces.back().chars.emplace_back(offset, std::move(c));
    offset += pieces.back().chars.back().second.bytes;
  }
  for (auto& piece : pieces) {
    std::size_t b = 0, e = piece.chars.size();
    while (b < e && isBlank(piece.chars[b].second.utf8)) ++b;
    while (e > b && isBlank(piece.chars[e - 1].second.utf8)) --e;
    FitLine line;
    // A piece of blanks only keeps no character, so its line is placed where the piece began.
    line.start = b < e ? piece.chars[b].first : piece.start;
    for (std::size_t k = b; k < e; ++k) line.chars.push_back(std::move(piece.chars[k].second));
    lines.push_back(std::move(line));
  }
  return lines;
}

// The most leading characters (0..count) for which fits() holds, for a
// predicate that holds up to some point and fails beyond it. Most texts fit
// whole: they take one measurement.
template <class Fits>
std::size_t longestFitting(std::size_t count, Fits fits) {
  if (count == 0 || fits(count)) return count;
  // The whole count has failed by now, and 0 is accepted untested. mid is rounded up because
  // otherwise lo = mid would loop forever once hi is lo + 1. With 10 characters of which 6 fit,
  // mid goes 5, 7, 6 and the answer is 6.
  std::size_t lo = 0, hi = count - 1;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

void appendLine(TextFitInfo& info, int start, int length, int overrun) {
  info.lineStarts.push_back(start);
  info.lineLengths.push_back(length);
  info.lineOverruns.push_back(overrun);
}

}  // namespace

bool CheckExtentHorz(CPrintDevice& dc, const PrintRect& box, unsigned format, const std::string& text,
                     TextFitInfo& info) {
  info.ClearLines();
  bool cut = false;
  // The measured width must stay below this: in a box 1000 wide, 929 fits and 930 does not. At a
  // box width of 70 or less, a line with any characters is over-run whole.
  const int limit = box.Width() - 70;
  for (const auto& line : splitFitLines(text)) {
    const auto fits = [&](std::size_t k) {
      PrintRect rc = box;
      dc.DrawText(line.Prefix(k), rc, format | dt::kCalcRect | dt::kSingleLine);
      return rc.Width() < limit;
    };
    int printable = 0;
    line.Prefix(longestFitting(line.chars.size(), fits), &printable);
    const int length = line.Length();
    WriteTrace("[CheckExtentHorz] rcBoxSize = (%d, %d) nPrinableChars = %d len = %d<%s>\n", box.Width(),
               box.Height(), printable, length, line.Text().c_str());
    appendLine(info, line.start, length, length - printable);
    if (length - printable > 0) cut = true;
  }
  if (format & dt::kSingleLine) {
    info.lineLimit = 1;
  } else {
    // Only whole lines count: a box 500 high with lines of 120 holds 4.
    const int h = dc.GetTextExtent("あ").cy;
    info.lineLimit = h > 0 ? box.Height() / h : 0;
  }
  return cut;
}

bool CheckExtentVert(CPrintDevice& dc, const PrintRect& box, const std::string& text, TextFitInfo& info) {
  info.ClearLines();
  bool cut = false;
  int lastColumn = 0;
  for (const auto& line : splitFitLines(text)) {
    const int length = line.Length();
    int overrun = 0;
    // Without a height no over-run is reported. Unlike in the horizontal check, a column that
    // fills the box exactly still fits. cx is the length down the column only while a vertical
    // font is selected.
    if (box.Height() > 0) {
      const auto fits = [&](std::size_t k) { return dc.GetTextExtent(line.Prefix(k)).cx <= box.Height(); };
      int kept = 0;
      line.Prefix(longestFitting(line.chars.size(), fits), &kept);
      overrun = length - kept;
    }
    appendLine(info, line.start, length, overrun);
    if (overrun > 0) cut = true;
    const std::string drawn = line.Text();
    if (!drawn.empty()) lastColumn = dc.GetTextExtent(drawn).cy;
  }
  // The width is that of the last line that draws something; when none does, the limit stays at
  // the 0 set by ClearLines.
  if (box.Width() > 0 && lastColumn > 0) info.lineLimit = box.Width() / lastColumn;
  return cut;
}

int MMToDeviceX(CPrintDevice& dc, double mm) {
  // The cast drops the fraction: 10 mm at 600 dots per inch is 236.2, so 236, which converts back
  // to about 9.99 mm.
  return static_cast<int>(dc.GetDeviceCaps(DevCap::LogPixelsX) * mm / 25.4);
}

int MMToDeviceY(CPrintDevice& dc, double mm) {
  return static_cast<int>(dc.GetDeviceCaps(DevCap::LogPixelsY) * mm / 25.4);
}

double DeviceToMMX(CPrintDevice& dc, int units) { return units * 25.4 / dc.GetDeviceCaps(DevCap::LogPixelsX); }

double DeviceToMMY(CPrintDevice& dc, int units) { return units * 25.4 / dc.GetDeviceCaps(DevCap::LogPixelsY); }

PrintPoint MMToDevice(CPrintDevice& dc, const PrintPoint& mm) {
  // Multiplying before dividing keeps the precision in whole numbers: 10 * 600 * 10 / 254 gives
  // 236.
  return {mm.x * dc.GetDeviceCaps(DevCap::LogPixelsX) * 10 / 254, mm.y * dc.GetDeviceCaps(DevCap::LogPixelsY) * 10 / 254};
}

PrintRect MMRectToDevice(CPrintDevice& dc, const PrintPoint& topLeftMM, const PrintPoint& bottomRightMM) {
  const PrintPoint a = MMToDevice(dc, topLeftMM);
  const PrintPoint b = MMToDevice(dc, bottomRightMM);
  return {a.x, a.y, b.x, b.y};
}

PrintRect MMItemRectToDevice(CPrintDevice& dc, const PrintRect& defaultRect, int left, int top, int right,
                             int bottom) {
  // With a negative left, both sides come from defaultRect, already in device units, and right is
  // ignored.
  if (left < 0) return {defaultRect.left, MMToDeviceY(dc, top), defaultRect.right, MMToDeviceY(dc, bottom)};
  return MMRectToDevice(dc, {left, top}, {right, bottom});
}

PrintSize GetPhysicalPageSize(CPrintDevice& dc) {
  return {dc.GetDeviceCaps(DevCap::PhysicalWidth), dc.GetDeviceCaps(DevCap::PhysicalHeight)};
}

PrintRect GetPrinterMargins(CPrintDevice& dc) {
  const int offX = dc.GetDeviceCaps(DevCap::PhysicalOffsetX);
  const int offY = dc.GetDeviceCaps(DevCap::PhysicalOffsetY);
  // The four fields are margin widths, not a rectangle's edges. With a page 4960 wide, offset 100
  // and 4760 printable, the right margin is 100, and GetPrintableRect ends at 4860.
  return {offX, offY, dc.GetDeviceCaps(DevCap::PhysicalWidth) - offX - dc.GetDeviceCaps(DevCap::HorzRes),
          dc.GetDeviceCaps(DevCap::PhysicalHeight) - offY - dc.GetDeviceCaps(DevCap::VertRes)};
}

PrintRect GetPrintableRect(CPrintDevice& dc) {
  const PrintRect m = GetPrinterMargins(dc);
  const PrintSize page = GetPhysicalPageSize(dc);
  return {m.left, m.top, page.cx - m.right, page.cy - m.bottom};
}

unsigned GetAlignFormat(const std::string& keyword) {
  if (keyword == "Center") return dt::kCenter;
  if (keyword == "Right") return dt::kRight;
  return dt::kLeft;
}

PrintFont CreatePointFont(CPrintDevice& dc, int pointTenths, const std::string& face) {
  PrintFont font;
  font.faceName = face;
  // 720 is the 72 points of an inch in tenths: 120 at 600 dots per inch gives -100. The minus sign
  // asks for the em height, not the cell height.
  font.height = -MulDiv(pointTenths, dc.GetDeviceCaps(DevCap::LogPixelsY), 720);
  return font;
}

PrintFont CreateTextFont(const std::string& face, int height, bool bold, bool underline) {
  PrintFont font;
  font.faceName = face;
  font.height = height;
  font.weight = bold ? 700 : 400;
  font.underline = underline;
  return font;
}

// Only an escapement of 2700 makes the device lay text out vertically.
PrintFont CreateRotatedFont(int height, int escapement, int orientation, bool bold, const std::string& face) {
  PrintFont font = CreateTextFont(face, height, bold, false);
  font.escapement = escapement;
  font.orientation = orientation;
  return font;
}

void CheckTexTExtent(CPrintDevice& dc, const std::string& face, int pointSize) {
  const PrintFont old = dc.SelectFont(CreatePointFont(dc, pointSize * 10, face));
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::string letter(1, c);
    WriteTrace("[CheckTexTExtent] <%s> = %d\n", letter.c_str(), dc.GetTextExtent(letter).cx);
  }
  dc.SelectFont(old);
}
