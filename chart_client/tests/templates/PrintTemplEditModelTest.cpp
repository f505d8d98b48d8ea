// The print template editor without its window: rows made from the item
// definitions, defaults from the clinic information, texts between screen and
// record, the length checks and the walk through the lines that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePrintTemplSource.h"
#include "MessageBoxService.h"
#include "PrintRecordItems.h"
#include "PrintTemplEditModel.h"

namespace {

using namespace printtempltest;

// A missing item gives "(none)", so a failed comparison shows whether the record lacks the item or
// holds it with an empty text.
std::string Text(const DataItemMap& record, const std::string& name) {
  const DataItem* item = record.Find(name);
  return item ? item->GetText() : "(none)";
}

// The show flag is a separate item whose key is the item name plus "_表示". A result of -1 means the
// record has no such key, which the tests keep apart from 0, an item switched off.
int Flag(const DataItemMap& record, const std::string& name) {
  const DataItem* item = record.Find(name + "_表示");
  return item ? item->GetInt() : -1;
}

TEST(PrintTemplEditModel, RowsFollowTheirDefinitions) {
  struct Case {
    // The limit of a box with several lines is lines × (width + 2), the extra 2 being the size of
    // a CR LF. 20 lines of 40 are cut to 15 rows, and the limit follows the cut number: 15 × 42 =
    // 630. A single line gets its bare width, 30 for 差出人氏名, and a definition with 0 lines still
    // gets one row. Scrolling is expected just for the two rows of kind 7, even where 14 lines are
    // not cut.
    Def def;
    int printKind;
    int editRows;
    int inputLimit;
    bool scroll;
    bool check;
  } cases[] = {
      {{"本文", 7, 0, 40, 20}, 7, 15, 15 * 42, true, false},
      {{"本文", 7, 0, 40, 14}, 7, 14, 14 * 42, true, false},
      {{"本文", 5, 0, 40, 3}, 5, 3, 3 * 42, false, false},
      {{"差出人氏名", 5, 1, 30, 1}, 5, 1, 30, false, true},
      {{"営業時間", 9, 1, 40, 5}, 9, 5, 5 * 42, false, true},
      {{"メモ", 9, 0, 0, 1}, 9, 1, 0, false, false},
      {{"メモ", 9, 0, 10, 0}, 9, 1, 10, false, false},
  };
  for (const Case& c : cases) {
    const PrintTemplRow row = PrintTemplRow::FromDefinition(Definition(c.def), c.printKind);
    const std::string where = std::string(c.def.name) + " 行数 " + std::to_string(c.def.lines);
    EXPECT_EQ(row.name, c.def.name) << where;
    EXPECT_EQ(row.editRows, c.editRows) << where;
    EXPECT_EQ(row.inputLimit, c.inputLimit) << where;
    EXPECT_EQ(row.scroll, c.scroll) << where;
    EXPECT_EQ(row.hasCheck, c.check) << where;
  }
}

TEST(PrintTemplEditModel, NewTemplatesStartFromTheClinicInformation) {
  // The clinic record deliberately has no 郵便番号 and no 休診日, so the cases also show that a default
  // without a source leaves an empty text rather than failing. The tab in 営業時間 separates two lines
  // of opening hours.
  const DataItemMap clinic = Clinic({{"診療所名", "みどり治療院"},
                                     {"施術者名", "山田太郎"},
                                     {"住所１", "東京都港区"},
                                     {"住所２", "1-2-3"},
                                     {"電話番号", "03-1234-5678"},
                                     {"営業時間", "9:00-12:00\t14:00-18:00"}});
  struct Expect {
    const char* name;
    const char* text;
    int flag;  // -1: no show flag
  };
  // The same item name can be filled differently by kind. 営業時間 of kind 9 gets its tab turned into
  // CR LF, a full-width space before the second line and a closing CR LF, while kind 11 leaves it
  // empty. 住所１ and 住所２ are joined by CR LF into 差出人住所, and 氏名 of kind 10 takes the text of 施術者名.
  struct Case {
    int kind;
    std::vector<Def> defs;
    std::vector<Expect> rows;
  } cases[] = {
      {5,
       {{"差出人郵便番号", 5, 1, 8, 1}, {"差出人住所", 5, 1, 40, 2}, {"差出人氏名", 5, 1, 30, 1}},
       {{"差出人郵便番号", "", 1}, {"差出人住所", "東京都港区\r\n1-2-3", 1}, {"差出人氏名", "山田太郎", 1}}},
      {7, kPostcardBack, {{"本文", "", -1}, {"差出人住所", "東京都港区\r\n1-2-3", 1}, {"差出人氏名", "山田太郎", 1}}},
      {8,
       {{"カード名称", 8, 0, 20, 1}, {"診療所名", 8, 1, 30, 1}, {"郵便番号", 8, 1, 8, 1}},
       {{"カード名称", "診察券", -1}, {"診療所名", "みどり治療院", 1}, {"郵便番号", "", 1}}},
      {9,
       {{"営業時間", 9, 1, 40, 5}, {"休診日", 9, 1, 40, 2}},
       {{"営業時間", "9:00-12:00\r\n　14:00-18:00\r\n", 1}, {"休診日", "", 1}}},
      {10,
       {{"診療所名", 10, 1, 30, 1}, {"氏名", 10, 1, 30, 1}, {"電話番号", 10, 1, 20, 1}},
       {{"診療所名", "みどり治療院", 1}, {"氏名", "山田太郎", 1}, {"電話番号", "03-1234-5678", 1}}},
      {11, {{"営業時間", 11, 1, 40, 5}}, {{"営業時間", "", 1}}},
  };
  for (const Case& c : cases) {
    FakeSource source;
    source.definitions = Definitions(c.defs);
    source.clinic = clinic;
    FakeScreen screen;
    // The constructor with a kind and a name opens a new template. The one used further down, with
    // an ID and a list of over-runs, opens a stored one.
    CPrintTemplEditModel model(source, screen, c.kind, "新しい雛型");
    ASSERT_TRUE(model.Load()) << c.kind;
    EXPECT_EQ(source.defaultKind, c.kind);
    model.Start();
    // This has to be an ASSERT, because the loop below indexes the model's rows with the positions
    // of the expected ones.
    ASSERT_EQ(model.Rows().size(), c.rows.size()) << c.kind;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const PrintTemplRow& row = model.Rows()[i];
      const std::string where = std::to_string(c.kind) + " " + c.rows[i].name;
      EXPECT_EQ(row.text, c.rows[i].text) << where;
      EXPECT_EQ(row.hasCheck, c.rows[i].flag >= 0) << where;
      if (row.hasCheck) {
        EXPECT_TRUE(row.checked) << where << ": a new template prints every item";
      }
    }
    // The check boxes reach the record through ScreenToRecord, so the flags are read from the
    // record after this call. Items without a check box must come out as -1 here, not as 0.
    model.ScreenToRecord();
    for (const Expect& e : c.rows) EXPECT_EQ(Flag(model.Record(), e.name), e.flag) << c.kind << " " << e.name;
    EXPECT_TRUE(screen.messages.empty()) << c.kind;
  }
}

TEST(PrintTemplEditModel, DefaultsWithoutClinicInformationChangeNothing) {
  FakeSource source;
  source.definitions = Definitions(kPostcardBack);
  source.record = Clinic({{"本文", "お元気ですか"}, {"差出人住所", "旧住所"}, {"差出人氏名", "旧名"}});
  FakeScreen screen;
  CPrintTemplEditModel model(source, screen, 12, "はがき", {});
  ASSERT_TRUE(model.Load());
  model.Start();
  // The typed name is put into the row and not into the record, which still says 旧名. If Defaults
  // rebuilt the rows from the record after its failure, the last check would find the old name.
  model.Rows()[2].text = "新しい名前";
  // The error is set after Load and Start have run, so the one expected message can come from
  // Defaults alone.
  source.clinicResult = 7;
  EXPECT_FALSE(model.Defaults());
  EXPECT_EQ(screen.messages, std::vector<std::string>{"エラー7"});
  EXPECT_EQ(model.Rows()[1].text, "旧住所");
  EXPECT_EQ(model.Rows()[2].text, "新しい名前") << "what was typed stays";
}

TEST(PrintTemplEditModel, TextsAndShowFlagsGoBetweenScreenAndRecord) {
  FakeSource source;
  source.definitions = Definitions(kPostcardBack);
  source.record = Clinic({{"本文", "一行目\t二行目\t三行目"}, {"差出人住所", "東京"}, {"差出人氏名", "山田"}});
  // One flag is set and one is cleared, so that neither "all checked" nor "none checked" as a
  // fixed starting state could pass the checks after Start.
  source.record["差出人住所_表示"].SetValue(kKindBool, 1);
  source.record["差出人氏名_表示"].SetValue(kKindBool, 0);
  FakeScreen screen;
  // The 12 is the ID of the stored template. The kind is not passed in at all, which is why Kind()
  // has to answer 7 from the loaded definitions.
  CPrintTemplEditModel model(source, screen, 12, "はがき", {});
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Kind(), 7) << "the kind comes from the definitions";
  model.Start();
  EXPECT_EQ(model.Rows()[0].text, "一行目\r\n二行目\r\n三行目") << "tabs show as lines";
  EXPECT_TRUE(model.Rows()[1].checked);
  EXPECT_FALSE(model.Rows()[2].checked);

  // CheckAll works on the rows, and ScreenToRecord then writes the boxes as flags. The false round
  // turns off 差出人住所, stored as 1, and the true round turns on 差出人氏名, stored as 0, so each
  // direction is seen to overwrite a stored value.
  model.CheckAll(false);
  model.ScreenToRecord();
  EXPECT_EQ(Text(model.Record(), "本文"), "一行目\r\n二行目\r\n三行目") << "saved with CR LF";
  EXPECT_EQ(Flag(model.Record(), "差出人住所"), 0);
  EXPECT_EQ(Flag(model.Record(), "本文"), -1) << "an item without a check box gets no flag";
  model.CheckAll(true);
  model.ScreenToRecord();
  EXPECT_EQ(Flag(model.Record(), "差出人氏名"), 1);
}

TEST(PrintTemplEditModel, OpeningFailuresKeepTheEditorClosed) {
  // Two kinds of failure are covered: the source answers with an error number, which appears in
  // the message as "エラー5", or it answers 0 but hands over no definitions, which has its own
  // message.
  struct Case {
    bool existing;
    int result;
    bool noDefinitions;
    std::string message;
  } cases[] = {
      {true, 5, false, "エラー5"},
      {false, 5, false, "エラー5"},
      {true, 0, true, "項目コントロール生成失敗"},
  };
  for (const Case& c : cases) {
    FakeSource source;
    if (!c.noDefinitions) source.definitions = Definitions(kPostcardBack);
    source.definitionsResult = c.result;
    FakeScreen screen;
    // Both models share one screen, but just one of them is loaded per case. The comparison with a
    // list of one message therefore also shows that a failure is reported once.
    CPrintTemplEditModel existing(source, screen, 12, "はがき", {});
    CPrintTemplEditModel fresh(source, screen, 7, "はがき");
    EXPECT_FALSE(c.existing ? existing.Load() : fresh.Load()) << c.message;
    EXPECT_EQ(screen.messages, std::vector<std::string>{c.message});
  }
}

// The editor as a print dialog opens it: the lines that did not fit are
// handed over and the first is selected at once.
class OverrunWalk : public ::testing::Test {
 protected:
  // Start turns the tab of 本文 into CR LF, so row 0 shows "abc", CR LF, "defgh". In bytes the
  // second line starts at 5 and ends at 10, and the over-runs in the tests below are built on
  // these numbers. The source has to be filled before Load reads it.
  void Open(const PrintItemList& overruns) {
    source.definitions = Definitions(kPostcardBack);
    source.record = Clinic({{"本文", "abc\tdefgh"}, {"差出人住所", "x"}, {"差出人氏名", "y"}});
    model = std::make_unique<CPrintTemplEditModel>(source, screen, 12, "はがき", overruns);
    ASSERT_TRUE(model->Load());
    model->Start();
  }
  FakeSource source;
  FakeScreen screen;
  std::unique_ptr<CPrintTemplEditModel> model;
};

TEST_F(OverrunWalk, OpensAtTheFirstLineThatDoesNotFit) {
  Open({Overrun("差出人氏名", 1, {0}, {3}, {0}), Overrun("本文", 3, {0, 5}, {3, 5}, {0, 1})});
  EXPECT_EQ(screen.selections, (std::vector<Selection>{{0, 10, 9}})) << "the bytes of line 2 that do not fit";
  EXPECT_EQ(screen.spoken, (std::vector<std::string>{"!本文の2行目 1字オーバーです。", "最後の位置です"}));
  EXPECT_EQ(model->CurrentIndex(), 0);
}

TEST_F(OverrunWalk, StepsForwardAndBackAndSaysTheEnds) {
  Open({Overrun("差出人氏名", 1, {0}, {12}, {4}), Overrun("本文", 3, {0, 5}, {3, 5}, {2, 1})});
  // At either end a further step keeps the index, but selects and speaks again together with the
  // end notice. The selection is passed in bytes: row 2 holds just "y", yet 12 and 12 - 4 = 8 are
  // expected, so nothing is cut to the text at this level. An item measured as a single line is
  // spoken without a line number.
  struct Step {
    bool next;
    int index;
    std::vector<Selection> selections;
    std::vector<std::string> spoken;
  } steps[] = {
      {true, 1, {{0, 3, 1}}, {"!本文の1行目 2字オーバーです。"}},
      {true, 2, {{0, 10, 9}}, {"!本文の2行目 1字オーバーです。", "最後の位置です"}},
      {true, 2, {{0, 10, 9}}, {"!本文の2行目 1字オーバーです。", "最後の位置です"}},
      {false, 1, {{0, 3, 1}}, {"!本文の1行目 2字オーバーです。"}},
      {false, 0, {{2, 12, 8}}, {"!差出人氏名 4字オーバーです。", "最初の位置です"}},
      {false, 0, {{2, 12, 8}}, {"!差出人氏名 4字オーバーです。", "最初の位置です"}},
  };
  EXPECT_FALSE(model->CanPrev());
  int n = 0;
  for (const Step& s : steps) {
    // Clearing drops what Open or the step before recorded, so each comparison sees the output of
    // one key press.
    screen.Clear();
    s.next ? model->Next() : model->Prev();
    EXPECT_EQ(model->CurrentIndex(), s.index) << "step " << n;
    EXPECT_EQ(screen.selections, s.selections) << "step " << n;
    EXPECT_EQ(screen.spoken, s.spoken) << "step " << n;
    ++n;
  }
}

TEST_F(OverrunWalk, WithoutOverrunsTheKeysOnlySayTheEnds) {
  // With an empty list, Start selects nothing and says nothing. The two notices checked at the end
  // therefore come from the Next and Prev calls alone.
  Open({});
  EXPECT_TRUE(screen.selections.empty());
  EXPECT_FALSE(model->CanNext());
  model->Next();
  model->Prev();
  EXPECT_TRUE(screen.selections.empty());
  EXPECT_EQ(screen.spoken, (std::vector<std::string>{"最後の位置です", "最初の位置です"}));
}

TEST_F(OverrunWalk, LengthChecksMeasureWhatIsOnScreen) {
  Open({});
  // No text box focused: only the hint.
  model->CheckItem(-1);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"テキストボックスにフォーカスを置いてください。"});
  // An empty name here shows that the hint is given before anything is sent to be measured.
  EXPECT_TRUE(source.checkedName.empty());

  // A check of one item speaks its result, while a check of all items gives a message box with the
  // number of lines that are too long. In the last case 1 and 3 characters too many on two lines
  // of one item count as 2件, not as 4 or 1, and the walk starts at the first: 0 + 4 = 4 back to 4
  // - 1 = 3.
  struct Case {
    int row;  // -1: every item
    PrintItemList measured;
    std::vector<std::string> messages;
    std::vector<std::string> spoken;
    std::vector<Selection> selections;
  } cases[] = {
      {2, {Overrun("差出人氏名", 1, {0}, {4}, {0})}, {}, {"!差出人氏名 字数オーバーはありません。"}, {}},
      {2, {Overrun("差出人氏名", 1, {0}, {4}, {2})}, {}, {"!差出人氏名 2字オーバーです。", "最後の位置です"}, {{2, 4, 2}}},
      {-1, {Overrun("本文", 3, {0}, {4}, {0}), Overrun("差出人氏名", 1, {0}, {4}, {0})}, {"字数オーバーはありません。"}, {}, {}},
      {-1,
       {Overrun("本文", 3, {0, 6}, {4, 4}, {1, 3}), Overrun("差出人氏名", 1, {0}, {4}, {0})},
       {"字数オーバーは2件です。"},
       {"!本文の1行目 1字オーバーです。"},
       {{0, 4, 3}}},
  };
  for (const Case& c : cases) {
    screen.Clear();
    source.measured = c.measured;
    // The text is changed in the row without a call of ScreenToRecord, so the checks have to
    // collect the texts from the rows themselves before they measure.
    model->Rows()[2].text = "新しい名前";
    c.row < 0 ? model->CheckAllItems() : model->CheckItem(c.row);
    // This label reads the first line of the first measured item, so a new case needs at least one
    // over-run entry with one line, even if its value is 0.
    const std::string where = std::to_string(c.row) + " " + std::to_string(c.measured[0].lineOverruns[0]);
    EXPECT_EQ(source.formatKind, 7) << where;
    EXPECT_EQ(source.checkedName, c.row < 0 ? "" : "差出人氏名") << where;
    EXPECT_EQ(Text(source.checkedValues, "差出人氏名"), "新しい名前") << where << ": the typed text is measured";
    EXPECT_EQ(screen.messages, c.messages) << where;
    EXPECT_EQ(screen.spoken, c.spoken) << where;
    EXPECT_EQ(screen.selections, c.selections) << where;
  }

  // A format that cannot be had leaves the over-runs as they were.
  screen.Clear();
  // The last case above left two positions, and the final check counts on that. Cases added after
  // it or reordered change the number expected here.
  source.formatResult = 30;
  model->CheckAllItems();
  EXPECT_EQ(screen.messages, std::vector<std::string>{"エラー30"});
  EXPECT_EQ(model->Positions().size(), 2u);
}

TEST(PrintTemplEditModel, SelectionsCountBytesAsTheMeasuringDoes) {
  // The measuring counts bytes and the text box counts characters, so TextPosition converts. For
  // "abc", CR LF, "defgh" and 9 bytes: 3 for abc, 2 for the line end and 4 for defg make 9, which
  // are 3 + 1 + 4 = 8 positions.
  struct Case {
    const char* text;
    int bytes;
    int position;
  } cases[] = {
      {"abc\r\ndefgh", 9, 8},   // CR LF counts 2 bytes, one character on screen
      {"abc\r\ndefgh", 10, 9},
      {"あいう", 4, 2},          // full-width characters count 2
      {"あ\r\nいう", 6, 3},
      {"ｱｲｳ", 2, 2},            // half-width katakana count 1
      {"abc", 10, 3},           // never beyond the text
  };
  for (const Case& c : cases)
    EXPECT_EQ(CPrintTemplEditModel::TextPosition(c.text, c.bytes), c.position) << c.text << " " << c.bytes;
  // A CR LF that is already there must stay as it is. Putting a CR before each LF without looking
  // would double it in "b\r\nc".
  EXPECT_EQ(CPrintTemplEditModel::ToCrLf("a\nb\r\nc"), "a\r\nb\r\nc");
  EXPECT_EQ(CPrintTemplEditModel::ToLf("a\r\nb"), "a\nb");
}

}  // namespace
