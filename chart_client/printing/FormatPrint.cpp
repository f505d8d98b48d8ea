/*
 * Places, measures and draws the items of one print format on a device. SetFormat must come first,
 * since everything else reads the layout, sheet and values it copies. DoPrint creates the fonts,
 * checks the layout against the printable area, then fits each page's texts before drawing them,
 * and FinishRun closes or cancels the job. CheckTextLengths takes the same fitting path without
 * printing. Fonts are kept by item position and belong to the device of the current run.
 */
#include "FormatPrint.h"

#include "AppContext.h"
#include "Cp932.h"
#include "MessageBoxService.h"
#include "PrintMeasure.h"
#include "QtPrintDevice.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "ZvInifileBase.h"

#include <QPrinterInfo>

#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kDefaultFace = "MS UI Gothic";
constexpr const char* kShowSuffix = "_表示";
// The item of this name is drawn digit by digit when the layout is a single sheet.
constexpr const char* kPostalCodeItem = "郵便番号";
// Postal-code digits sit in the printed boxes of a postcard, this far apart.
constexpr int kPostalDigitPitchMm = 7;
// A box without width has no right edge to over-run.
constexpr int kUnboundedWidth = INT_MAX / 4;
// Measuring without any printer: the PDF printer at this resolution.
constexpr int kMeasureDpi = 600;
constexpr int kA4 = 9;

// A missing key reads as 0, which the callers rely on: no "Vert" means horizontal text, and no
// "Height" means a single line.
int Num(const DataItemMap& map, const char* key) {
  const DataItem* item = map.Find(key);
  return item ? item->GetInt() : 0;
}

std::string Str(const DataItemMap& map, const char* key) {
  const DataItem* item = map.Find(key);
  return item ? item->GetText() : std::string();
}

// Lines of a drawn text, broken at CR LF.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  SplitStdString(text, "\r\n", lines);
  return lines;
}

// Device units beyond an edge, as whole millimetres rounded up.
int CeilMM(double mm) { return mm > 0 ? static_cast<int>(std::ceil(mm - 1e-9)) : 0; }

struct DeviceBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The margins shift only the corner, never the size. They are added in millimetres before the
// conversion, so corner and margin are rounded once together.
DeviceBox ItemBox(CPrintDevice& dc, const DataItemMap& item, int marginH = 0, int marginV = 0) {
  return {MMToDeviceX(dc, Num(item, "Left") + marginH), MMToDeviceY(dc, Num(item, "Top") + marginV),
          MMToDeviceX(dc, Num(item, "Width")), MMToDeviceY(dc, Num(item, "Height"))};
}

}  // namespace

IPrintProgress::~IPrintProgress() = default;

CFormatPrint::CFormatPrint(int layoutMode) : m_nLayoutMode(layoutMode) {}

CFormatPrint::~CFormatPrint() = default;

int CFormatPrint::GetItemSourceType(const std::string& type) { return type == "Data" ? 0 : 1; }

// The index counts every name, even one without keys of its own, which is visited with an empty
// map. m_fonts and the records of LayoutPage depend on this numbering.
template <class Visit>
void CFormatPrint::ForEachItem(Visit visit) const {
  static const DataItemMap kNoKeys;
  int index = 0;
  for (const std::string& name : m_layout.nameList) {
    const DataItemMap* item = m_layout.Find(name);
    visit(index++, name, item ? *item : kNoKeys);
  }
}

bool CFormatPrint::SetFormat(void* userData, const PrintFormatSet& set, int shiftX, int shiftY,
                             PrintDataCallback callback) {
  // Only the pointer is kept, so the data behind it must live as long as texts are measured or
  // printed.
  m_pUserData = userData;
  m_layout = set.format;
  m_sheet = set.sheet;
  m_values = set.values;
  m_nPrintShiftX = shiftX;
  m_nPrintShiftY = shiftY;
  m_dataCallback = callback;
  // Without a settings file both debug switches keep the values they had.
  if (CZvInifileBase* settings = AppContext().Settings()) {
    m_bPrintOff = LeadingInt(settings->GetString("Debug", "PrintOff", "0")) == 1;
    m_bDrawItemRects = LeadingInt(settings->GetString("Debug", "PrintItemRect", "0")) == kItemRectsOn;
  }
  // Needs m_sheet, so it comes after the copies above.
  LoadSheetMargins();
  return true;
}

void CFormatPrint::SetPrinter(const std::string& printerName, int paperSize) {
  m_strPrinterName = printerName;
  m_nPaperSize = paperSize;
}

void CFormatPrint::LoadSheetMargins() {
  // Reset first, so that an object given a new format does not keep the old margins. They stay 0
  // for single sheets and for a card format without sheet data.
  m_nSheetMarginH = 0;
  m_nSheetMarginV = 0;
  if (m_nLayoutMode != kLayoutCards || m_sheet.items.empty()) return;
  m_nSheetMarginH = Num(m_sheet, "SheetMarginH");
  m_nSheetMarginV = Num(m_sheet, "SheetMarginV");
}

void CFormatPrint::CreateFonts(CPrintDevice& dc) {
  // Sizes depend on the device's resolution, so fonts of an earlier device must not stay.
  DeleteFonts();
  ForEachItem([&](int index, const std::string&, const DataItemMap& item) {
    const int points = Num(item, "FontHeight");
    // An item without a size gets no entry and is set in whatever font is current at its turn.
    if (points <= 0) return;
    std::string face = Str(item, "FontName");
    if (face.empty()) face = kDefaultFace;
    if (Num(item, "Vert")) {
      // The text runs down the page, so its height lies along the X axis and uses the X
      // resolution. 12 points at 600 dpi give 12 * 600 / 72 = 100, passed as -100.
      const int height = -MulDiv(points, dc.GetDeviceCaps(DevCap::LogPixelsX), 72);
      // Angles are in tenths of a degree, so 2700 turns the line by 270 degrees. The characters
      // turn with it only for a face whose name starts with "@".
      m_fonts[index] = CreateRotatedFont(height, 2700, face[0] == '@' ? 2700 : 0, true, face);
    } else {
      // The size goes in as tenths of a point: 12 points become 120.
      m_fonts[index] = CreatePointFont(dc, points * 10, face);
    }
  });
}

bool CFormatPrint::SelectItemFont(CPrintDevice& dc, int index) const {
  const auto it = m_fonts.find(index);
  if (it == m_fonts.end()) return false;
  dc.SelectFont(it->second);
  return true;
}

bool CFormatPrint::IsItemShown(const std::string& name) const {
  // For example, "郵便番号_表示" with the value 0 hides the item "郵便番号". An item without such a flag is
  // shown.
  const DataItem* flag = m_values.Find(name + kShowSuffix);
  return !(flag && flag->GetInt() == 0);
}

std::string CFormatPrint::GetItemText(const std::string& name, const DataItemMap& item, int recordIndex) const {
  std::string text;
  // A data item stays empty when it has no reference, when there is no callback, or when the
  // callback returns anything but 0. For the source "Clinic" the item's own "Text" is put before
  // the value.
  if (GetItemSourceType(Str(item, "Type")) == 0) {
    const std::string data = Str(item, "Data");
    if (!data.empty() && m_dataCallback) {
      std::string field, source;
      SplitPair("@", data, field, source);
      std::string value;
      int row = -1;
      if (m_dataCallback(m_pUserData, recordIndex, source, field, value, row) == 0)
        text = cp932::equalsNoCase(source, "Clinic") ? Str(item, "Text") + value : value;
    }
  } else if (const DataItem* value = m_values.Find(name)) {
    text = value->GetText();
  }
  // Added even to an empty text, so an item with a "BeforeText" or "AfterText" is drawn although
  // its value is missing.
  if (const std::string before = Str(item, "BeforeText"); !before.empty()) text = before + " " + text;
  if (const std::string after = Str(item, "AfterText"); !after.empty()) text += "　" + after;
  // In vertical text "1-2-3" becomes "1の2の3". This also changes dashes that came from the texts
  // added before and after.
  if (Num(item, "Vert")) {
    ReplaceAll(text, "－", "の");
    ReplaceAll(text, "-", "の");
  }
  // Both the two characters backslash and t and a real tab stand for a line break. Vertical
  // drawing later splits the text at these breaks.
  ReplaceAll(text, "\\t", "\r\n");
  ReplaceAll(text, "\t", "\r\n");
  return text;
}

// The item's font must be selected already, because the text height is taken from the device's
// current font.
bool CFormatPrint::FitItemText(CPrintDevice& dc, const DataItemMap& item, const std::string& text,
                               PrintItem& record) const {
  const DeviceBox b = ItemBox(dc, item);
  if (Num(item, "Vert")) return CheckExtentVert(dc, {b.x, b.y, b.x + b.w, b.y + b.h}, text, record);
  const bool oneLine = Num(item, "Height") == 0;
  // A box without height is as high as one line. One without width gets a right edge far out, yet
  // low enough that adding it to the corner does not overflow.
  const int height = oneLine ? dc.GetTextHeight() : b.h;
  // A box without width is drawn from its corner as far as the text goes.
  const int right = b.w > 0 ? b.x + b.w : b.x + kUnboundedWidth;
  unsigned format = GetAlignFormat(Str(item, "AlignHorz"));
  if (oneLine) format |= dt::kSingleLine;
  return CheckExtentHorz(dc, {b.x, b.y, right, b.y + height}, format, text, record);
}

int CFormatPrint::LayoutPage(CPrintDevice& dc, int page) {
  // One record per layout name, so the visit index can be used directly; hidden items keep a
  // record with only their name.
  items.assign(m_layout.nameList.size(), PrintItem());
  const PrintFont before = dc.CurrentFont();
  bool over = false;
  ForEachItem([&](int index, const std::string& name, const DataItemMap& item) {
    PrintItem& record = items[index];
    record.name = name;
    if (!IsItemShown(name)) return;
    SelectItemFont(dc, index);
    const DeviceBox b = ItemBox(dc, item);
    // Without width and height there is no edge to over-run, so the text is not measured.
    if (b.w <= 0 && b.h <= 0) return;
    // The first record is page 1, hence page - 1. The loop goes on after a text that is too long,
    // so that all records are filled.
    if (FitItemText(dc, item, GetItemText(name, item, page - 1), record)) over = true;
  });
  dc.SelectFont(before);
  return over ? kResultTextTooLong : kResultOk;
}

// Tries the chosen printer, then the system's default, then a PDF device; a null from one step
// leads to the next. The PDF device takes A4 when no paper size is set.
int CFormatPrint::CheckTextLengths(const std::string& itemName) {
  std::unique_ptr<CQtPrintDevice> dc;
  if (!m_strPrinterName.empty()) dc = CQtPrintDevice::ForPrinter(m_strPrinterName, m_nPaperSize, kOrientPortrait);
  if (!dc) {
    const std::string defaultPrinter = QPrinterInfo::defaultPrinterName().toStdString();
    if (!defaultPrinter.empty()) dc = CQtPrintDevice::ForPrinter(defaultPrinter, m_nPaperSize, kOrientPortrait);
  }
  if (!dc) dc = CQtPrintDevice::ForPdf(std::string(), kMeasureDpi, m_nPaperSize > 0 ? m_nPaperSize : kA4,
                                       kOrientPortrait);
  return CheckTextLengths(itemName, *dc);
}

int CFormatPrint::CheckTextLengths(const std::string& itemName, CPrintDevice& dc) {
  CreateFonts(dc);
  const PrintFont before = dc.CurrentFont();
  items.clear();
  bool over = false;
  ForEachItem([&](int index, const std::string& name, const DataItemMap& item) {
    // Skipped items get no record, so with a name given the list holds only the matches, and the
    // visit index cannot be used on it.
    if (!itemName.empty() && name != itemName) return;
    PrintItem& record = items.emplace_back();
    record.name = name;
    if (!IsItemShown(name)) return;
    SelectItemFont(dc, index);
    if (FitItemText(dc, item, GetItemText(name, item, 0), record)) over = true;
  });
  // A name that is not in the layout still gives one record, and the result is kResultOk.
  if (!itemName.empty() && items.empty()) items.emplace_back().name = itemName;
  dc.SelectFont(before);
  DeleteFonts();
  return over ? kResultTextTooLong : kResultOk;
}

CFormatPrint::Overflow CFormatPrint::ComputeOverflow(CPrintDevice& dc) const {
  const PrintRect p = GetPrintableRect(dc);
  // These start at 0 and only grow outwards: left and top go negative, right and bottom positive.
  // An item at x = 10 with the printable area starting at 25 gives left = -15.
  int left = 0, top = 0, right = 0, bottom = 0;  // device units beyond each edge
  const auto extend = [&](int x, int y, int w, int h) {
    left = std::min(left, x - p.left);
    top = std::min(top, y - p.top);
    right = std::max(right, x + w - p.right);
    bottom = std::max(bottom, y + h - p.bottom);
  };
  if (m_nLayoutMode == kLayoutSheet) {
    ForEachItem([&](int, const std::string& name, const DataItemMap& item) {
      if (!IsItemShown(name) || item.items.empty()) return;
      // The margins are added here because no viewport origin is set yet; DrawPage leaves them to
      // the origin.
      const DeviceBox b = ItemBox(dc, item, m_nSheetMarginH, m_nSheetMarginV);
      extend(b.x, b.y, std::max(b.w, 1), std::max(b.h, 1));
    });
  } else {
    const int cardW = Num(m_sheet, "CardWidth");
    const int cardH = Num(m_sheet, "CardHeight");
    const int columns = Num(m_sheet, "SheetNumX");
    const int rows = Num(m_sheet, "SheetNumY");
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const int x = MMToDeviceX(dc, m_nSheetMarginH + c * cardW);
        const int y = MMToDeviceY(dc, m_nSheetMarginV + r * cardH);
        // The size is the distance to the next card's edge, not a converted card width, so
        // rounding does not add up across the grid.
        extend(x, y, MMToDeviceX(dc, m_nSheetMarginH + (c + 1) * cardW) - x,
               MMToDeviceY(dc, m_nSheetMarginV + (r + 1) * cardH) - y);
      }
    }
  }
  Overflow o;
  // The sign is turned so that all four reach CeilMM as positive lengths. At 600 dpi, 15 units are
  // 0.635 mm and are reported as 1 mm.
  o.left = CeilMM(DeviceToMMX(dc, -left));
  o.top = CeilMM(DeviceToMMY(dc, -top));
  o.right = CeilMM(DeviceToMMX(dc, right));
  o.bottom = CeilMM(DeviceToMMY(dc, bottom));
  if (o.left || o.top || o.right || o.bottom) o.result = kResultOutsidePrintable;
  return o;
}

void CFormatPrint::ShowOverflow(const Overflow& o) const {
  std::string message = "印字が印刷可能範囲内に収まりません。印刷余白を調整してください。\n";
  if (o.top > 0) message += FormatStdString("\n上方向のはみ出し長さ %d mm", o.top);
  if (o.bottom > 0) message += FormatStdString("\n下方向のはみ出し長さ %d mm", o.bottom);
  if (o.left > 0) message += FormatStdString("\n左方向のはみ出し長さ %d mm", o.left);
  if (o.right > 0) message += FormatStdString("\n右方向のはみ出し長さ %d mm", o.right);
  AppContext().ShowMessage(message, std::string(), mb::kOk | mb::kIconWarning);
}

bool CFormatPrint::DoPrint(const PrintDialogData& data) {
  m_nLastResult = kResultOk;
  if (!data.dc) {
    m_nLastResult = kResultNoPrinter;
    return false;
  }
  CPrintDevice& dc = *data.dc;
  CreateFonts(dc);
  // Checked before StartDoc, so a layout that does not fit leaves no job behind.
  const Overflow overflow = ComputeOverflow(dc);
  if (overflow.result != kResultOk) {
    WriteTrace("[CFormatPrint::DoPrint] はみ出し量 = (%d, %d, %d, %d)\n", overflow.left, overflow.top, overflow.right,
               overflow.bottom);
    ShowOverflow(overflow);
    DeleteFonts();
    m_nLastResult = kResultOutsidePrintable;
    return false;
  }
  bool jobStarted = false;
  // With printing switched off no job is started, but the pages are still laid out and their texts
  // checked.
  if (!m_bPrintOff) {
    if (!dc.StartDoc(std::string())) {
      DeleteFonts();
      m_nLastResult = kResultSpoolerFailed;
      return false;
    }
    jobStarted = true;
  }
  const PrintRect margins = GetPrinterMargins(dc);
  // Pages 3 to 5 make a count of 3, and the progress is told 1, 2 and 3, while the data still
  // comes from records 2 to 4.
  const int pageCount = data.toPage - data.fromPage + 1;
  int pagesPrinted = 0;
  for (int page = data.fromPage; page <= data.toPage; ++page) {
    if (m_progress && !m_progress->OnPage(page - data.fromPage + 1, pageCount)) {
      m_nLastResult = kResultStopped;
      break;
    }
    // Comes before StartPage, so a page with a text that is too long is never begun.
    if (LayoutPage(dc, page) == kResultTextTooLong) {
      m_nLastResult = kResultTextTooLong;
      AppContext().ShowMessage("枠内に収まりません。文字列を短くしてください。", std::string(),
                               mb::kOk | mb::kIconWarning);
      break;
    }
    if (m_bPrintOff) continue;
    if (!dc.StartPage()) {
      m_nLastResult = kResultSpoolerFailed;
      break;
    }
    if (m_nLayoutMode == kLayoutSheet) {
      // Layout millimetres count from the paper's edge, but device units from the printable area,
      // so the printer's own margin is taken off.
      dc.SetViewportOrg(MMToDeviceX(dc, m_nSheetMarginH + m_nPrintShiftX) - margins.left,
                        MMToDeviceY(dc, m_nSheetMarginV + m_nPrintShiftY) - margins.top);
      DrawPage(dc, page);
    } else {
      DrawCardSheet(dc, page);
    }
    if (!dc.EndPage()) {
      m_nLastResult = kResultSpoolerFailed;
      break;
    }
    // Counts only pages that were ended without error. FinishRun uses it to decide whether there
    // is something worth keeping.
    ++pagesPrinted;
  }
  // A text that does not fit stops the run at its page; the pages before it
  // are printed and stay so (the user corrects the text and prints the rest).
  return FinishRun(dc, jobStarted, m_nLastResult == kResultTextTooLong && pagesPrinted > 0);
}

bool CFormatPrint::FinishRun(CPrintDevice& dc, bool jobStarted, bool keepPrinted) {
  // EndDoc runs for a good run and for one whose printed pages stay. Its failure replaces only
  // kResultOk, so the reason for an earlier stop is not lost.
  if (jobStarted) {
    // A run stopped by the user or refused by the spooler is cancelled whole.
    if (m_nLastResult != kResultOk && !keepPrinted)
      dc.AbortDoc();
    else if (!dc.EndDoc() && m_nLastResult == kResultOk)
      m_nLastResult = kResultSpoolerFailed;
  }
  DeleteFonts();
  return m_nLastResult == kResultOk;
}

void CFormatPrint::DrawCardSheet(CPrintDevice& dc, int page) const {
  const int cardW = Num(m_sheet, "CardWidth");
  const int cardH = Num(m_sheet, "CardHeight");
  const int columns = Num(m_sheet, "SheetNumX");
  const int rows = Num(m_sheet, "SheetNumY");
  const PrintRect margins = GetPrinterMargins(dc);
  if (m_bDrawItemRects) {
    const PrintSize paper = GetPhysicalPageSize(dc);
    dc.SetViewportOrg(-margins.left, -margins.top);
    dc.Rectangle({1, 1, paper.cx - 1, paper.cy - 1});
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Each card gets its own origin, so DrawPage can use the same item positions for all of
      // them. With CardWidth 91 and a margin of 14, the second column starts at 14 + 91 = 105 mm,
      // plus the shift.
      dc.SetViewportOrg(MMToDeviceX(dc, m_nSheetMarginH + c * cardW + m_nPrintShiftX) - margins.left,
                        MMToDeviceY(dc, m_nSheetMarginV + r * cardH + m_nPrintShiftY) - margins.top);
      if (m_bDrawItemRects) dc.Rectangle({0, 0, MMToDeviceX(dc, cardW), MMToDeviceY(dc, cardH)});
      DrawPage(dc, page);
    }
  }
}

void CFormatPrint::DrawPage(CPrintDevice& dc, int page) const {
  const PrintPen oldPen = dc.SelectPen({MMToDeviceX(dc, 3) / 10, 0x000000});
  const PrintFont oldFont = dc.CurrentFont();
  const int pen = dc.CurrentPen().width;
  dc.SetBkMode(kTransparent);
  if (m_bDrawItemRects) {
    const PrintSize paper = GetPhysicalPageSize(dc);
    dc.Rectangle({5, 5, paper.cx - 5, paper.cy - 5});
    dc.Rectangle(GetPrintableRect(dc));
  }
  ForEachItem([&](int index, const std::string& name, const DataItemMap& item) {
    if (!IsItemShown(name)) return;
    SelectItemFont(dc, index);
    const DeviceBox b = ItemBox(dc, item);
    // Built again after LayoutPage, and once more for every card, so the callback must give the
    // same answer each time it is asked for a record.
    const std::string text = GetItemText(name, item, page - 1);
    if (text.empty()) return;
    const int lineHeight = dc.GetTextHeight();
    // Vertical items end here, so alignment and underline do not apply to them.
    if (Num(item, "Vert")) {
      // Columns from right to left.
      const std::vector<std::string> lines = SplitCrLf(text);
      // With a line height of 100 and a box at x = 1000, three lines start at 1000, 900 and 800.
      for (std::size_t k = 0; k < lines.size(); ++k)
        dc.TextOut(b.x - static_cast<int>(k) * lineHeight, b.y, lines[k]);
      return;
    }
    const bool underline = Num(item, "UnderLine") >= 1;
    const int height = b.h != 0 ? b.h : lineHeight;
    // Without a width there is nothing to align in. The text starts at the corner, and its
    // underline is as long as the text itself.
    if (b.w <= 0) {
      dc.TextOut(b.x, b.y, text);
      if (underline) {
        dc.MoveTo(b.x, b.y + height + 2 * pen);
        dc.LineTo(b.x + dc.GetTextExtent(text).cx, b.y + height + 2 * pen);
      }
      return;
    }
    PrintRect box{b.x, b.y, b.x + b.w, b.y + height};
    if (m_nLayoutMode == kLayoutSheet && name == kPostalCodeItem)
      DrawPostalCode(dc, box, text);
    else
      dc.DrawText(text, box, GetAlignFormat(Str(item, "AlignHorz")));
    // Here the line spans the whole box, however short the text, and lies two pen widths below it.
    if (underline) {
      dc.MoveTo(b.x, box.bottom + 2 * pen);
      dc.LineTo(b.x + b.w, box.bottom + 2 * pen);
    }
  });
  // Restored so that the next card or page starts from the same font and pen.
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
}

void CFormatPrint::DrawPostalCode(CPrintDevice& dc, const PrintRect& box, const std::string& text) const {
  std::string digits = text;
  ReplaceAll(digits, "-", "");
  // Converted once and multiplied per box: the seventh digit of "123-4567" stands six pitches,
  // about 42 mm, from the left edge.
  const int pitch = MMToDeviceX(dc, kPostalDigitPitchMm);
  // One character per box (a character, not a byte, so that no character is drawn in halves).
  int i = 0;
  for (std::size_t pos = 0; pos < digits.size(); ++i) {
    const std::size_t n = cp932::utf8CharLengthAt(digits, pos);
    dc.TextOut(box.left + i * pitch, box.top, digits.substr(pos, n));
    pos += n;
  }
}
