// The print-format engine on a recording printer: item texts, hidden items,
// the printable-area check, card sheets, postal codes, vertical writing,
// fonts, measuring, and runs that stop.
#include "FormatPrint.h"
#include "PrintMeasure.h"
#include "PrintingTestSupport.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using printingtest::Box;
using printingtest::CountOps;
using printingtest::EngineFixture;
using printingtest::MakeFormat;
using printingtest::RunTexts;

// The records a printing screen hands over: values by "source/field" (the
// source in lower case), the same for every record unless one record gets a
// long name.
struct Records {
  std::map<std::string, std::string> values;
  // Anything but 0 is returned by the callback as its failure code, with no text filled in.
  int result = 0;
  // Counts records from 0; -1 means that no record gets the long name.
  int longNameAt = -1;
  // The index of every call in order, so a record appears once for each field asked of it.
  std::vector<int> asked;
};

// Notes the index before anything can fail, so failing calls are in asked as well. The source is
// put in lower case for the lookup: Clinic and CLINIC both find clinic/電話番号. A key that is not in
// values leaves text as it came and still returns 0, so an unknown field is no failure.
int RecordsCallback(void* user, int index, const std::string& source, const std::string& field, std::string& text,
                    int& row) {
  auto* records = static_cast<Records*>(user);
  records->asked.push_back(index);
  row = index;
  if (records->result != 0) return records->result;
  if (index == records->longNameAt && field == "名前") {
    // Forty letters cannot fit the 30 mm box of the test that stops runs, which is how a single
    // record is made to fail there.
    text = std::string(40, 'W');
    return 0;
  }
  const auto it = records->values.find(cp932::lowerAscii(source) + "/" + field);
  if (it != records->values.end()) text = it->second;
  return 0;
}

// Millimetres to device units at 600 dpi, cut towards zero: 3 mm is 70.87 and gives 70. Sums must
// therefore be converted in the same steps as the engine converts them: Units600(3) twice is 140,
// but Units600(6) is 141.
int Units600(double mm) { return static_cast<int>(mm * 600 / 25.4); }

class FormatPrintTest : public EngineFixture {
 protected:
  // Prints pages from..to of the set on dc with the records.
  bool Print(CFormatPrint& engine, CPrintDevice& dc, const PrintFormatSet& set, Records* records, int from = 1,
             int to = 1, int shiftX = 0, int shiftY = 0) {
    // Without records the engine gets no callback at all, not one that finds nothing.
    engine.SetFormat(records, set, shiftX, shiftY, records ? RecordsCallback : nullptr);
    return engine.DoPrint({&dc, from, to});
  }
};

TEST_F(FormatPrintTest, ItemTextsComeFromTheTemplateOrTheRecord) {
  struct Case {
    const char* what;
    Box box;
    std::vector<std::pair<std::string, std::string>> values;
    bool withCallback;
    int callbackResult;
    std::vector<std::string> runs;
  };
  Box text{.name = "差出人氏名"};
  Box framed{.name = "差出人郵便番号", .before = "〒", .after = "様"};
  Box dataNo{.name = "番号", .type = "Data", .data = "ID@Personal", .before = "No."};
  // There are blanks around both parts of the reference. The records know only personal/名前, so the
  // name is printed only if field and source are both trimmed.
  Box name{.name = "名前", .type = "Data", .data = " 名前 @ Personal "};
  Box clinic{.name = "電話", .type = "Data", .data = "電話番号@Clinic", .text = "TEL "};
  // RecordsCallback lowers the source for its own lookup, so the value would be found either way.
  // What this box adds is that the engine recognises CLINIC too when it decides to put TEL in
  // front.
  Box clinicUpper{.name = "電話", .type = "Data", .data = "電話番号@CLINIC", .text = "TEL "};
  // Vertical writing draws one character per run, so the expected runs are single characters. The
  // value holds a half-width and a full-width hyphen, and both become の.
  Box vertical{.name = "住所", .width = 10, .height = 60, .vert = 1, .fontName = "@ＭＳ 明朝"};
  Box tabs{.name = "住所"};
  const Case cases[] = {
      {"a text item prints its template value", text, {{"差出人氏名", "鈴木一郎"}}, false, 0, {"鈴木一郎"}},
      {"a text item missing from the template prints its before and after texts", framed, {}, false, 0,
       {"〒 　様"}},
      {"a data item without a callback prints only its before text", dataNo, {}, false, 0, {"No. "}},
      {"a data reference is trimmed and resolved for the record", name, {}, true, 0, {"山田太郎"}},
      {"a clinic value gets the item's text in front", clinic, {}, true, 0, {"TEL 03-1234-5678"}},
      {"the clinic source is matched without case", clinicUpper, {}, true, 0, {"TEL 03-1234-5678"}},
      {"a failing callback leaves the text empty", name, {}, true, -1, {}},
      {"vertical writing turns hyphens into の", vertical, {{"住所", "1-2－3"}}, false, 0,
       {"1", "の", "2", "の", "3"}},
      {"horizontal writing keeps hyphens", tabs, {{"住所", "1-2－3"}}, false, 0, {"1-2－3"}},
      {"backslash-t and a tab break the line", tabs, {{"住所", "東京\\t港区\t芝"}}, false, 0, {"東京", "港区", "芝"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Records records;
    records.result = c.callbackResult;
    records.values = {{"personal/名前", "山田太郎"}, {"clinic/電話番号", "03-1234-5678"}};
    CRecordingPrintDevice dc;
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    // The print succeeds in every case, also when the callback returns -1: a field that fails
    // means an empty text, not a failed print.
    EXPECT_TRUE(Print(engine, dc, MakeFormat({c.box}, c.values), c.withCallback ? &records : nullptr));
    EXPECT_EQ(RunTexts(dc), c.runs);
  }
}

TEST_F(FormatPrintTest, AHiddenItemIsNeitherMeasuredNorCheckedNorDrawn) {
  // The hidden item lies outside the paper and its text is far too long:
  // either would stop the print if it counted.
  PrintFormatSet set = MakeFormat({Box{.name = "表示", .left = 10}, Box{.name = "非表示", .left = -50, .width = 5}},
                                  {{"表示", "見える"}, {"非表示", std::string(60, 'X')}});
  // -1 counts as shown, just like 1; 0 hides.
  printingtest::SetShowFlag(set, "表示", -1);
  printingtest::SetShowFlag(set, "非表示", 0);
  CRecordingPrintDevice dc;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  EXPECT_TRUE(Print(engine, dc, set, nullptr));
  EXPECT_EQ(RunTexts(dc), std::vector<std::string>{"見える"});
  // The hidden item still has its record, only without lines, so positions in engine.items stay
  // those of the layout.
  ASSERT_EQ(engine.items.size(), 2u);
  EXPECT_EQ(engine.items[1].name, "非表示");
  EXPECT_EQ(engine.items[1].LineCount(), 0);
  EXPECT_EQ(engine.items[0].LineCount(), 1);

  // Measuring without printing must follow the same rule. An empty name measures the whole layout,
  // and 60 letters in a box of 5 mm would give kResultTextTooLong if the hidden item were counted.
  EXPECT_EQ(engine.CheckTextLengths("", dc), CFormatPrint::kResultOk);
  ASSERT_EQ(engine.items.size(), 2u);
  EXPECT_EQ(engine.items[1].name, "非表示");
  EXPECT_EQ(engine.items[1].LineCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

// A printer of 254 dots per inch (a unit is 0.1 mm) on A4 whose printable
// area starts 5.3 mm inside every edge.
RecordingMetrics TenthMillimetrePrinter() {
  RecordingMetrics m;
  m.logPixelsX = m.logPixelsY = 254;
  m.physicalWidth = 2100;
  m.physicalHeight = 2970;
  m.physicalOffsetX = m.physicalOffsetY = 53;
  // The offset comes off on both sides, so the area runs from 53 to 2047 across and from 53 to
  // 2917 down, that is to 204.7 and 291.7 mm. The expected over-run lengths follow from these
  // edges.
  m.horzRes = 2100 - 106;
  m.vertRes = 2970 - 106;
  return m;
}

// Over-runs are rounded up to whole millimetres. For the box at 2, 1 with 207 by 293: top 5.3 - 1
// = 4.3 gives 5, bottom 294 - 291.7 = 2.3 gives 3, left 5.3 - 2 = 3.3 gives 4, right 209 - 204.7 =
// 4.3 gives 5. Edges that are kept have no line in the message.
TEST_F(FormatPrintTest, TheLayoutMustLieInThePrintableArea) {
  const std::string head = "印字が印刷可能範囲内に収まりません。印刷余白を調整してください。\n";
  struct Case {
    const char* what;
    int mode;
    Box box;
    std::string value;
    int shiftX;
    int marginH;  // card sheets: the first card's distance from the left edge
    int rows;
    std::string message;  // "" when it prints
  };
  const Case cases[] = {
      {"2.3 mm left of the area gives 3 mm", CFormatPrint::kLayoutSheet, Box{.name = "a", .left = 3, .width = 50},
       "x", 0, 0, 0, head + "\n左方向のはみ出し長さ 3 mm"},
      {"inside on every side gives no message", CFormatPrint::kLayoutSheet,
       Box{.name = "a", .left = 6, .top = 6, .width = 198, .height = 285}, "x", 0, 0, 0, ""},
      {"every edge, top, bottom, left and right in that order", CFormatPrint::kLayoutSheet,
       Box{.name = "a", .left = 2, .top = 1, .width = 207, .height = 293}, "x", 0, 0, 0,
       head + "\n上方向のはみ出し長さ 5 mm\n下方向のはみ出し長さ 3 mm\n左方向のはみ出し長さ 4 mm"
              "\n右方向のはみ出し長さ 5 mm"},
      {"an item with an empty text counts", CFormatPrint::kLayoutSheet, Box{.name = "a", .left = 3}, "", 0, 0, 0,
       head + "\n左方向のはみ出し長さ 3 mm"},
      {"the print shift is not part of the check", CFormatPrint::kLayoutSheet, Box{.name = "a", .left = 6}, "x",
       -5, 0, 0, ""},
      {"a card sheet inside the area", CFormatPrint::kLayoutCards, Box{.name = "a", .left = 5}, "x", 0, 14, 5, ""},
      {"cards beyond the right edge", CFormatPrint::kLayoutCards, Box{.name = "a", .left = 5}, "x", 0, 30, 5,
       head + "\n右方向のはみ出し長さ 8 mm"},
      {"a card sheet without rows", CFormatPrint::kLayoutCards, Box{.name = "a", .left = 5}, "x", 0, -20, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages gather over the whole test; cleared here, each case sees only its own.
    m_boxes.clear();
    PrintFormatSet set = MakeFormat({c.box}, {{"a", c.value}});
    // On card sheets the grid's outer edge counts. Two cards of 91 mm from a margin of 14 end at
    // 196 mm, inside the area; from 30 they end at 212, which is 7.3 mm too far and reported as 8.
    // With 0 rows there is no card to check, so even a margin of -20 passes.
    printingtest::SetSheet(set, 91, 55, 2, c.rows, c.marginH, 11);
    CRecordingPrintDevice dc(TenthMillimetrePrinter());
    CFormatPrint engine(c.mode);
    // The case with a shift of -5 puts a box from 6 mm to 1 mm, outside the area that starts at
    // 5.3, and still prints: only the layout itself is checked.
    const bool printed = Print(engine, dc, set, nullptr, 1, 1, c.shiftX);
    if (c.message.empty()) {
      EXPECT_TRUE(printed);
      EXPECT_TRUE(Messages().empty());
    } else {
      EXPECT_FALSE(printed);
      EXPECT_EQ(engine.LastResult(), CFormatPrint::kResultOutsidePrintable);
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      EXPECT_TRUE(dc.Ops().empty()) << "nothing reaches the printer";
    }
  }
}

TEST_F(FormatPrintTest, ACardSheetPrintsTheSameCardInEveryPlaceOfItsGrid) {
  PrintFormatSet set = MakeFormat({Box{.name = "診療所名", .left = 5, .top = 5, .width = 81},
                                   Box{.name = "郵便番号", .left = 5, .top = 20, .width = 81}},
                                  {{"診療所名", "東洋治療院"}, {"郵便番号", "123-4567"}});
  printingtest::SetSheet(set, 91, 55, 2, 5, 14, 11);
  CRecordingPrintDevice dc;  // A4 at 600 dpi, printable from 100 units in
  CFormatPrint engine(CFormatPrint::kLayoutCards);
  ASSERT_TRUE(Print(engine, dc, set, nullptr, 1, 1, 2, 3));

  // Sets ignore the drawing order. Together with the counts below (20 runs, 10 of them postal
  // codes) equal sets also mean that no card is drawn twice.
  std::set<std::pair<int, int>> expected, clinics;
  // A card's corner, shift included, is converted in one step and the box's place inside the card
  // in another; converting the sum at once could differ by a unit. For the first card 14 + 2 = 16
  // mm gives 377, less the printable offset of 100, plus 118 for 5 mm: x is 395.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 2; ++c)
      expected.insert({Units600(14 + c * 91 + 2) - 100 + Units600(5), Units600(11 + r * 55 + 3) - 100 + Units600(5)});
  int postal = 0;
  for (const auto& op : dc.TextOps()) {
    if (op.text == "東洋治療院") clinics.insert({op.x, op.y});
    // On a card the postal code is ordinary text, not digits in boxes.
    if (op.text == "123-4567") ++postal;
  }
  EXPECT_EQ(clinics, expected);
  EXPECT_EQ(postal, 10);
  EXPECT_EQ(dc.TextOps().size(), 20u);
  EXPECT_EQ(CountOps(dc, RecordedOp::StartPage), 1);
  EXPECT_EQ(CountOps(dc, RecordedOp::EndDoc), 1);
}

// On a plain sheet an item named 郵便番号 loses its hyphen and each digit becomes a run of its own.
// 123-4567 gives seven runs and the address line the eighth; the card sheet in the test before
// keeps the same code as one run.
TEST_F(FormatPrintTest, APostcardPostalCodeIsDrawnDigitByDigitSevenMillimetresApart) {
  Records records;
  records.values = {{"personal/郵便番号", "123-4567"}, {"personal/住所１", "港区芝1-2-3"}};
  PrintFormatSet set = MakeFormat({Box{.name = "郵便番号", .left = 44, .top = 12, .width = 50, .fontHeight = 14,
                                       .type = "Data", .data = "郵便番号@Personal"},
                                   Box{.name = "住所１", .left = 15, .top = 30, .width = 75, .type = "Data",
                                       .data = "住所１@Personal"}});
  CRecordingPrintDevice dc(printingtest::Paper(100, 148, 600, 3));
  // Layout places count from the paper's corner, device units from the printable area 3 mm further
  // in, so each expected place is moved back by 70 units.
  const int origin = -Units600(3);
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  ASSERT_TRUE(Print(engine, dc, set, &records));
  const auto runs = dc.TextOps();
  ASSERT_EQ(runs.size(), 8u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, std::string(1, static_cast<char>('1' + i)));
    // The step is converted once and then multiplied: 7 mm is 165 units, so the last digit lies
    // 990 units from the first. Converting 42 mm as a whole would give 992.
    EXPECT_EQ(runs[i].x, origin + Units600(44) + i * Units600(7));
    EXPECT_EQ(runs[i].y, origin + Units600(12));
  }
  EXPECT_EQ(runs[7].text, "港区芝1-2-3");
}

// The first box has a face name with @, the second the same face without it, and both are written
// vertically. The \\t in the address starts a new column, so 東京 and 港区 stand side by side while
// the runs still come in reading order.
TEST_F(FormatPrintTest, VerticalColumnsRunFromRightToLeftInABoldTurnedFont) {
  PrintFormatSet set = MakeFormat(
      {Box{.name = "住所", .left = 80, .top = 20, .width = 20, .height = 100, .vert = 1, .fontName = "@ＭＳ 明朝"},
       Box{.name = "名前", .left = 50, .top = 20, .width = 20, .height = 100, .fontHeight = 14, .vert = 1,
           .fontName = "ＭＳ 明朝"}},
      {{"住所", "東京\\t港区"}, {"名前", "山田"}});
  CRecordingPrintDevice dc;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  ASSERT_TRUE(Print(engine, dc, set, nullptr));
  const auto runs = dc.TextOps();
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(RunTexts(dc), (std::vector<std::string>{"東", "京", "港", "区", "山", "田"}));
  // A negative font height is the size of the em, so 12 points at 600 dpi give -100 and a column
  // 100 units wide.
  const int column = -runs[0].font.height;  // one em across
  EXPECT_EQ(runs[2].x, runs[0].x - column) << "the second line is the next column to the left";
  EXPECT_EQ(runs[2].y, runs[0].y);
  EXPECT_GT(runs[1].y, runs[0].y) << "characters go down the column";

  EXPECT_EQ(runs[0].font.height, -MulDiv(12, 600, 72));
  // Angles are in tenths of a degree: 2700 is 270 degrees counter-clockwise, a line that runs down
  // the page.
  EXPECT_EQ(runs[0].font.escapement, 2700);
  EXPECT_EQ(runs[0].font.orientation, 2700) << "a vertical face turns its glyphs";
  EXPECT_EQ(runs[0].font.weight, 700);
  // MulDiv rounds to the nearest unit: 14 points are 116.67 units, so the height is -117. Plain
  // integer division would give 116.
  EXPECT_EQ(runs[4].font.height, -MulDiv(14, 600, 72));
  // Without the @ the glyphs themselves are not turned, although the item is vertical like the
  // first.
  EXPECT_EQ(runs[4].font.orientation, 0);
}

// A height of 0 stands for no font of its own. The first item then draws with whatever font the
// device had before the print, the third with the second's. The result depends on the order of the
// items, so moving one in a layout can change the font of the next.
TEST_F(FormatPrintTest, AnItemWithoutFontKeepsThePreviousItemsFont) {
  PrintFormatSet set = MakeFormat({Box{.name = "a", .top = 10, .fontHeight = 0},
                                   Box{.name = "b", .top = 20, .fontHeight = 12},
                                   Box{.name = "c", .top = 30, .fontHeight = 0}},
                                  {{"a", "一"}, {"b", "二"}, {"c", "三"}});
  CRecordingPrintDevice dc;
  // Kept from before the run for two checks: item a draws with it, and the device must have it
  // again at the end.
  const PrintFont before = dc.CurrentFont();
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  ASSERT_TRUE(Print(engine, dc, set, nullptr));
  const auto runs = dc.TextOps();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].font, before);
  EXPECT_EQ(runs[1].font.height, -100);  // 12 points at 600 dpi
  EXPECT_EQ(runs[1].font.faceName, "ＭＳ 明朝");
  EXPECT_EQ(runs[2].font, runs[1].font);
  EXPECT_EQ(dc.CurrentFont(), before) << "the device gets its font back";
}

TEST_F(FormatPrintTest, UnderlinesRunBelowTheBoxOrTheText) {
  PrintFormatSet set =
      MakeFormat({Box{.name = "宛名", .left = 20, .top = 45, .width = 100, .height = 10, .underline = 1},
                  Box{.name = "自由", .left = 20, .top = 80, .width = 0, .height = 0, .underline = 1}},
                 {{"宛名", "山田"}, {"自由", "あいう"}});
  CRecordingPrintDevice dc;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  ASSERT_TRUE(Print(engine, dc, set, nullptr));
  std::vector<RecordedOp> lines;
  for (const auto& op : dc.Ops())
    if (op.kind == RecordedOp::Line) lines.push_back(op);
  ASSERT_EQ(lines.size(), 2u);
  // The pen is a tenth of 3 mm: 70 / 10 = 7 units. The line lies two pen widths below the box, so
  // the first one is at 1062 + 236 + 14 - 100 = 1212, where 100 is the printable offset.
  const int pen = Units600(3) / 10;
  EXPECT_EQ(lines[0].pen.width, pen);
  EXPECT_EQ(lines[0].x, Units600(20) - 100);
  EXPECT_EQ(lines[0].x2, Units600(20) + Units600(100) - 100);
  EXPECT_EQ(lines[0].y, Units600(45) + Units600(10) + 2 * pen - 100);
  // Without a box: as wide as the text, one line of the font below its top.
  EXPECT_EQ(lines[1].x, Units600(20) - 100);
  // Three full-width characters of 100 units each make the 300.
  EXPECT_EQ(lines[1].x2, Units600(20) + 300 - 100);
  EXPECT_EQ(lines[1].y, Units600(80) + 100 + 2 * pen - 100);
}

TEST_F(FormatPrintTest, MeasuringFillsOneRecordPerCheckedItem) {
  Records records;
  records.values = {{"personal/名前", "山田太郎"}};
  PrintFormatSet set = MakeFormat({Box{.name = "名前", .width = 30, .type = "Data", .data = "名前@Personal"},
                                   Box{.name = "住所", .width = 30},
                                   Box{.name = "自由", .width = 0, .height = 8}},
                                  {{"住所", "東京都千代田区千代田一丁目\r\n二番"}, {"自由", std::string(80, 'x')}});
  CRecordingPrintDevice dc;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  engine.SetFormat(&records, set, 0, 0, RecordsCallback);

  // Naming an item measures that item alone. Each call fills engine.items anew: one record here,
  // three after the call with an empty name, not four.
  EXPECT_EQ(engine.CheckTextLengths("名前", dc), CFormatPrint::kResultOk);
  ASSERT_EQ(engine.items.size(), 1u);
  EXPECT_EQ(engine.items[0].name, "名前");
  EXPECT_EQ(engine.items[0].lineOverruns, std::vector<int>{0});
  EXPECT_EQ(records.asked, std::vector<int>{0}) << "measuring asks for the first record";

  EXPECT_EQ(engine.CheckTextLengths("", dc), CFormatPrint::kResultTextTooLong);
  ASSERT_EQ(engine.items.size(), 3u);
  // 30 mm less the margin hold six full-width characters at 12 points: the
  // first line over-runs by seven of its thirteen, the second fits.
  EXPECT_EQ(engine.items[1].name, "住所");
  // Starts and over-runs count a full-width character as two and the CR LF as two. Thirteen
  // characters and the line break put the second line at 26 + 2 = 28, and the seven characters
  // that do not fit give 14.
  EXPECT_EQ(engine.items[1].lineStarts, (std::vector<int>{0, 28}));
  EXPECT_EQ(engine.items[1].lineOverruns, (std::vector<int>{14, 0}));
  // A box without width is drawn from its corner: nothing can over-run it.
  EXPECT_EQ(engine.items[2].lineOverruns, std::vector<int>{0});
  std::vector<OverrunPos> overruns;
  CollectOverruns(engine.items, overruns);
  EXPECT_EQ(overruns, (std::vector<OverrunPos>{{1, 0}}));
}

TEST_F(FormatPrintTest, MeasuringWithoutAnyPrinterUsesThePdfPrinter) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  std::string tooLong;
  for (int i = 0; i < 30; ++i) tooLong += "国";
  const PrintFormatSet set = MakeFormat({Box{.name = "短い", .width = 60}, Box{.name = "長い", .width = 20}},
                                        {{"短い", "山田"}, {"長い", tooLong}});
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  engine.SetFormat(nullptr, set, 0, 0, nullptr);
  // With an unknown printer name the engine has to measure on the PDF printer with real fonts
  // instead of the recording device's fixed widths. The exact number can vary with the fonts, so
  // the checks below allow a range.
  engine.SetPrinter("no such printer", 43);
  EXPECT_EQ(engine.CheckTextLengths(""), CFormatPrint::kResultTextTooLong);
  ASSERT_EQ(engine.items.size(), 2u);
  EXPECT_EQ(engine.items[0].lineOverruns, std::vector<int>{0});
  ASSERT_EQ(engine.items[1].LineCount(), 1);
  // 20 mm less the margin hold about four characters of 12 points.
  EXPECT_GE(engine.items[1].lineOverruns[0], 48);
  EXPECT_LE(engine.items[1].lineOverruns[0], 52);
}

// Stops a run at a page, or makes the printer refuse that page.
class StopAt : public IPrintProgress {
 public:
  // Pages count from 1, so a 0 for either page means that it never happens. The device is held by
  // reference and must outlive this object.
  StopAt(CRecordingPrintDevice& dc, int stopPage, int failPage) : m_dc(dc), m_stop(stopPage), m_fail(failPage) {}
  // The engine calls this before it starts the page, so a refusal set up here hits the StartPage
  // of that same page. Returning false ends the run with the page not drawn: a stop at page 2
  // leaves one finished page.
  bool OnPage(int page, int count) override {
    seen.push_back({page, count});
    if (page == m_fail) m_dc.FailNextStartPage();
    return page != m_stop;
  }
  std::vector<std::pair<int, int>> seen;

 private:
  CRecordingPrintDevice& m_dc;
  int m_stop;
  int m_fail;
};

// Runs end in two ways. A stop from the keyboard or a refused page aborts the job, so page 1 does
// not go out although it was drawn. A text that does not fit ends the job normally with the pages
// before it, unless there are none, when it is aborted as well. DoPrint returns false in all of
// these, so a false result does not mean that nothing was printed.
TEST_F(FormatPrintTest, ARunThatStopsIsCancelledAndReportedAsFailure) {
  struct Case {
    const char* what;
    int stopPage;
    int failPage;
    int longNameAt;  // record index
    int result;
    int pagesDrawn;
    bool jobEnded;  // the pages drawn go out (else the job is cancelled)
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"every page printed", 0, 0, -1, CFormatPrint::kResultOk, 3, true, {}},
      {"stopped from the keyboard at page 2", 2, 0, -1, CFormatPrint::kResultStopped, 1, false, {}},
      {"the printer refuses page 2", 0, 2, -1, CFormatPrint::kResultSpoolerFailed, 1, false, {}},
      {"the name on page 2 does not fit: page 1 stays printed", 0, 0, 1, CFormatPrint::kResultTextTooLong, 1, true,
       {"枠内に収まりません。文字列を短くしてください。"}},
      {"the name on page 1 does not fit: nothing to print", 0, 0, 0, CFormatPrint::kResultTextTooLong, 0, false,
       {"枠内に収まりません。文字列を短くしてください。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_boxes.clear();
    Records records;
    records.values = {{"personal/名前", "山田"}};
    // Records count from 0 and pages from 1: a long name at record 1 stops the run at page 2.
    records.longNameAt = c.longNameAt;
    const PrintFormatSet set = MakeFormat({Box{.name = "名前", .width = 30, .type = "Data", .data = "名前@Personal"}});
    CRecordingPrintDevice dc;
    StopAt progress(dc, c.stopPage, c.failPage);
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    engine.SetProgress(&progress);
    const bool printed = Print(engine, dc, set, &records, 1, 3);
    EXPECT_EQ(printed, c.result == CFormatPrint::kResultOk);
    EXPECT_EQ(engine.LastResult(), c.result);
    EXPECT_EQ(CountOps(dc, RecordedOp::EndPage), c.pagesDrawn);
    EXPECT_EQ(CountOps(dc, RecordedOp::EndDoc), c.jobEnded ? 1 : 0);
    EXPECT_EQ(CountOps(dc, RecordedOp::AbortDoc), c.jobEnded ? 0 : 1);
    EXPECT_EQ(Messages(), c.messages);
    // Progress is reported for page 1 of 3 even in the case where that very page fails.
    EXPECT_EQ(progress.seen.front(), std::make_pair(1, 3));
    if (c.result == CFormatPrint::kResultTextTooLong) {
      EXPECT_EQ(records.asked.back(), c.longNameAt) << "no record after the failing one";
      std::vector<OverrunPos> overruns;
      CollectOverruns(engine.items, overruns);
      EXPECT_EQ(overruns, (std::vector<OverrunPos>{{0, 0}}));
    }
  }
}

// Both switches come from the Debug section of the settings, and a new engine is made after each
// change. With PrintOff the run still counts as a success although the device records nothing at
// all.
TEST_F(FormatPrintTest, DebugKeysSwitchPrintingOffAndDrawFrames) {
  const PrintFormatSet set = MakeFormat({Box{.name = "a"}}, {{"a", "あ"}});
  m_context.settings.WriteString("Debug", "PrintOff", "1");
  {
    CRecordingPrintDevice dc;
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    EXPECT_TRUE(Print(engine, dc, set, nullptr, 1, 2));
    EXPECT_TRUE(engine.PrintOff());
    EXPECT_TRUE(dc.Ops().empty()) << "nothing reaches the printer";
    // Two pages were laid out, yet there is one record: items holds one per item of the page, not
    // one for every page.
    EXPECT_EQ(engine.items.size(), 1u) << "the pages are still laid out";
  }
  // Printing must be switched on again first, or the next block would find no rectangles to count.
  m_context.settings.WriteString("Debug", "PrintOff", "0");
  m_context.settings.WriteString("Debug", "PrintItemRect", "-999");
  {
    CRecordingPrintDevice dc;
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    EXPECT_TRUE(Print(engine, dc, set, nullptr));
    EXPECT_TRUE(engine.DrawItemRects());
    // With this setting item a adds no third rectangle.
    EXPECT_EQ(CountOps(dc, RecordedOp::Rect), 2) << "the paper and its printable area";
  }
}

// A null device makes DoPrint return false without showing anything, so a caller that wants to
// tell the user has to look at LastResult.
TEST_F(FormatPrintTest, NoPrinterGivesCodeOneWithoutAMessage) {
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  engine.SetFormat(nullptr, MakeFormat({Box{.name = "a"}}), 0, 0, nullptr);
  EXPECT_FALSE(engine.DoPrint({nullptr, 1, 1}));
  EXPECT_EQ(engine.LastResult(), CFormatPrint::kResultNoPrinter);
  EXPECT_TRUE(Messages().empty());
}

// A kind outside 4 to 13 gives an empty name. The rows for 3 and 14 hold both edges, so a new kind
// at either end needs its row changed here.
TEST(PrintKindNameTest, NamesKindsFourToThirteen) {
  const std::pair<int, const char*> cases[] = {
      {3, ""},
      {4, "はがき表面雛型"},
      {5, "はがき表面雛型（横書き）"},
      {6, "はがき表面雛型（縦書き）"},
      {7, "はがき裏面雛型"},
      {8, "診察券表面雛型"},
      {9, "診察券裏面雛型"},
      {10, "名刺表面雛型"},
      {11, "名刺裏面雛型"},
      {12, "領収書雛型"},
      {13, "領収書明細項目雛型"},
      {14, ""},
  };
  for (const auto& [kind, name] : cases) EXPECT_EQ(GetPrintKindName(kind), name) << "kind " << kind;
}

}  // namespace
