/*
 * Turns short box descriptions into the print format sets the engine takes, and reads back what
 * came out, from a recording device or from a PDF. Tests start with MakeFormat or
 * LoadShippedFormat, may add show flags or a sheet to that same set, and then hand it to an
 * engine. Paper gives the metrics a recording device is built with. The fixture publishes its own
 * context as the application's for the length of a test, so code that asks for settings or shows a
 * message gets the fixture's.
 */
#include "PrintingTestSupport.h"

#include "PdfWords.h"
#include "PrintFmtFile.h"
#include "PrintRecordItems.h"
#include "TestSupport.h"

namespace printingtest {
namespace {
// There are 72 points and 25.4 mm to the inch, so about 2.835 points to the millimetre; a width of
// 595.28 points becomes 210 mm.
constexpr double kPointsPerMm = 72.0 / 25.4;
}  // namespace

DataItemMap LayoutItem(const Box& box) {
  DataItemMap map;
  map.name = box.name;
  SetLongItem(map, "Top", box.top);
  SetLongItem(map, "Left", box.left);
  SetLongItem(map, "Vert", box.vert);
  SetLongItem(map, "Width", box.width);
  SetLongItem(map, "Height", box.height);
  SetTextItem(map, "AlignHorz", box.align);
  SetTextItem(map, "FontName", box.fontName);
  SetLongItem(map, "FontHeight", box.fontHeight);
  SetLongItem(map, "UnderLine", box.underline);
  SetTextItem(map, "BeforeText", box.before);
  SetTextItem(map, "AfterText", box.after);
  SetTextItem(map, "Type", box.type);
  // These two keys are left out when empty, so a reader meets a missing key here, not an empty
  // text as with "BeforeText".
  if (!box.text.empty()) SetTextItem(map, "Text", box.text);
  if (!box.data.empty()) SetTextItem(map, "Data", box.data);
  return map;
}

// Two boxes of one name share a single map entry, where the later one wins, yet the name stands
// twice in the list.
PrintFormatSet MakeFormat(const std::vector<Box>& boxes, const std::vector<std::pair<std::string, std::string>>& values) {
  PrintFormatSet set;
  for (const Box& box : boxes) {
    set.format.maps[box.name] = LayoutItem(box);
    set.format.nameList.push_back(box.name);
  }
  for (const auto& [key, value] : values) SetTextItem(set.values, key, value);
  return set;
}

// The flag sits among the values under the item's name plus a suffix: "名前" is governed by "名前_表示".
void SetShowFlag(PrintFormatSet& set, const std::string& item, int value) {
  DataItem& flag = RecordItem(set.values, item + "_表示");
  flag.kind = kKindBool;
  flag.SetValue(kKindBool, value);
}

void SetSheet(PrintFormatSet& set, int cardWidth, int cardHeight, int columns, int rows, int marginH, int marginV) {
  // Without this, keys of an earlier sheet could stay beside the six written below.
  set.sheet.Clear();
  SetLongItem(set.sheet, "SheetNumX", columns);
  SetLongItem(set.sheet, "SheetNumY", rows);
  SetLongItem(set.sheet, "SheetMarginH", marginH);
  SetLongItem(set.sheet, "SheetMarginV", marginV);
  SetLongItem(set.sheet, "CardWidth", cardWidth);
  SetLongItem(set.sheet, "CardHeight", cardHeight);
}

bool LoadShippedFormat(int kind, PrintFormatSet& set) {
  CPrintFmtFile files(testsupport::sourceDir() + "/data/shipped/PRINTFMT");
  // The sheet is read after the layout, so a false result can leave the layout already filled in.
  return files.LoadPrintFormatList(kind, set.format) && files.LoadSheetFormat(kind, set.sheet);
}

RecordingMetrics Paper(double widthMm, double heightMm, int dpi, double marginMm) {
  // The cast cuts off the fraction: 210 mm at 600 dpi is 4960.6 and gives 4960, and a 5 mm margin
  // gives 118.
  const auto units = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4); };
  RecordingMetrics m;
  m.logPixelsX = m.logPixelsY = dpi;
  m.physicalWidth = units(widthMm);
  m.physicalHeight = units(heightMm);
  m.physicalOffsetX = m.physicalOffsetY = units(marginMm);
  // Worked out from the cut figures so that both offsets and the printable width add up to the
  // paper exactly: 4960 - 2 * 118 = 4724.
  m.horzRes = m.physicalWidth - 2 * m.physicalOffsetX;
  m.vertRes = m.physicalHeight - 2 * m.physicalOffsetY;
  return m;
}

void EngineFixture::SetUp() {
  m_dir = testsupport::makeTempDir("printing");
  m_context.settings.SetFilePath(m_dir + "/Dovra4.ini");
  SetAppContext(&m_context);
  m_context.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
    m_boxes.push_back(request);
    return IDOK;
  });
}

// The context is a member of the fixture and dies with it, so the global pointer must be dropped
// first.
void EngineFixture::TearDown() { SetAppContext(nullptr); }

std::vector<std::string> EngineFixture::Messages() const {
  std::vector<std::string> texts;
  for (const auto& box : m_boxes) texts.push_back(box.text);
  return texts;
}

std::vector<std::string> RunTexts(const CRecordingPrintDevice& dc) {
  std::vector<std::string> texts;
  for (const auto& op : dc.TextOps()) texts.push_back(op.text);
  return texts;
}

// Nothing is put between the runs, so a text drawn as "山田" and "太郎" is still found as "山田太郎".
std::string JoinedText(const CRecordingPrintDevice& dc) {
  std::string all;
  for (const auto& text : RunTexts(dc)) all += text;
  return all;
}

int CountOps(const CRecordingPrintDevice& dc, RecordedOp::Kind kind) {
  int n = 0;
  for (const auto& op : dc.Ops()) n += op.kind == kind;
  return n;
}

std::vector<PdfWord> PdfWords(const std::string& pdfPath, int page) {
  std::vector<PdfWord> words;
  // The namespace is needed: the bare name would find this function itself.
  for (const auto& w : testsupport::PdfWords(pdfPath, page))
    words.push_back(
        {w.text, w.xMin / kPointsPerMm, w.yMin / kPointsPerMm, w.xMax / kPointsPerMm, w.yMax / kPointsPerMm});
  return words;
}

}  // namespace printingtest
