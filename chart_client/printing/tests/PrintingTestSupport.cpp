#include "PrintingTestSupport.h"

#include "PrintFmtFile.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

namespace printingtest {
namespace {

DataItem Number(const std::string& name, int value) {
  DataItem item(name, kKindLong);
  item.SetValue(kKindLong, value);
  return item;
}

DataItem Text(const std::string& name, const std::string& value) {
  DataItem item(name, kKindText);
  item.SetValueFromText(kKindText, value);
  return item;
}

void Put(DataItemMap& map, DataItem item) {
  const std::string key = item.name;
  if (!map.Find(key)) map.nameList.push_back(key);
  map.items[key] = std::move(item);
}

constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace

DataItemMap LayoutItem(const Box& box) {
  DataItemMap map;
  map.name = box.name;
  Put(map, Number("Top", box.top));
  Put(map, Number("Left", box.left));
  Put(map, Number("Vert", box.vert));
  Put(map, Number("Width", box.width));
  Put(map, Number("Height", box.height));
  Put(map, Text("AlignHorz", box.align));
  Put(map, Text("FontName", box.fontName));
  Put(map, Number("FontHeight", box.fontHeight));
  Put(map, Number("UnderLine", box.underline));
  Put(map, Text("BeforeText", box.before));
  Put(map, Text("AfterText", box.after));
  Put(map, Text("Type", box.type));
  if (!box.text.empty()) Put(map, Text("Text", box.text));
  if (!box.data.empty()) Put(map, Text("Data", box.data));
  return map;
}

PrintFormatSet MakeFormat(const std::vector<Box>& boxes, const std::vector<std::pair<std::string, std::string>>& values) {
  PrintFormatSet set;
  for (const Box& box : boxes) {
    set.format.maps[box.name] = LayoutItem(box);
    set.format.nameList.push_back(box.name);
  }
  for (const auto& [key, value] : values) Put(set.values, Text(key, value));
  return set;
}

void SetShowFlag(PrintFormatSet& set, const std::string& item, int value) {
  DataItem flag(item + "_表示", kKindBool);
  flag.SetValue(kKindBool, value);
  Put(set.values, flag);
}

void SetSheet(PrintFormatSet& set, int cardWidth, int cardHeight, int columns, int rows, int marginH, int marginV) {
  set.sheet.Clear();
  Put(set.sheet, Number("SheetNumX", columns));
  Put(set.sheet, Number("SheetNumY", rows));
  Put(set.sheet, Number("SheetMarginH", marginH));
  Put(set.sheet, Number("SheetMarginV", marginV));
  Put(set.sheet, Number("CardWidth", cardWidth));
  Put(set.sheet, Number("CardHeight", cardHeight));
}

bool LoadShippedFormat(int kind, PrintFormatSet& set) {
  CPrintFmtFile files(testsupport::sourceDir() + "/data/shipped/PRINTFMT");
  return files.LoadPrintFormatList(kind, set.format) && files.LoadSheetFormat(kind, set.sheet);
}

RecordingMetrics Paper(double widthMm, double heightMm, int dpi, double marginMm) {
  const auto units = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4); };
  RecordingMetrics m;
  m.logPixelsX = m.logPixelsY = dpi;
  m.physicalWidth = units(widthMm);
  m.physicalHeight = units(heightMm);
  m.physicalOffsetX = m.physicalOffsetY = units(marginMm);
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

std::vector<PdfWord> PdfWords(const std::string& pdfPath) {
  QProcess p;
  p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(pdfPath), "-"});
  std::vector<PdfWord> words;
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(2000);
    return words;
  }
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // Some glyphs read back as their compatibility forms (a Kangxi radical for 田).
    words.push_back({m.captured(5).normalized(QString::NormalizationForm_KC).toStdString(), m.captured(1).toDouble() / kPointsPerMm,
                     m.captured(2).toDouble() / kPointsPerMm, m.captured(3).toDouble() / kPointsPerMm,
                     m.captured(4).toDouble() / kPointsPerMm});
  }
  return words;
}

}  // namespace printingtest
