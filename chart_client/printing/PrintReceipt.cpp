/*
 * Lays out and prints a receipt: a header of clinic, addressee and amount texts, then a table of
 * visits that may run over several pages. Init copies the request, the rows and the formats into
 * members; Print needs them and goes through PrepareLayout, the paper and page questions, the
 * fitting of the texts and the pages, in that order. Millimetre values become device units, and
 * m_scale shrinks positions and fonts on paper narrower than A4. headerItems and cellItems hold
 * what the measuring found, and the questions about overlong text are asked from them.
 */
#include "PrintReceipt.h"

#include "AppContext.h"
#include "FormatPrintRun.h"
#include "ItemPath.h"
#include "MessageBoxService.h"
#include "PrintMeasure.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Margins the content keeps from the paper's edges, in millimetres.
constexpr double kWantedLeft = 15.0;
constexpr double kWantedTop = 10.0;
constexpr double kWantedRight = 15.0;
constexpr double kWantedBottom = 10.0;
// The printable width of an A4 sheet, against which narrower papers shrink.
constexpr double kA4WidthMm = 209.9;
constexpr int kMinFontTenths = 60;
// In device units, taken off both the left and the right side of a table cell when it is drawn.
constexpr int kCellInset = 20;
constexpr const char* kVisitKindHeader = "種類";

constexpr const char* kClinicTooLong =
    "診療所情報の文字列が枠内に収まりません。文字列を短くしてから再度印刷してください。";
constexpr const char* kFieldSmaller = "%sの文字列が枠内に収まりません。文字を小さくして印刷しますか？";
constexpr const char* kPaperWidthUnknown = "用紙の幅が取得できないため印刷できません。用紙サイズを確認してください。";
constexpr const char* kStartDocFailed = "印刷を開始できませんでした。";
constexpr const char* kPageFailed = "印刷中にエラーが発生したため、印刷を中止しました。";

int Ask(const std::string& text, unsigned type) {
  return AppContext().ShowMessage(text, std::string(), type);
}

// The items of a format in the format's order.
std::vector<std::pair<std::string, const DataItemMap*>> ItemsInOrder(const DataItemMapMap& format) {
  std::vector<std::pair<std::string, const DataItemMap*>> items;
  // Names without a map are dropped. The pointers go into format, which must outlive the result.
  for (const std::string& name : format.nameList)
    if (const DataItemMap* map = format.Find(name)) items.emplace_back(name, map);
  if (items.empty())
    for (const auto& [name, map] : format.maps) items.emplace_back(name, &map);
  return items;
}

// An absent key and one without a value are treated alike, so a missing "Left" reads as 0, not as
// the -1 that means no position of its own.
int IntOf(const DataItemMap& map, const char* key, int fallback = 0) {
  const DataItem* item = map.Find(key);
  return item && item->HasValue() ? item->GetInt() : fallback;
}

std::string TextOf(const DataItemMap& map, const char* key) {
  const DataItem* item = map.Find(key);
  return item && item->HasValue() ? item->GetText() : std::string();
}

// The whole number a fee cell starts with; 0 for none.
std::int64_t FeeValue(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The clinic block: each item's field of the clinic information and the
// label printed before a field that is not empty.
struct ClinicItem {
  int id;
  const char* field;
  const char* label;
};
// An ID found here takes its text from the clinic information in BuildHeaderTexts. The label is
// added only to a value, so "TEL " does not stand alone.
constexpr ClinicItem kClinicItems[] = {
    {7, "診療所名", ""},
    {8, "施術者名", ""},
    {9, "あん摩・マッサージ・指圧師_免許番号", "あん摩・マッサージ・指圧師 免許番号 "},
    {10, "はり師免許番号", "はり師免許番号 "},
    {11, "灸師免許番号", "灸師免許番号 "},
    {12, "郵便番号", "〒 "},
    {13, "住所１", ""},
    {14, "住所２", ""},
    {15, "電話番号", "TEL "},
    {16, "ＦＡＸ", "FAX "},
};

const ClinicItem* FindClinicItem(int id) {
  for (const ClinicItem& item : kClinicItems)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace

IReceiptSource::~IReceiptSource() = default;

CPrintReceipt::CPrintReceipt() = default;
CPrintReceipt::~CPrintReceipt() = default;

// The ID is the index into the table, whose first entry is a filler because IDs start at 1. The
// table must reach as far as kIdDetailTitle. An ID outside the range gives an empty name, and Init
// then falls back to the format's own item name.
std::string CPrintReceipt::HeaderItemName(int id) {
  static const char* const kNames[] = {
      "",           "発行日",   "タイトル",       "宛名",           "金額",          "但し書き",
      "領収",       "診療所名", "施術者名",       "あん摩・マッサージ・指圧師_免許番号", "はり師免許番号",
      "灸師免許番号", "郵便番号", "住所１",         "住所２",         "電話",          "ＦＡＸ",
      "明細タイトル"};
  return id >= 1 && id <= kIdDetailTitle ? kNames[id] : std::string();
}

// Four columns are fixed, the additional item adds one and the chief complaint setting adds two:
// with both the count is 7. A format that supplies fewer columns lowers it, which keeps indexes
// into m_columns and m_widths valid.
int CPrintReceipt::ColumnCount() const {
  int count = 4;
  if (!m_request.additionalItemPath.empty()) count += 1;
  if (m_request.withChiefComplaint) count += 2;
  return std::min(count, static_cast<int>(m_columns.size()));
}

const ReceiptHeaderItem* CPrintReceipt::HeaderItem(int id) const {
  for (const ReceiptHeaderItem& item : m_header)
    if (item.id == id) return &item;
  return nullptr;
}

// --- building the document ----------------------------------------------------

bool CPrintReceipt::Init(IReceiptSource& dialog, const DataItemMap& patient, const ReceiptRequest& request,
                         const DataItemMapMap& headerFormat, const DataItemMapMap& listFormat, int leftOffsetMm,
                         int topOffsetMm) {
  m_dialog = &dialog;
  m_request = request;
  m_header.clear();
  m_columns.clear();
  m_rows.clear();
  m_amount = 0;
  m_listFace.clear();
  m_listFontHeight = 0;
  const auto headerItems = ItemsInOrder(headerFormat);
  const auto listItems = ItemsInOrder(listFormat);
  if (headerItems.empty() || listItems.empty()) return false;
  m_leftOffset = leftOffsetMm;
  m_topOffset = topOffsetMm;

  m_additionalName.clear();
  if (!request.additionalItemPath.empty()) {
    const std::string& path = request.additionalItemPath;
    const std::size_t slash = path.rfind('/');
    m_additionalName = slash == std::string::npos ? path : path.substr(slash + 1);
  }

  // At most seven cells are taken, fewer when the format or the delivered row has fewer.
  const std::size_t cellCount = std::min<std::size_t>(listItems.size(), 7);
  for (int visitId : request.checkedRows) {
    std::vector<std::string> cells;
    if (!dialog.FindListRow(visitId, cells)) continue;
    ReceiptRow row;
    for (std::size_t k = 0; k < cellCount && k < cells.size(); ++k) row[k] = cells[k];
    // Columns 1 to 3 hold the fees. FeeValue stops where the number ends, so "1200円" counts 1200
    // but "1,200" would count 1; the cells must come without commas.
    for (int k = 1; k <= 3; ++k) m_amount += FeeValue(row[k]);
    m_rows.push_back(row);
  }

  DataItemMap clinic;
  // Without clinic information the receipt is still built; its clinic lines then have no text and
  // are not drawn.
  if (dialog.FetchClinicInfo(clinic) != 0) clinic.Clear();

  m_listTopFirst = 0;
  m_listTopLater = 0;
  for (const auto& [itemName, map] : headerItems) {
    if (static_cast<int>(m_header.size()) >= kMaxHeaderItems) break;
    ReceiptHeaderItem item;
    item.id = IntOf(*map, "ID");
    item.name = HeaderItemName(item.id);
    if (item.name.empty()) item.name = itemName;
    item.align = GetAlignFormat(TextOf(*map, "AlignHorz"));
    item.left = IntOf(*map, "Left");
    const int width = IntOf(*map, "Width");
    // A left of -1 means the item has no box of its own: DrawHeader gives it the full frame width
    // and FitHeaderItem does not measure it.
    item.right = item.left == -1 ? -1 : item.left + width;
    item.top = IntOf(*map, "Top");
    item.faceName = TextOf(*map, "FontName");
    item.fontSize = IntOf(*map, "FontHeight");
    item.bold = IntOf(*map, "Bold") != 0;
    item.italic = IntOf(*map, "Italic") != 0;
    item.underline = IntOf(*map, "UnderLine") != 0;
    WriteTrace("[CPrintReceipt::Init] <%s> width = %d\n", item.name.c_str(), width);
    // Two header items also place the table: later pages start it from the height of the issue
    // date, and the rows of page 1 are counted from 2 mm below the top of the detail title. A
    // format without these items leaves 0.
    if (item.id == kIdIssueDate) m_listTopLater = item.top;
    if (item.id == kIdDetailTitle) m_listTopFirst = item.top + 2;
    m_header.push_back(item);
  }
  // The texts need m_amount from the rows above; run earlier, the amount line would show 0.
  BuildHeaderTexts(patient, clinic);
  BuildColumns(listFormat);
  return true;
}

std::string CPrintReceipt::ClinicFieldName(int id) {
  const ClinicItem* item = FindClinicItem(id);
  return item ? item->field : std::string();
}

void CPrintReceipt::BuildHeaderTexts(const DataItemMap& patient, const DataItemMap& clinic) {
  for (ReceiptHeaderItem& item : m_header) {
    if (const ClinicItem* source = FindClinicItem(item.id)) {
      const std::string field = TextOf(clinic, source->field);
      item.text = field.empty() ? std::string() : source->label + field;
      continue;
    }
    switch (item.id) {
      case 1: item.text = m_request.issueDate; break;
      case 2: item.text = "－ " + m_request.title + " －"; break;
      case 3: item.text = TextOf(patient, "名前") + " 様"; break;
      case 4: item.text = FormatStdString(" 金額 ￥%s- ", FormatWithCommas64(m_amount).c_str()); break;
      case 5: item.text = m_request.proviso; break;
      case 6:
        item.text = m_request.title.find("領収") != std::string::npos ? "上記金額正に領収致しました"
                                                                        : "上記金額を請求致します";
        break;
      case 17: item.text = "診療明細"; break;
      default: item.text.clear(); break;
    }
  }
}

// Columns whose option is off are left out, so m_columns holds the printed ones in format order.
// The list font comes from the first kept column with a font height; the fonts of the others are
// not used.
void CPrintReceipt::BuildColumns(const DataItemMapMap& listFormat) {
  const bool additional = !m_request.additionalItemPath.empty();
  for (const auto& [itemName, map] : ItemsInOrder(listFormat)) {
    ReceiptColumn column;
    column.id = IntOf(*map, "ID");
    column.align = GetAlignFormat(TextOf(*map, "AlignHorz"));
    if ((column.id == kColChiefComplaint || column.id == kColVisitKind) && !m_request.withChiefComplaint) continue;
    if (column.id == kColAdditional && !additional) continue;
    column.header = itemName;
    if (column.id == kColAdditional) {
      const int kind = m_request.additionalItemKind;
      column.align = kind == 2 || kind == 3 ? dt::kRight : dt::kLeft;
      column.header = m_additionalName;
    }
    column.width = IntOf(*map, "Width");
    const int fontHeight = IntOf(*map, "FontHeight");
    if (m_listFontHeight == 0 && fontHeight != 0) {
      m_listFace = TextOf(*map, "FontName");
      m_listFontHeight = fontHeight;
    }
    m_columns.push_back(column);
  }
}

// --- layout -----------------------------------------------------------------------

int CPrintReceipt::ScaledX(CPrintDevice& dc, double mm) const {
  // An inch is 25.4 mm: at 600 pixels per inch and a scale of 0.5, 25.4 mm become 300 units. The
  // cast drops a fraction. m_scale must be set first.
  return static_cast<int>(dc.GetDeviceCaps(DevCap::LogPixelsX) * mm / 25.4 * m_scale);
}

int CPrintReceipt::ScaledY(CPrintDevice& dc, double mm) const {
  return static_cast<int>(dc.GetDeviceCaps(DevCap::LogPixelsY) * mm / 25.4 * m_scale);
}

bool CPrintReceipt::PrepareLayout(CPrintDevice& dc, int paperWidth) {
  // A paper whose width the printer does not give would make every font and
  // position nothing: it is refused rather than printed blank.
  if (paperWidth <= 0) {
    WriteTrace("[CPrintReceipt::Print] ▲ 用紙幅が取得できません (%d)\n", paperWidth);
    Ask(kPaperWidthUnknown, mb::kOk | mb::kIconWarning);
    return false;
  }
  m_unprintable = GetPrinterMargins(dc);
  const int sides = m_unprintable.left + m_unprintable.right;
  // paperWidth is in tenths of a millimetre: 2100 is 210 mm.
  const int printable = MMToDeviceX(dc, paperWidth / 10.0) - sides;
  const int a4 = MMToDeviceX(dc, kA4WidthMm) - sides;
  // Compares what is printable on this paper with what the same sides leave on A4. At 10 units per
  // mm and sides of 100 units, a 182 mm paper gives 1720 / 1999, about 0.86. Wider paper stays at
  // 1, so nothing is enlarged.
  m_scale = a4 > 0 ? std::min(1.0, static_cast<double>(printable) / a4) : 1.0;
  if (m_scale <= 0) {
    Ask(kPaperWidthUnknown, mb::kOk | mb::kIconWarning);
    return false;
  }
  // The printer's own unprintable edge counts towards the wanted margin, and only the rest is
  // scaled. With 5 mm unprintable, 15 mm wanted and a scale of 0.5, the margin is 5 + 5 = 10 mm.
  // An edge already wider than wanted is taken as it is.
  const auto margin = [&](int unprintable, double wanted, bool horizontal) {
    const double mm = horizontal ? DeviceToMMX(dc, unprintable) : DeviceToMMY(dc, unprintable);
    const double rest = std::max(0.0, wanted - mm);
    return unprintable + (horizontal ? ScaledX(dc, rest) : ScaledY(dc, rest));
  };
  m_content = {margin(m_unprintable.left, kWantedLeft, true), margin(m_unprintable.top, kWantedTop, false),
               margin(m_unprintable.right, kWantedRight, true), margin(m_unprintable.bottom, kWantedBottom, false)};
  // The order matters: CreateFonts uses m_scale, FitColumns sets the row height from the final
  // list font, and CountPages divides the rows by that height.
  CreateFonts(dc);
  FitColumns(dc);
  CountPages(dc);
  return true;
}

void CPrintReceipt::CreateFonts(CPrintDevice& dc) {
  m_headerFonts.clear();
  m_headerTenths.clear();
  for (const ReceiptHeaderItem& item : m_header) {
    // One entry per header item, in the order of m_header, so one index fits all three lists. A 10
    // pt item at scale 0.5 would be 50 tenths and is raised to 60, which is 6 pt.
    m_headerTenths.push_back(std::max(kMinFontTenths, static_cast<int>(item.fontSize * 10 * m_scale)));
    m_headerFonts.push_back(MakeHeaderFont(dc, item, m_headerTenths.back()));
  }
  m_listFont = CreatePointFont(dc, std::max(kMinFontTenths, static_cast<int>(m_listFontHeight * 10 * m_scale)),
                               m_listFace);
  m_notesFont = CreatePointFont(dc, static_cast<int>(100 * m_scale), kNotesFace);
}

PrintFont CPrintReceipt::MakeHeaderFont(CPrintDevice& dc, const ReceiptHeaderItem& item, int tenths) {
  const PrintFont sized = CreatePointFont(dc, tenths, item.faceName);
  return CreateTextFont(item.faceName, sized.height, item.bold, item.underline);
}

// Column widths start at their full size in millimetres, without m_scale. If the visible ones are
// wider than the content area, all shrink by one factor and the list font with them: 2000 units
// for 1800 available give 0.9, so 300 becomes 270 and 10 pt becomes 9 pt. Truncation keeps the sum
// within the area.
void CPrintReceipt::FitColumns(CPrintDevice& dc) {
  m_widths.clear();
  for (const ReceiptColumn& column : m_columns) m_widths.push_back(MMToDeviceX(dc, column.width));
  m_listFontSize = m_listFontHeight * m_scale;
  const int available = dc.GetDeviceCaps(DevCap::PhysicalWidth) - m_content.left - m_content.right;
  long long sum = 0;
  for (int i = 0; i < ColumnCount(); ++i) sum += m_widths[i];
  if (sum > available && sum > 0) {
    const double factor = static_cast<double>(available) / sum;
    for (int& width : m_widths) width = static_cast<int>(width * factor);
    m_listFontSize *= factor;
  }
  m_listFont = CreatePointFont(dc, std::max(kMinFontTenths, static_cast<int>(m_listFontSize * 10)), m_listFace);
  const PrintFont old = dc.SelectFont(m_listFont);
  m_rowHeight = static_cast<int>(dc.GetTextExtent("あ").cy * 1.4);
  dc.SelectFont(old);
}

// Walks the rows to find how many go on page 1 and on page 2; DrawTable gives later pages as many
// as page 2. With a row height of 100, a start of 1000 and a limit of 1500, rows are taken at y
// 1000, 1100 and 1200, and the fourth opens a new page. Without any rows the count is still 1.
void CPrintReceipt::CountPages(CPrintDevice& dc) {
  int y = ScaledY(dc, m_listTopFirst);
  const int limit = dc.GetDeviceCaps(DevCap::PhysicalHeight) - 3 * m_rowHeight - m_content.bottom;
  int page = 1;
  m_rowsFirst = 0;
  m_rowsLater = 0;
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    if (y + 2 * m_rowHeight < limit) {
      y += m_rowHeight;
    } else {
      ++page;
      y = ScaledY(dc, m_listTopLater);
    }
    if (page == 1) ++m_rowsFirst;
    if (page == 2) ++m_rowsLater;
  }
  m_pageCount = page;
}

void CPrintReceipt::SizeFitLists() {
  const int columns = ColumnCount();
  headerItems.resize(m_header.size());
  // The cell records lie row by row and cover only the columns from position 4 on, the ones whose
  // text is measured. With four columns or fewer the list is empty.
  cellItems.resize(static_cast<std::size_t>(std::max(0, columns - 4)) * m_rows.size());
}

template <class Visit>
void CPrintReceipt::ForEachTextCell(Visit visit) {
  SizeFitLists();
  const int columns = ColumnCount();
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    for (int pos = 4; pos < columns; ++pos) {
      PrintItem& record = cellItems[r * (columns - 4) + (pos - 4)];
      record.name = m_columns[pos].header;
      visit(static_cast<int>(r), pos, m_rows[r][pos], record);
    }
  }
}

// True means the text is cut, the opposite of FitHeaderItem. m_columnFonts must be filled before,
// as AdjustAdditemFontSize does.
bool CPrintReceipt::FitCell(CPrintDevice& dc, int position, const std::string& text, PrintItem& record) {
  const PrintFont old = dc.SelectFont(m_columnFonts[position - 4]);
  const bool cut = CheckExtentHorz(dc, {0, 0, m_widths[position], m_rowHeight}, dt::kSingleLine, text, record);
  dc.SelectFont(old);
  return cut;
}

void CPrintReceipt::AdjustAdditemFontSize(CPrintDevice& dc) {
  // Cells are measured in the font they start at when printed, so what the
  // check lets through is what fits on paper.
  const int start = static_cast<int>(m_listFontSize * 10);
  double size[3];
  for (int p = 0; p < 3; ++p) {
    size[p] = start;
    m_columnFonts[p] = CreatePointFont(dc, std::max(kMinFontTenths, start), m_listFace);
  }
  ForEachTextCell([&](int row, int pos, const std::string& text, PrintItem& record) {
    if (record.name == kVisitKindHeader || text.empty()) return;
    if (!FitCell(dc, pos, text, record) || record.lineLengths.empty() || record.lineLengths[0] <= 0) return;
    const int length = record.lineLengths[0];
    // The part that fits gives the ratio: a text 400 units long with 100 over gives 0.75, which
    // takes 100 tenths to 75.
    const double ratio = static_cast<double>(length - record.lineOverruns[0]) / length;
    size[pos - 4] *= ratio;
    WriteTrace("[CPrintReceipt::AdjustAdditemFontSize] ▲ Over %d-%d <%s> scale = %3.1f sizeMin[%d] = %d\n", row,
               pos, record.name.c_str(), ratio, pos - 4, static_cast<int>(size[pos - 4]));
  });
  for (int p = 0; p < 3; ++p) {
    m_columnTenths[p] = static_cast<int>(size[p]);
    // The floor applies when the font is made, so a column needing less than 6 pt can still
    // overrun, and Print then asks about it.
    m_columnFonts[p] = CreatePointFont(dc, std::max(kMinFontTenths, m_columnTenths[p]), m_listFace);
  }
}

bool CPrintReceipt::FitHeaderItem(CPrintDevice& dc, std::size_t index) {
  const ReceiptHeaderItem& item = m_header[index];
  PrintItem& record = headerItems[index];
  record.name = item.name;
  // Nothing to measure counts as fitting: the received line, an empty text, or an item whose left
  // or right edge is not above 0.
  if (item.id == kIdReceived || item.text.empty() || item.left <= 0 || item.right <= 0) return true;
  const PrintFont old = dc.SelectFont(m_headerFonts[index]);
  const PrintRect box{0, 0, ScaledX(dc, item.right - item.left), m_rowHeight};
  const bool cut = CheckExtentHorz(dc, box, item.align | dt::kSingleLine, item.text, record);
  dc.SelectFont(old);
  return !cut;
}

// Goes on after the first item that does not fit, because SettleHeaderOverruns needs the record of
// each one.
bool CPrintReceipt::HeaderFits(CPrintDevice& dc) {
  bool fits = true;
  for (std::size_t i = 0; i < m_header.size(); ++i) {
    if (FitHeaderItem(dc, i)) continue;
    WriteTrace("[CPrintReceipt::CheckExtentAll] ▲ ヘッダ項目サイズオーバ = <%s>\n", m_header[i].name.c_str());
    fits = false;
  }
  return fits;
}

bool CPrintReceipt::IsClinicItem(int id) { return id >= kIdClinicFirst && id <= kIdClinicLast; }

void CPrintReceipt::ShrinkHeaderFonts(CPrintDevice& dc) {
  for (std::size_t i = 0; i < m_header.size(); ++i) {
    if (IsClinicItem(m_header[i].id)) continue;
    // Each step shrinks by the part that is cut; rounding may leave a
    // little over, which the next step takes.
    for (int step = 0; step < 8 && !FitHeaderItem(dc, i) && m_headerTenths[i] > kMinFontTenths; ++step) {
      const PrintItem& record = headerItems[i];
      if (record.lineLengths.empty() || record.lineLengths[0] <= 0) break;
      const double ratio =
          static_cast<double>(record.lineLengths[0] - record.lineOverruns[0]) / record.lineLengths[0];
      // Each step takes off at least one tenth, so rounding cannot leave the size unchanged: 120
      // tenths with a quarter cut off become 90, and a ratio near 1 still gives 119.
      m_headerTenths[i] = std::max(kMinFontTenths, std::min(m_headerTenths[i] - 1,
                                                            static_cast<int>(m_headerTenths[i] * ratio)));
      m_headerFonts[i] = MakeHeaderFont(dc, m_header[i], m_headerTenths[i]);
      WriteTrace("[CPrintReceipt::ShrinkHeaderFonts] <%s> %d\n", m_header[i].name.c_str(), m_headerTenths[i]);
    }
  }
}

// Reads the header records left by CheckExtentAll and settles overlong texts with the user. False
// ends the run. The question names only the first item, but a yes shrinks the others as well.
bool CPrintReceipt::SettleHeaderOverruns(CPrintDevice& dc) {
  std::vector<OverrunPos> header;
  CollectOverruns(headerItems, header);
  if (header.empty()) return true;
  // The clinic's own texts are mended in the clinic information.
  for (const OverrunPos& pos : header) {
    if (!IsClinicItem(m_header[pos.item].id)) continue;
    Ask(kClinicTooLong, mb::kOk | mb::kIconWarning);
    return false;
  }
  // The title, addressee or proviso print smaller, or the run stops so that
  // the user can shorten them.
  const ReceiptHeaderItem& item = m_header[header.front().item];
  if (Ask(FormatStdString(kFieldSmaller, item.name.c_str()), mb::kYesNo | mb::kIconQuestion) != IDYES) return false;
  ShrinkHeaderFonts(dc);
  // What still does not fit at the smallest font is cut at its box's edge.
  CheckExtentAll(dc);
  CollectOverruns(headerItems, header);
  for (const OverrunPos& pos : header) headerItems[pos.item].ClearLines();
  // CheckExtentAll may have set TextDoesNotFit again, for texts now settled or for cells, which
  // Print asks about next.
  m_result = Result::None;
  return true;
}

bool CPrintReceipt::CellsFit(CPrintDevice& dc) {
  bool fits = true;
  ForEachTextCell([&](int, int pos, const std::string& text, PrintItem& record) {
    if (text.empty() || !FitCell(dc, pos, text, record)) return;
    WriteTrace("[CPrintReceipt::CheckExtentAll] ▲ リスト項目サイズオーバ = <%s> over = %d\n", record.name.c_str(),
               record.lineOverruns.empty() ? 0 : record.lineOverruns[0]);
    fits = false;
  });
  return fits;
}

bool CPrintReceipt::CheckExtentAll(CPrintDevice& dc) {
  SizeFitLists();
  // Both checks run to the end, even when the header fails, because Print later asks about the
  // cells from the records made here.
  const bool header = HeaderFits(dc);
  const bool cells = CellsFit(dc);
  m_result = header && cells ? Result::None : Result::TextDoesNotFit;
  return m_result == Result::None;
}

void CPrintReceipt::DeleteFonts() {
  m_headerFonts.clear();
  m_listFont = PrintFont();
  m_notesFont = PrintFont();
  m_columnFonts = {};
}

// --- the print run --------------------------------------------------------------

bool CPrintReceipt::Print(ReceiptPrintData& data) {
  // The return value is true also when the page range was empty. m_result tells some stops apart:
  // after a cancelled question on paper or page count it is None, after a header overrun that was
  // not settled it is TextDoesNotFit.
  m_result = Result::None;
  headerItems.clear();
  cellItems.clear();
  if (!data.dc) {
    m_result = Result::NoDeviceContext;
    return false;
  }
  CPrintDevice& dc = *data.dc;
  if (!PrepareLayout(dc, data.paperWidth)) return false;
  if (Ask(FormatStdString("用紙サイズは%sです。よろしいですか？", data.formName.c_str()),
          mb::kOkCancel | mb::kIconQuestion) == IDCANCEL)
    return false;
  // The last page comes from the layout and replaces the caller's value; fromPage is used as
  // given.
  data.toPage = m_pageCount;
  data.maxPage = m_pageCount;
  if (m_pageCount != 0 &&
      Ask(FormatStdString("印刷ページ数は%dです。印刷してよろしいですか？", m_pageCount),
          mb::kOkCancel | mb::kIconQuestion) == IDCANCEL)
    return false;

  const int columns = ColumnCount();
  SizeFitLists();
  AdjustAdditemFontSize(dc);
  if (!CheckExtentAll(dc)) {
    if (!SettleHeaderOverruns(dc)) {
      DeleteFonts();
      return false;
    }
    std::vector<OverrunPos> cells;
    CollectOverruns(cellItems, cells);
    m_result = Result::None;
    if (!cells.empty()) {
      const int index = cells.front().item;
      const std::string question = FormatStdString(
          "明細%d行目の%sが枠内に収まりません。オーバーした部分は印字されませんが続行しますか？",
          index / (columns - 4) + 1, cellItems[index].name.c_str());
      if (Ask(question, mb::kOkCancel | mb::kIconQuestion) == IDCANCEL) {
        DeleteFonts();
        return false;
      }
    }
  }

  if (!dc.StartDoc(kDocName)) {
    WriteTrace("[CPrintReceipt::Print] ▲ StartDoc 失敗\n");
    Ask(kStartDocFailed, mb::kOk | mb::kIconWarning);
    DeleteFonts();
    return false;
  }
  // An empty page range ends the started job without a page and counts as success.
  if (data.toPage < data.fromPage) {
    dc.EndDoc();
    DeleteFonts();
    return true;
  }
  const PrintPoint origin = dc.GetViewportOrg();
  for (int page = data.fromPage; page <= data.toPage; ++page) {
    // The shift given to Init moves the whole page. It is in real millimetres and does not shrink
    // with the paper.
    dc.SetViewportOrg(MMToDeviceX(dc, m_leftOffset), MMToDeviceY(dc, m_topOffset));
    bool ok = dc.StartPage();
    if (ok) {
      PrintPage(dc, page, m_pageCount);
      ok = dc.EndPage();
    }
    if (!ok) {
      WriteTrace("[CPrintReceipt::Print] ▲ ページ %d の印刷失敗\n", page);
      dc.AbortDoc();
      dc.SetViewportOrg(origin.x, origin.y);
      Ask(kPageFailed, mb::kOk | mb::kIconWarning);
      DeleteFonts();
      return false;
    }
  }
  dc.SetViewportOrg(origin.x, origin.y);
  const bool ended = dc.EndDoc();
  DeleteFonts();
  // A job the spooler did not take is not printed: the user hears so.
  if (!ended) {
    WriteTrace("[CPrintReceipt::Print] ▲ EndDoc 失敗\n");
    TellJobRefused(nullptr);
    return false;
  }
  return true;
}

bool CPrintReceipt::PrintPage(CPrintDevice& dc, int page, int pageCount) {
  const PrintRect printable = GetPrintableRect(dc);
  // Content margins count from the paper's edge, while the frame counts from the printable area,
  // so the unprintable part is taken off: a margin of 150 units with 50 unprintable puts the
  // frame's edge at 100.
  const PrintRect frame{m_content.left - m_unprintable.left, m_content.top - m_unprintable.top,
                        printable.Width() - (m_content.right - m_unprintable.right),
                        printable.Height() - (m_content.bottom - m_unprintable.bottom)};
  const PrintFont oldFont = dc.CurrentFont();
  const PrintPen oldPen = dc.CurrentPen();
  const int oldMode = dc.SetBkMode(kTransparent);

  const int listTop = page == 1 ? DrawHeader(dc, frame) : ScaledY(dc, m_listTopLater);
  DrawTable(dc, page, pageCount, listTop + m_rowHeight / 2 - m_unprintable.top);

  dc.SelectFont(m_notesFont);
  const std::string number = FormatStdString("%d / %d", page, pageCount);
  const PrintSize extent = dc.GetTextExtent(number);
  const int middle = (frame.left + frame.right) / 2;
  PrintRect box{middle - extent.cx / 2, frame.bottom - (extent.cy + 1), middle - extent.cx / 2 + extent.cx,
                frame.bottom};
  box.Offset(-m_unprintable.left, -m_unprintable.top);
  dc.DrawText(number, box, dt::kCenter | dt::kSingleLine);

  dc.SetBkMode(oldMode);
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
  return true;
}

// Works in three passes: give each text its box, frame the clinic block around the boxes of its
// items, then draw the texts. The block needs its boxes first. Items with empty text take no room.
// The result is the lower edge of the last text plus a small gap, from which page 1 places its
// table.
int CPrintReceipt::DrawHeader(CPrintDevice& dc, const PrintRect& frame) {
  std::vector<std::pair<std::size_t, PrintRect>> placed;
  int running = 0;
  for (std::size_t i = 0; i < m_header.size(); ++i) {
    const ReceiptHeaderItem& item = m_header[i];
    if (item.text.empty()) continue;
    dc.SelectFont(m_headerFonts[i]);
    // A top of -1 puts the item right below the one before it.
    int top = item.top != -1 ? ScaledY(dc, item.top) : running;
    if (item.id == 12) top += MMToDeviceY(dc, 1);
    if (item.id == kIdDetailTitle && m_scale < 0.5) top += ScaledY(dc, 3);
    const int bottom = top + dc.GetTextExtent("あ").cy;
    PrintRect box{frame.left, top, frame.right, bottom};
    if (item.left != -1) {
      box.left = std::max(frame.left, ScaledX(dc, item.left));
      box.right = std::min(frame.right, ScaledX(dc, item.right - 1));
    }
    placed.emplace_back(i, box);
    running = bottom + ScaledY(dc, 0.2);
  }

  PrintRect block;
  bool any = false;
  for (const auto& [i, box] : placed) {
    const int id = m_header[i].id;
    if (id < kIdClinicFirst || id > kIdClinicLast) continue;
    if (!any) {
      block = box;
      any = true;
    } else {
      block = {std::min(block.left, box.left), std::min(block.top, box.top), std::max(block.right, box.right),
               std::max(block.bottom, box.bottom)};
    }
  }
  int shiftX = 0;
  int shiftY = 0;
  if (any && !block.IsEmpty()) {
    block.Inflate(ScaledX(dc, 3), ScaledY(dc, 3));
    shiftX = frame.right - block.right;
    shiftY = -m_unprintable.top;
    block.Offset(shiftX, shiftY);
    dc.SelectPen(PrintPen{ScaledX(dc, 0.3), 0x000000});
    dc.RoundRect(block, ScaledX(dc, 3), ScaledY(dc, 3));
  }

  int end = 0;
  for (auto& [i, box] : placed) {
    dc.SelectFont(m_headerFonts[i]);
    PrintRect moved = box;
    moved.Offset(shiftX, shiftY);
    dc.DrawText(m_header[i].text, moved, m_header[i].align | dt::kVCenter | dt::kSingleLine);
    end = box.bottom + ScaledY(dc, 0.2);
  }
  return end;
}

void CPrintReceipt::DrawTable(CPrintDevice& dc, int page, int pageCount, int top) {
  const int columns = ColumnCount();
  const int total = static_cast<int>(m_rows.size());
  int first = 0;
  int last = std::min(total, m_rowsFirst);
  if (page >= 2) {
    // With 10 rows on page 1, 20 on later ones and 35 in all, page 2 takes rows 10 to 29 and page
    // 3 rows 30 to 34.
    first = m_rowsFirst + (page - 2) * m_rowsLater;
    last = std::min(total, first + m_rowsLater);
  }
  first = std::min(first, total);
  const bool lastPage = page == pageCount;
  const int lines = 1 + (last - first) + (lastPage ? 1 : 0);

  int tableWidth = 0;
  for (int c = 0; c < columns; ++c) tableWidth += m_widths[c];
  const int left = std::max(0, (GetPrintableRect(dc).Width() - tableWidth) / 2);
  const int right = left + tableWidth;
  const int bottom = top + lines * m_rowHeight;

  // The thin grid comes first, so that the thicker frame and the lines under the header and above
  // the totals are drawn over it.
  dc.SelectPen(PrintPen{MMToDeviceX(dc, 0.2), 0x000000});
  for (int k = 0; k <= lines; ++k) {
    dc.MoveTo(left, top + k * m_rowHeight);
    dc.LineTo(right, top + k * m_rowHeight);
  }
  for (int c = 0, x = left; c <= columns; ++c) {
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
    if (c < columns) x += m_widths[c];
  }
  dc.SelectPen(PrintPen{ScaledX(dc, 0.4), 0x000000});
  dc.Rectangle({left, top, right, bottom});
  dc.MoveTo(left, top + m_rowHeight);
  dc.LineTo(right, top + m_rowHeight);
  if (lastPage) {
    dc.MoveTo(left, bottom - m_rowHeight);
    dc.LineTo(right, bottom - m_rowHeight);
  }

  const unsigned cell = dt::kVCenter | dt::kSingleLine;
  if (page > 1) {
    dc.SelectFont(m_notesFont);
    PrintRect note{left, top - m_rowHeight, right, top};
    dc.DrawText("(前ページからの続き)", note, dt::kRight | cell);
  }

  dc.SelectFont(m_listFont);
  const bool additional = !m_request.additionalItemPath.empty();
  for (int c = 0, x = left; c < columns; x += m_widths[c], ++c) {
    PrintRect box{x, top, x + m_widths[c], top + m_rowHeight};
    unsigned align = dt::kCenter;
    // An additional item's name wider than its column is set to the left, so its beginning stays
    // readable; centred, it would lose both ends.
    if (additional && c == columns - 1 && m_columns[c].id == kColAdditional &&
        dc.GetTextExtent(m_columns[c].header).cx > m_widths[c])
      align = dt::kLeft;
    dc.DrawText(m_columns[c].header, box, align | cell);
  }

  int y = top + m_rowHeight;
  for (int r = first; r < last; ++r, y += m_rowHeight) {
    for (int c = 0, x = left; c < columns; x += m_widths[c], ++c) {
      dc.SelectFont(c < 4 ? m_listFont : m_columnFonts[c - 4]);
      std::string text = m_rows[r][c];
      // An empty fee stays blank rather than turning into 0; 1200 is printed as 1,200.
      if (c >= 1 && c <= 3 && !text.empty()) text = FormatWithCommas64(FeeValue(text));
      PrintRect box{x + kCellInset, y, x + m_widths[c] - kCellInset, y + m_rowHeight};
      dc.DrawText(text, box, m_columns[c].align | cell);
    }
  }

  if (lastPage) {
    dc.SelectFont(m_listFont);
    PrintRect date{left, y, left + m_widths[0], y + m_rowHeight};
    dc.DrawText("合計", date, dt::kCenter | cell);
    for (int c = 1, x = left + m_widths[0]; c <= 3 && c < columns; x += m_widths[c], ++c) {
      std::int64_t sum = 0;
      // Totals run over all rows of the receipt, not just those on this page, so the three fee
      // columns together add up to m_amount.
      for (const ReceiptRow& row : m_rows) sum += FeeValue(row[c]);
      PrintRect box{x + kCellInset, y, x + m_widths[c] - kCellInset, y + m_rowHeight};
      dc.DrawText(FormatWithCommas64(sum), box, dt::kRight | cell);
    }
  } else {
    dc.SelectFont(m_notesFont);
    PrintRect note{left, bottom, right, bottom + m_rowHeight};
    dc.DrawText("(次ページに続く)", note, dt::kRight | cell);
  }
}
