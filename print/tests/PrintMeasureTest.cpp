// Fit checks, units and layout on the recording device: an em of 100 device
// units, half-width characters 50 wide, full-width ones 100.
#include "PrintMeasure.h"
#include "RecordingPrintDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The negative height asks for an em of 100 units, where a positive one would mean the whole line
// cell. Angles are in tenths of a degree, so 2700 turns the text by 270 degrees and makes it run
// down the page.
PrintFont Em100(bool vertical = false) {
  return vertical ? CreateRotatedFont(-100, 2700, 2700, true, "@ＭＳ 明朝") : CreateTextFont("MS UI Gothic", -100, false, false);
}

// starts, lengths and overruns hold one number per line, in the same order. They count bytes, not
// characters, and a full-width character counts as two: "Aあいう" has length 1 + 3 * 2 = 7, and its
// over-run of 4 is い and う.
struct HorzCase {
  const char* name;
  const char* text;
  PrintRect box;
  unsigned format;
  bool cut;
  std::vector<int> starts, lengths, overruns;
  int lineLimit;
};

// The limit of 250 is the box width less 70, which is why a box 100 wide leaves only 30 and holds
// not even one character. lineLimit is the box height over the line height, 300 / 100 = 3, or 1
// for a single line. Only width makes a cut: four lines against a limit of 3 still give false. In
// the lone CR case the CR and the tab each end a line, while the LF stays inside the third one and
// counts in its length of 3.
TEST(CheckExtentHorzTest, LinesStartsAndCuts) {
  // Box 320 wide: lines must stay below 250, so four half-width characters fit.
  const HorzCase cases[] = {
      {"fits", "ABCD", {0, 0, 320, 300}, dt::kLeft, false, {0}, {4}, {0}, 3},
      {"more lines than the box holds", "AB\r\nCD\r\nEF\r\nGH", {0, 0, 320, 300}, dt::kLeft, false,
       {0, 4, 8, 12}, {2, 2, 2, 2}, {0, 0, 0, 0}, 3},
      {"spills the width", "ABC\r\nDEFGH", {0, 0, 320, 300}, dt::kLeft, true, {0, 5}, {3, 5}, {0, 1}, 3},
      // A + あ + い = 250 is not below 250: the cut falls before い, never
      // inside a character.
      {"Japanese cut between characters", "Aあいう", {0, 0, 320, 300}, dt::kCenter, true, {0}, {7}, {4}, 3},
      {"single line", "ABCDEF", {0, 0, 320, 300}, dt::kSingleLine, true, {0}, {6}, {2}, 1},
      {"nothing fits", "あい", {0, 0, 100, 300}, dt::kLeft, true, {0}, {4}, {4}, 3},
      {"offsets of the original text", "  AB\r\n CD ", {0, 0, 320, 300}, dt::kLeft, false, {2, 7}, {2, 2},
       {0, 0}, 3},
      {"lone CR, tab and dropped LF", "AB\rCD\tE\nF", {0, 0, 320, 300}, dt::kLeft, false, {0, 3, 6}, {2, 2, 3},
       {0, 0, 0}, 3},
      {"final line break", "AB\r\n", {0, 0, 320, 300}, dt::kLeft, false, {0, 4}, {2, 0}, {0, 0}, 3},
      {"empty text", "", {0, 0, 320, 300}, dt::kLeft, false, {}, {}, {}, 3},
  };
  // Every case gets a new device and a new info, so no line can be left over from the case before.
  for (const auto& c : cases) {
    CRecordingPrintDevice dc;
    dc.SelectFont(Em100());
    TextFitInfo info;
    // The name and user data belong to the caller; they are set before the check to show that
    // filling in the lines leaves them alone.
    info.name = "item";
    info.userData[2] = 42;
    EXPECT_EQ(CheckExtentHorz(dc, c.box, c.format, c.text, info), c.cut) << c.name;
    EXPECT_EQ(info.lineStarts, c.starts) << c.name;
    EXPECT_EQ(info.lineLengths, c.lengths) << c.name;
    EXPECT_EQ(info.lineOverruns, c.overruns) << c.name;
    EXPECT_EQ(info.lineLimit, c.lineLimit) << c.name;
    EXPECT_EQ(info.name, "item") << c.name;
    EXPECT_EQ(info.userData[2], 42) << c.name;
  }
}

// The first text leaves two lines, the first over-running by 3 bytes. Had the second call added to
// them instead of replacing them, both the line count and the over-runs would differ.
TEST(CheckExtentHorzTest, RefillingReplacesThePreviousLines) {
  CRecordingPrintDevice dc;
  dc.SelectFont(Em100());
  TextFitInfo info;
  CheckExtentHorz(dc, {0, 0, 320, 300}, 0, "ABCDEFG\r\nX", info);
  EXPECT_FALSE(CheckExtentHorz(dc, {0, 0, 320, 300}, 0, "AB", info));
  EXPECT_EQ(info.LineCount(), 1);
  EXPECT_EQ(info.lineOverruns, std::vector<int>{0});
}

// There are no line starts here; lengths and overruns count bytes per column, and lineLimit is the
// number of columns that fit across the box.
struct VertCase {
  const char* name;
  const char* text;
  PrintRect box;
  bool cut;
  std::vector<int> lengths, overruns;
  int lineLimit;
};

// Unlike the horizontal check, this one keeps no slack: three characters of 100 exactly fill a
// height of 300. Columns are counted from the width, 250 / 100 = 2. Since half-width characters
// also advance by a whole em, "ABCD" needs 400 and runs over by one byte. A height of 0 turns the
// cut off, while a width of 0 gives a limit of 0 without reporting a cut.
TEST(CheckExtentVertTest, ColumnsAgainstTheBoxHeight) {
  const VertCase cases[] = {
      {"fits exactly", "あいう", {0, 0, 250, 300}, false, {6}, {0}, 2},
      {"one character too many", "あいうえ\r\nか", {0, 0, 250, 300}, true, {8, 2}, {2, 0}, 2},
      {"half-width characters take an em each", "ABCD", {0, 0, 250, 300}, true, {4}, {1}, 2},
      {"box of no height cuts nothing", "あいうえ", {0, 0, 250, 0}, false, {8}, {0}, 2},
      {"box of no width holds no column", "あ", {0, 0, 0, 300}, false, {2}, {0}, 0},
  };
  for (const auto& c : cases) {
    CRecordingPrintDevice dc;
    dc.SelectFont(Em100(true));
    TextFitInfo info;
    EXPECT_EQ(CheckExtentVert(dc, c.box, c.text, info), c.cut) << c.name;
    EXPECT_EQ(info.lineLengths, c.lengths) << c.name;
    EXPECT_EQ(info.lineOverruns, c.overruns) << c.name;
    EXPECT_EQ(info.lineLimit, c.lineLimit) << c.name;
  }
}

// Each position is an item index and a line index, both from 0. Item 0 fits and adds nothing; item
// 1 over-runs in its second and third lines, item 2 in its only line.
TEST(PrintItemTest, OverrunPositionsAndDeepCopies) {
  CRecordingPrintDevice dc;
  dc.SelectFont(Em100());
  PrintItemList items(3);
  CheckExtentHorz(dc, {0, 0, 320, 300}, 0, "AB", items[0]);
  CheckExtentHorz(dc, {0, 0, 320, 300}, 0, "ABC\r\nDEFGH\r\nIJKLMN", items[1]);
  CheckExtentHorz(dc, {0, 0, 320, 300}, 0, "ABCDEFGH", items[2]);
  std::vector<OverrunPos> positions;
  CollectOverruns(items, positions);
  EXPECT_EQ(positions, (std::vector<OverrunPos>{{1, 1}, {1, 2}, {2, 0}}));
  // The selection of the first over-run: bytes 9 to 10 of "ABC\r\nDEFGH".
  EXPECT_EQ(items[1].lineStarts[1] + items[1].lineLengths[1] - items[1].lineOverruns[1], 9);

  // The target starts with one element of its own, so a final size of 3 shows that copying
  // replaces the contents and does not append.
  PrintItemList copy;
  copy.emplace_back();
  CopyPrintItems(copy, items);
  // Changing the originals after the copy tells a deep copy from a shared one: the copy must still
  // report all three over-runs and keep its empty name.
  items[1].lineOverruns.assign(3, 0);
  items[2].name = "changed";
  CollectOverruns(copy, positions);
  EXPECT_EQ(positions.size(), 3u);
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_TRUE(copy[2].name.empty());

  // positions still holds three entries here, so an empty result also proves that collecting
  // clears the output first.
  CollectOverruns(PrintItemList{items[0]}, positions);
  EXPECT_TRUE(positions.empty());
}

TEST(PrintUnitsTest, MillimetresAndDeviceUnits) {
  RecordingMetrics m;
  CRecordingPrintDevice dc600(m);
  m.logPixelsX = m.logPixelsY = 300;
  CRecordingPrintDevice dc300(m);
  EXPECT_EQ(MMToDeviceX(dc600, 25.4), 600);
  EXPECT_EQ(MMToDeviceY(dc600, 25.4), 600);
  EXPECT_EQ(MMToDeviceX(dc300, 10.0), 118);  // 118.11 cut
  EXPECT_DOUBLE_EQ(DeviceToMMX(dc600, 600), 25.4);
  // Fractions are cut, not rounded: 20 mm is 20 * 600 / 25.4 = 472.44, giving 472.
  EXPECT_EQ(MMToDevice(dc600, {10, 20}), (PrintPoint{236, 472}));
  // The second pair is the opposite corner, not a size: 3 mm at 300 dpi is 35.43, so the right
  // edge is 35. The left edge of 11 comes from 11.81, which rounding would have made 12.
  EXPECT_EQ(MMRectToDevice(dc300, {1, 2}, {3, 4}), (PrintRect{11, 23, 35, 47}));
  const PrintRect def{5, 6, 7, 8};
  // A left of -1 takes both horizontal edges from the default, even though 20 is given for the
  // right one. The vertical edges are still converted.
  EXPECT_EQ(MMItemRectToDevice(dc600, def, -1, 10, 20, 30), (PrintRect{5, 236, 7, 708}));
  // 0 is a real position at the edge, not a request for the default.
  EXPECT_EQ(MMItemRectToDevice(dc600, def, 0, 10, 20, 30), (PrintRect{0, 236, 472, 708}));
}

TEST(PrintUnitsTest, MarginsAndPrintableArea) {
  RecordingMetrics m;
  m.physicalOffsetX = 120;
  m.physicalOffsetY = 80;
  m.horzRes = 4700;
  m.vertRes = 6800;
  CRecordingPrintDevice dc(m);
  EXPECT_EQ(GetPhysicalPageSize(dc), (PrintSize{4960, 7016}));
  // The right and bottom margins are what the offset and the printable size leave of the page:
  // 4960 - 120 - 4700 = 140 and 7016 - 80 - 6800 = 136.
  EXPECT_EQ(GetPrinterMargins(dc), (PrintRect{120, 80, 140, 136}));
  EXPECT_EQ(GetPrintableRect(dc), (PrintRect{120, 80, 4820, 6880}));
}

// Keywords match by exact case; anything else, the empty string included, falls back to left.
TEST(PrintUnitsTest, AlignmentKeywords) {
  const struct {
    const char* keyword;
    unsigned flag;
  } cases[] = {{"Left", dt::kLeft}, {"Center", dt::kCenter}, {"Right", dt::kRight}, {"center", dt::kLeft},
               {"RIGHT", dt::kLeft}, {"", dt::kLeft}};
  for (const auto& c : cases) EXPECT_EQ(GetAlignFormat(c.keyword), c.flag) << c.keyword;
}

// Halves round away from zero on both sides: 3 * 1 / 2 gives 2, and 10 * 3 / -4 = -7.5 gives -8. A
// divisor of 0 and a result beyond int both give -1, which is also a possible real result. The
// smallest int is written as a subtraction because its digits alone do not fit an int.
TEST(PrintUnitsTest, MulDivRoundsAsFontHeightsNeed) {
  struct Case { const char* what; int a, b, c, expected; };
  const Case cases[] = {
      {"83.3", 10, 600, 72, 83},
      {"91.7", 11, 600, 72, 92},
      {"negative factor", -11, 600, 72, -92},
      {"half away from zero", 3, 1, 2, 2},
      {"negative half away from zero", -3, 1, 2, -2},
      {"negative divisor", 10, 3, -4, -8},
      {"both negative", -10, 3, -4, 8},
      {"divisor 0", 1, 2, 0, -1},
      {"too large", 2147483647, 2, 1, -1},
      {"smallest int", -2147483647 - 1, 1, 1, -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.what;
  RecordingMetrics m;
  CRecordingPrintDevice dc(m);
  // The size is in tenths of a point: 120 is 12 points, and 12 * 600 / 72 = 100, negated to mean
  // the em height.
  EXPECT_EQ(CreatePointFont(dc, 120, "MS UI Gothic").height, -100);
}

TEST(PrintDeviceTest, DrawTextPlacesAlignsAndClips) {
  CRecordingPrintDevice dc;
  dc.SelectFont(Em100());
  dc.SetViewportOrg(1000, 2000);
  PrintRect box{0, 0, 400, 300};
  dc.DrawText("AB", box, dt::kRight | dt::kVCenter | dt::kSingleLine);
  dc.DrawText("AB\r\nCDEF", box, dt::kCenter);
  PrintRect calc{10, 20, 10, 20};
  // With kCalcRect the rectangle keeps its top-left corner and grows to the text: 200 wide for
  // "CDEF" and two lines of 100 high. Nothing is drawn, hence only three runs below.
  EXPECT_EQ(dc.DrawText("AB\r\nCDEF", calc, dt::kCalcRect), 200);
  EXPECT_EQ(calc, (PrintRect{10, 20, 210, 220}));

  const auto runs = dc.TextOps();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].x, 1000 + 400 - 100);
  // Vertical centring leaves (300 - 100) / 2 = 100 above the line.
  EXPECT_EQ(runs[0].y, 2000 + 100);
  EXPECT_TRUE(runs[0].clipped);
  // The clip is recorded with the viewport origin already added, like the run positions.
  EXPECT_EQ(runs[0].rect, (PrintRect{1000, 2000, 1400, 2300}));
  EXPECT_EQ(runs[1].x, 1000 + 150);
  EXPECT_EQ(runs[2].x, 1000 + 100);
  EXPECT_EQ(runs[2].y, 2000 + 100);
}

TEST(PrintDeviceTest, VerticalTextStacksUprightGlyphsLeftOfThePoint) {
  CRecordingPrintDevice dc;
  dc.SelectFont(Em100(true));
  // The extent is measured along the text, so the length of the column comes out as the width:
  // three ems, with A taking a full one.
  EXPECT_EQ(dc.GetTextExtent("あいA"), (PrintSize{300, 100}));
  dc.TextOut(500, 1000, "あA");
  const auto runs = dc.TextOps();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "あ");
  // The column lies between 400 and 500, left of the point given. A is 50 wide, so it is moved in
  // by (100 - 50) / 2 = 25.
  EXPECT_EQ(runs[0].x, 400);
  EXPECT_EQ(runs[0].y, 1000);
  EXPECT_EQ(runs[1].text, "A");
  EXPECT_EQ(runs[1].x, 425);  // a half-width glyph centred in the column
  EXPECT_EQ(runs[1].y, 1100);
}

}  // namespace
