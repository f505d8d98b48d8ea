// The plain rules under the screens: zoom steps, layout arithmetic, what the
// controls say, the integer rule, line wrapping and the document's hints.
#include "ControlSpeech.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"
#include "ZvDialogLayout.h"
#include "ZvDocument.h"
#include "ZvSettingInfoBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An uninitialised table has no size to step to, so both functions must hand back the size they
// were given. With a filled table the result is one of its sizes, even when the current size is
// not in it.
TEST(ZoomStepTest, StepsWalkTheSizeTable) {
  CZvSettingInfoBase zoom;
  zoom.Initialize();
  struct Case { int current; int larger; int smaller; };
  // From 10 the larger step is the first size above it, 12, and the smaller step the first below
  // it, 9. Outside the table both directions meet at the nearest end, so 50 gives 45 even when
  // zooming in.
  const Case cases[] = {
      {9, 12, 9},    // the smallest stays smallest
      {14, 16, 12},
      {45, 45, 36},  // the largest stays largest
      {10, 12, 9},   // between two sizes
      {50, 45, 45},  // above the table: down to its last size either way
      {5, 9, 9},     // below the table: up to its first size either way
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoomInSize(zoom, c.current), c.larger) << c.current;
    EXPECT_EQ(ZoomOutSize(zoom, c.current), c.smaller) << c.current;
  }
  CZvSettingInfoBase empty;
  EXPECT_EQ(ZoomInSize(empty, 14), 14);
  EXPECT_EQ(ZoomOutSize(empty, 14), 14);
}

TEST(DialogLayoutMathTest, ControlsScaleFromTheirTemplateRectangle) {
  const _WndComponent c = MakeComponent(1001, ZvRect{10, 10, 100, 30}, 200, 100);
  // A margin is the control's edge less the client's edge: 100 - 200 = -100 and 30 - 100 = -70. It
  // is negative for a control that lies inside its client area.
  EXPECT_EQ(c.marginRight, -100);
  EXPECT_EQ(c.marginBottom, -70);
  struct Case { const char* name; double factor; ZvRect dialog; ZvRect form; };
  // Fractions are dropped: 10 * 14/9 = 15.56 gives 15. The two rules part at 12 points, where the
  // expected bottoms fit the scaled top plus the scaled height for a dialog, 13 + 26 = 39, and the
  // scaled bottom itself for a form, 30 * 12/9 = 40.
  const Case cases[] = {
      {"14 points", 14.0 / 9, {15, 15, 155, 46}, {15, 15, 155, 46}},
      {"1.0 restores the template", 1.0, {10, 10, 100, 30}, {10, 10, 100, 30}},
      {"12 points", 12.0 / 9, {13, 13, 133, 39}, {13, 13, 133, 40}},
      {"45 points", 5.0, {50, 50, 500, 150}, {50, 50, 500, 150}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ScaleDialogComponent(c, k.factor), k.dialog) << k.name;
    EXPECT_EQ(ScaleFormComponent(c, k.factor), k.form) << k.name;
  }
  _WndComponent fixed = c;
  fixed.bScale = 0;
  // With bScale off only the corner moves with the factor, from 10 to 20. Right and bottom stay at
  // the template's 100 and 30, so the control gets narrower rather than keeping its width.
  EXPECT_EQ(ScaleDialogComponent(fixed, 2.0), (ZvRect{20, 20, 100, 30}));
}

TEST(DialogLayoutMathTest, DialogUnitsBecomePixelsWithTheBaseUnits) {
  // The arguments are x, y, width and height, the result holds edges. The numbers fit base units
  // of 6 by 12: 7 * 6/4 = 10.5 rounds up to 11, and 11 + 50 * 6/4 = 86.
  EXPECT_EQ(MapDialogRect(7, 7, 50, 14), (ZvRect{11, 11, 86, 32}));
  EXPECT_EQ(MapDialogRect(10, 10, 90, 20, DialogBaseUnits{4, 8}), (ZvRect{10, 10, 100, 30}));
}

TEST(DialogLayoutMathTest, AnchoredSidesKeepTheirMargins) {
  _WndComponent c = MakeComponent(1, ZvRect{10, 20, 110, 60}, 200, 100);  // margins right -90, bottom -40
  const ZvRect wider{0, 0, 300, 150};
  struct Case { const char* name; int l, t, r, b; ZvRect expected; };
  // In the wider client the anchored right edge is 300 - 90 = 210 and the anchored bottom 150 - 40
  // = 110. With only the right side anchored, the left edge follows at 210 - 100 = 110.
  const Case cases[] = {
      {"all four sides stretch", 1, 1, 1, 1, {10, 20, 210, 110}},
      {"right only moves, width kept", 0, 0, 1, 0, {110, 20, 210, 60}},
      {"bottom only moves, height kept", 0, 0, 0, 1, {10, 70, 110, 110}},
      {"no side stays", 0, 0, 0, 0, {10, 20, 110, 60}},
  };
  for (const auto& k : cases) {
    c.anchorLeft = k.l;
    c.anchorTop = k.t;
    c.anchorRight = k.r;
    c.anchorBottom = k.b;
    EXPECT_EQ(AnchorComponent(c, 1.0, wider), k.expected) << k.name;
  }
}

TEST(ControlSpeechTest, SpokenLabelsCarryNoAccessKeyMarks) {
  struct Case { const char* caption; const char* label; const char* button; };
  // A mark in brackets goes with its brackets and a space before it, while a bare mark loses only
  // the ampersand. A doubled ampersand is a literal one. Brackets that hold no mark stay in the
  // label; a button's speech turns the opening one into a space and drops the closing one.
  const Case cases[] = {
      {"印刷(&P)", "印刷", "印刷"},
      {"OK(&O)", "OK", "OK"},
      {"中止 (&C)", "中止", "中止"},
      {"(&X)", "", ""},
      {"閉じる（&X）", "閉じる", "閉じる"},
      {"&Edit", "Edit", "Edit"},
      {"&E", "E", "E"},
      {"A&&B", "A&B", "A&B"},
      {"氏名(&N):", "氏名:", "氏名:"},
      {"詳細(前回)", "詳細(前回)", "詳細 前回"},
      {"(&&)", "(&)", " &"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripAccessKeys(c.caption), c.label) << c.caption;
    EXPECT_EQ(ButtonSpeechText(c.caption), c.button) << c.caption;
  }
}

TEST(ControlSpeechTest, TextsAreBuiltAsTheControlsSpeakThem) {
  EXPECT_EQ(ButtonSpeechText("閉じる"), "閉じる");
  EXPECT_EQ(ButtonSpeechText("詳細(前回)"), "詳細 前回");
  EXPECT_EQ(ComboSpeechText("分類", "初診"), "分類の文字入力または選択　初診");
  EXPECT_EQ(ComboSpeechText("", "初診"), "文字入力または選択　初診");
  EXPECT_EQ(GridCellSpeechText("名前", "山田"), "名前 山田 ");
  // Each cell's text ends in a space and the edge word begins with one, hence the two spaces
  // before it. The first flag adds the word for the top row, the second the word for the bottom
  // row.
  EXPECT_EQ(GridRowSpeechText({"時刻", "名前"}, {"09:00", "山田"}, false, true), "時刻 09:00 名前 山田  下端");
  EXPECT_EQ(GridRowSpeechText({"時刻", "名前"}, {"09:00", "山田"}, true, false), "時刻 09:00 名前 山田  上端");

  struct Case { const char* name; bool header; bool checks; bool checked; std::vector<std::string> cells; const char* expected; };
  // With a header, each filled cell gives a space, its header and its text, and the check state
  // follows the first cell with a space on both sides. Without a header only the first cell is
  // said.
  const Case cases[] = {
      {"checked row", true, true, true, {"山田", "初診"}, " 氏名 山田 チェックあり  区分 初診"},
      {"empty cell left out", true, true, false, {"山田", ""}, " 氏名 山田 チェックなし "},
      {"no check boxes", true, false, false, {"山田", "初診"}, " 氏名 山田 区分 初診"},
      {"without header", false, true, true, {"山田", "初診"}, "山田 チェックあり "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ListRowSpeechText({"氏名", "区分"}, c.cells, c.header, c.checks, c.checked), c.expected) << c.name;
}

TEST(IntegerRangeTest, RangeAndCharacters) {
  CZvIntegerRange fresh;
  EXPECT_FALSE(fresh.HasRange()) << "a new control tests nothing";
  EXPECT_FALSE(fresh.IsOutOfRange("123456"));

  CZvIntegerRange r;
  // The first argument allows negative numbers. It is false here, so the minimum of -5 is raised
  // to 0.
  r.SetRange(false, -5, 10, 0);
  EXPECT_EQ(r.m_nMin, 0);
  EXPECT_EQ(r.m_nMax, 10);
  r.SetRange(false, 1, 99, 2);
  struct Case { const char* text; bool out; };
  // Both ends belong to the range, and an empty text is never out of it, so a field may be left
  // blank.
  const Case cases[] = {{"150", true}, {"0", true}, {"1", false}, {"99", false}, {"", false}, {"100", true}};
  for (const auto& c : cases) EXPECT_EQ(r.IsOutOfRange(c.text), c.out) << c.text;
  EXPECT_EQ(r.RangeMessage(), "1から99の間の数値を指定してください。");

  r.SetRange(false, 0, 0, -1);
  EXPECT_FALSE(r.HasRange()) << "(0, 0, -1, -1) tests nothing";

  CZvIntegerRange signs;
  for (char32_t c : {U'0', U'9', U'\b', U'\r'}) EXPECT_TRUE(signs.AcceptsChar(c)) << static_cast<int>(c);
  for (char32_t c : {U'-', U'a', U'あ', U'.'}) EXPECT_FALSE(signs.AcceptsChar(c)) << static_cast<int>(c);
  signs.SetRange(true, -10, 10, 3);
  EXPECT_TRUE(signs.AcceptsChar(U'-'));
  EXPECT_EQ(signs.m_nMin, -10);

  CZvIntegerRange positive;
  positive.SetRange(false, 1, 99, 2);
  struct TextCase { const char* text; bool positive; bool withSigns; };
  // A whole text is held to a stricter rule than a typed character: Backspace and Return pass
  // AcceptsChar, but a tab or a space inside a text makes AcceptsText refuse all of it. Full-width
  // digits are refused too.
  const TextCase texts[] = {
      {"", true, true},        {"42", true, true},     {"-4", false, true}, {"あ", false, false},
      {"１", false, false},    {"𠮷", false, false},   {"4\t", false, false}, {"4 ", false, false},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(positive.AcceptsText(t.text), t.positive) << "'" << t.text << "'";
    EXPECT_EQ(signs.AcceptsText(t.text), t.withSigns) << "'" << t.text << "' with negatives";
  }
}

TEST(WrapLinesTest, BreaksFallBetweenCharacters) {
  struct Case { const char* name; std::vector<std::string> lines; int width; std::vector<std::string> expected; };
  // The width counts a full-width character as two and a half-width one as one, whatever their
  // length in UTF-8. "aあ" fills 1 + 2 = 3. A character too wide for the line still takes one, so
  // the wrapping always moves on.
  const Case cases[] = {
      {"ascii", {"abcdefg"}, 3, {"abc", "def", "g"}},
      {"exact multiple gives no empty line", {"abcdef"}, 3, {"abc", "def"}},
      {"double-byte never split", {"aあいb"}, 3, {"aあ", "いb"}},
      {"a character wider than the width stands alone", {"あい"}, 1, {"あ", "い"}},
      {"half-width kana count one byte", {"ｱｲｳｴ"}, 2, {"ｱｲ", "ｳｴ"}},
      {"empty line kept", {"", "ab"}, 3, {"", "ab"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapLines(c.lines, c.width), c.expected) << c.name;
}

// Writes each hint as name, number and payload into a log that several views share, so the log
// also shows the order in which they were told. The log is held by reference and must outlive the
// view.
class RecordingView : public CZvView {
 public:
  explicit RecordingView(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void OnUpdate(CZvView*, int hint, const HintPayload& payload) override {
    std::string text = m_name + ":" + std::to_string(hint);
    if (const int* n = std::get_if<int>(&payload)) text += ":" + std::to_string(*n);
    if (const std::string* s = std::get_if<std::string>(&payload)) text += ":" + *s;
    m_log.push_back(text);
    // Called after the entry is written, so a callback that changes the document's views cannot
    // lose this view's own line.
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

TEST(DocumentTest, HintsReachEveryViewButTheSender) {
  std::vector<std::string> log;
  RecordingView a(log, "a"), b(log, "b"), c(log, "c");
  // Declared after the views, so the document is destroyed before the views it points to.
  CZvDocument doc;
  doc.AddView(&a);
  doc.AddView(&b);
  doc.AddView(&c);
  doc.AddView(&a);  // once only
  doc.UpdateAllViews(&b, 1031, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1031:7", "c:1031:7"}));
  log.clear();
  // A view that removes a later one during the round: that one is not told.
  a.onUpdate = [&] { doc.RemoveView(&c); };
  doc.UpdateAllViews(nullptr, 1037, std::string("色"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:1037:色", "b:1037:色"}));
}

}  // namespace
