// The search-condition dialog's rules without a window: reading a row's
// value by field kind, the conditions of the five rows, the rows open for
// input, restoring saved conditions, and looking up fields in templates.
#include <gtest/gtest.h>

#include <map>

#include "DovraIniFile.h"
#include "DovraSearchModel.h"
#include "ItemPath.h"
#include "SearchFieldTable.h"
#include "FakeTemplateCatalog.h"

// Fields print as their parts in failure messages.
static void PrintTo(const SearchFieldDef& f, std::ostream* os) {
  *os << "{" << f.templateName << "|" << f.itemName << "|" << f.table << "|" << f.kind << "|" << f.inputMode << "|"
      << f.unit << "}";
}

namespace {

using Texts = std::vector<std::string>;
using clienttest::FakeTemplateCatalog;

// A choice of -1 means that nothing is selected in that combo box. What the first choice means
// depends on the field: the sex or blood type itself, or the comparison for numbers and dates. The
// second serves the RH type.
SearchRow Row(const std::string& entry, const SearchFieldDef& field, bool checked, Texts texts, int choice = -1,
              int choice2 = -1) {
  SearchRow row;
  row.checked = checked;
  row.entryText = entry;
  row.field = field;
  row.values.texts = std::move(texts);
  row.values.choice = choice;
  row.values.choice2 = choice2;
  return row;
}

// The lookup result is dereferenced unchecked, so the name must be one the built-in table holds.
SearchRow BuiltIn(const std::string& name, bool checked, Texts texts, int choice = -1, int choice2 = -1) {
  return Row(name, *FindBuiltInField(name), checked, std::move(texts), choice, choice2);
}

// The values stand in the order PrintTo writes them: template, item, table, kind, input mode,
// unit. Table 1 sends the condition to the first-visit charts, and kind 2 is a number, which needs
// a comparison.
const SearchFieldDef kWeight{"I\\基本", "体重", 1, 2, 0, "kg"};

// Reading a row gives a value, a code and a message. A message means the row cannot be used as it
// is; an unticked empty row gives neither value nor message, so it holds nothing up.
TEST(SearchModelTest, ReadsEachKindOfRowAsTheServerExpectsIt) {
  struct Case {
    const char* name;
    SearchRow row;
    // A date is written as year/month/day with the missing parts filled in: a missing year becomes
    // -001, a missing month or day 00. So April of an unknown year reads "-001/04/00". Blood type
    // and RH are joined by a slash, with "*" for the one left open.
    std::string value;
    // For numbers and dates the code is the selected comparison plus 2: choice 0 gives 2, choice 1
    // gives 3, choice 2 gives 4. Sex and blood type give 3 whatever was chosen, even when sex is
    // still at -1.
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"postal code gets its dash", BuiltIn("郵便番号", true, {"1234567"}), "123-4567", 0, ""},
      {"postal code with a dash stays", BuiltIn("郵便番号", true, {"123-4567"}), "123-4567", 0, ""},
      {"short postal code stays", BuiltIn("郵便番号", true, {"1234"}), "1234", 0, ""},
      {"furigana in katakana", BuiltIn("フリガナ", true, {"やまだ"}), "ヤマダ", 0, ""},
      {"empty ticked text asks for it", BuiltIn("名前", true, {""}), "", 0, "名前を入力してください。"},
      {"empty unticked text is quiet", BuiltIn("名前", false, {""}), "", 0, ""},
      {"occupation", BuiltIn("職業", true, {"会社員"}), "会社員", 0, ""},
      {"sex not chosen", BuiltIn("性別", true, {}, -1), "-1", 3, ""},
      {"sex chosen", BuiltIn("性別", true, {}, 2), "2", 3, ""},
      {"age without comparison", BuiltIn("年令", true, {"40"}, -1), "", 0, "比較のコンボボックスを選択してください。"},
      {"age at least", BuiltIn("年令", true, {"40"}, 2), "40", 4, ""},
      {"money at most", BuiltIn("治療代", true, {"3000"}, 0), "3000", 2, ""},
      {"template number", Row("初診/基本/体重", kWeight, true, {"60"}, 1), "60", 3, ""},
      {"whole date", BuiltIn("生年月日", true, {"2024", "2", "29"}, 1), "2024/02/29", 3, ""},
      {"year only", BuiltIn("生年月日", true, {"2024", "", ""}, 0), "2024/00/00", 2, ""},
      {"month only", BuiltIn("生年月日", true, {"", "4", ""}, 2), "-001/04/00", 4, ""},
      {"no date at all", BuiltIn("初診日", true, {"", "", ""}, 1), "-001/00/00", 3, ""},
      {"no day 30 in February", BuiltIn("診療日", true, {"2023", "2", "30"}, 1), "", 0, "有効な日付ではありません。"},
      {"month 13", BuiltIn("生年月日", true, {"", "13", ""}, 1), "", 0, "有効な日付ではありません。"},
      {"day 32", BuiltIn("生年月日", true, {"", "", "32"}, 1), "", 0, "有効な日付ではありません。"},
      {"date without comparison", BuiltIn("生年月日", true, {"2024", "", ""}, -1), "", 0,
       "比較のコンボボックスを選択してください。"},
      {"blood A, RH unknown", BuiltIn("血液型", true, {}, 1, 0), "A/*", 3, ""},
      {"RH plus alone", BuiltIn("血液型", true, {}, 0, 1), "*/プラス", 3, ""},
      {"blood AB minus", BuiltIn("血液型", true, {}, 3, 2), "AB/マイナス", 3, ""},
      {"neither blood nor RH", BuiltIn("血液型", true, {}, 0, 0), "", 0,
       "血液型またはＲＨはどちらか一方は必ず選択してください。"},
  };
  for (const Case& c : cases) {
    const ConditionValue read = CDovraSearchModel::ReadConditionValue(c.row);
    EXPECT_EQ(read.value, c.value) << c.name;
    // The code is compared just where a value is expected; without a value the table's 0 is a
    // filler.
    if (!c.value.empty()) {
      EXPECT_EQ(read.code, c.code) << c.name;
    }
    EXPECT_EQ(read.message, c.message) << c.name;
  }
}

// Rows holding the "not selected" entry, which is itself an entry of the built-in table. The tests
// overwrite the rows they need.
std::array<SearchRow, 5> EmptyRows(bool checked) {
  std::array<SearchRow, 5> rows;
  for (SearchRow& row : rows) row = BuiltIn("未選択", checked, {});
  return rows;
}

// The table of a row's field decides the list its condition goes to: the name to the person, the
// weight to the first-visit chart, the treatment fee to the later visits. Rows without a field go
// to none of the three.
TEST(SearchModelTest, OkSortsConditionsByTableAndKeepsEveryRowForTheSettings) {
  std::array<SearchRow, 5> rows = EmptyRows(false);
  rows[0] = BuiltIn("名前", true, {"山田"});
  rows[1] = Row("初診/基本/体重", kWeight, true, {"60"}, 2);
  rows[2] = BuiltIn("治療代", false, {""}, -1);  // not ticked, empty: still passed on
  const auto result = CDovraSearchModel::BuildConditions(rows, 1, CDovraSearchModel::kSummaryMode);
  ASSERT_EQ(result.outcome, CDovraSearchModel::Outcome::kOk);
  // The second argument of BuildConditions comes back as the match-any flag, here and in the kept
  // list.
  EXPECT_EQ(result.conditions.m_bMatchAny, 1);
  ASSERT_EQ(result.conditions.m_personConditions.m_conditions.size(), 1u);
  EXPECT_EQ(result.conditions.m_personConditions.m_conditions[0], CCondition(1, "", "名前", "山田", 0, 0));
  ASSERT_EQ(result.conditions.m_iniDovraConditions.m_conditions.size(), 1u);
  const CCondition& weight = result.conditions.m_iniDovraConditions.m_conditions[0];
  // The search form puts the template name in brackets, while the kept form stays bare so that it
  // can be looked up again when the dialog reopens.
  EXPECT_EQ(weight.m_sTempl, "[I\\基本]");
  EXPECT_EQ(weight.m_sItem, "体重");
  EXPECT_EQ(weight.m_valuType, 1);
  // Comparison choice 2 plus 2.
  EXPECT_EQ(weight.m_operation, 4);
  ASSERT_EQ(result.conditions.m_dovraConditions.m_conditions.size(), 1u);
  // An unticked row with a field still travels along, marked as unchecked, so whoever uses the
  // list has to look at this flag.
  EXPECT_EQ(result.conditions.m_dovraConditions.m_conditions[0].m_bCheck, 0);
  ASSERT_EQ(result.kept.m_conditions.size(), 5u);
  EXPECT_EQ(result.kept.m_conditions[1].m_sTempl, "I\\基本") << "kept without brackets";
  // A row without a field is kept as a placeholder of asterisks. The kept list therefore has one
  // entry for each row, and entry i belongs to row i.
  EXPECT_EQ(result.kept.m_conditions[3], CCondition(0, "*", "*", "", -1, -1));
  EXPECT_EQ(result.kept.m_bMatchAny, 1);
}

// The two modes differ when no ticked row has a field: the summary goes ahead without a condition,
// whereas the data search cancels if nothing is ticked, or stays open if a ticked row has no
// field.
TEST(SearchModelTest, OkStaysOpenOnATickedRowWithoutValueAndDataSearchNeedsATick) {
  struct Case {
    const char* name;
    int mode;
    std::array<SearchRow, 5> rows;
    CDovraSearchModel::Outcome outcome;
    // The zero-based row the cursor should go to when the dialog stays open, otherwise -1.
    int focusRow;
  };
  std::array<SearchRow, 5> emptyTicked = EmptyRows(false);
  // Row 3 has a field and no value but is unticked, so it must be passed over; the focus has to
  // land on row 4.
  emptyTicked[3] = BuiltIn("性別", false, {});
  emptyTicked[4] = BuiltIn("住所１", true, {""});
  std::array<SearchRow, 5> untickedOnly = EmptyRows(false);
  untickedOnly[0] = BuiltIn("名前", false, {"山田"});
  std::array<SearchRow, 5> tickedNoField = EmptyRows(false);
  tickedNoField[2].checked = true;
  // Row 2 is still ticked without a field in this copy. The ticked name in row 0 is enough to let
  // the data search run.
  std::array<SearchRow, 5> tickedBeside = tickedNoField;
  tickedBeside[0] = BuiltIn("名前", true, {"山田"});
  const Case cases[] = {
      {"ticked row without value", 0, emptyTicked, CDovraSearchModel::Outcome::kStay, 4},
      {"data search, nothing ticked", 1, untickedOnly, CDovraSearchModel::Outcome::kCancel, -1},
      {"summary, nothing ticked", 0, untickedOnly, CDovraSearchModel::Outcome::kOk, -1},
      {"data search, only a ticked row without field", 1, tickedNoField, CDovraSearchModel::Outcome::kStay, 2},
      {"summary, ticked row without field", 0, tickedNoField, CDovraSearchModel::Outcome::kOk, -1},
      {"data search, ticked field beside a ticked empty row", 1, tickedBeside, CDovraSearchModel::Outcome::kOk, -1},
  };
  for (const Case& c : cases) {
    const auto result = CDovraSearchModel::BuildConditions(c.rows, 0, c.mode);
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(result.focusRow, c.focusRow) << c.name;
    // The message asking for a search field belongs to the data search. The summary case that
    // stays open does so for a missing value, and its text is not compared here.
    if (c.outcome == CDovraSearchModel::Outcome::kStay && c.mode == 1) {
      EXPECT_EQ(result.message, "検索する項目を選択してください。") << c.name;
    }
  }
}

// The count is the index of the last row with a field plus 2, capped at five; gaps before that row
// do not matter. A field in the third row alone opens 2 + 2 = 4 rows, and one in the fifth row
// gives 5.
TEST(SearchModelTest, RowsOpenUpToOneAfterTheLastRowWithAField) {
  struct Case {
    std::array<bool, 5> hasField;
    int enabled;
  };
  const Case cases[] = {
      {{false, false, false, false, false}, 1}, {{true, false, false, false, false}, 2},
      {{false, false, true, false, false}, 4},  {{true, true, true, true, false}, 5},
      {{false, false, false, false, true}, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDovraSearchModel::EnabledRowCount(c.hasField), c.enabled) << ::testing::PrintToString(c.hasField);
}

// What a row gives at OK, stored in the settings file and read back, puts the
// same values back into the row.
TEST(SearchModelTest, SavedConditionsRestoreTheRowsTheyCameFrom) {
  // The first row is the hard one: its value is saved as "-001/04/00" with code 4, and must come
  // back as an empty year, month 4, an empty day and comparison choice 2.
  std::array<SearchRow, 5> rows = {
      BuiltIn("生年月日", true, {"", "4", ""}, 2),
      BuiltIn("血液型", true, {}, 1, 1),
      BuiltIn("性別", false, {}, 2),
      Row("初診/基本/体重", kWeight, true, {"60"}, 0),
      BuiltIn("フリガナ", true, {"ヤマダ"}),
  };
  const auto result = CDovraSearchModel::BuildConditions(rows, 1, CDovraSearchModel::kDataSearchMode);
  ASSERT_EQ(result.outcome, CDovraSearchModel::Outcome::kOk);
  std::vector<CCondition> saved;
  // Each condition goes through the settings file's text form and back, without a file being
  // written. A value that its text form cannot carry would show up here.
  for (const CCondition& c : result.kept.m_conditions)
    saved.push_back(CDovraIniFile::ParseCondition(CDovraIniFile::FormatCondition(c)));
  ASSERT_EQ(saved.size(), 5u);
  // Comparing by index relies on the kept list having one entry for each row, in row order.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(CDovraSearchModel::RestoreEntryText(saved[i]), rows[i].entryText) << i;
    EXPECT_EQ(saved[i].m_bCheck != 0, rows[i].checked) << i;
    const SearchRowValues back = CDovraSearchModel::RestoreValues(saved[i], rows[i].field);
    EXPECT_EQ(back.texts, rows[i].values.texts) << i;
    EXPECT_EQ(back.choice, rows[i].values.choice) << i;
    // The second choice is compared for kind 5 alone; for the other kinds the test leaves open
    // what comes back.
    if (rows[i].field.kind == 5) {
      EXPECT_EQ(back.choice2, rows[i].values.choice2) << i;
    }
  }
  // A row that had no field keeps only its check box.
  EXPECT_EQ(CDovraSearchModel::RestoreEntryText(CCondition(1, "*", "*", "", -1, -1)), "");
}

// The first argument of Add is the template's kind: 1 shows as personal information, 2 as first
// visit and 3 as later visit in the entry texts. Kinds 2 and 3 both hold a template named 基本 with
// an item 体重, so the leading part of the text has to tell them apart.
TEST(SearchModelTest, FieldsAreLookedUpAmongBuiltInsThenTemplateItems) {
  FakeTemplateCatalog catalog;
  catalog.Add(1, "追加", {{"趣味", kKindText, ""}, {"親ID", kKindLong, ""}});
  catalog.Add(2, "基本", {{"体重", kKindLong, "kg"}, {"メモ", kKindLongText, "kg"}});
  catalog.Add(3, "基本", {{"体重", kKindFloat, ""}});
  struct Case {
    const char* text;
    // Zero searches all kinds. Another number must agree with the kind the text names: a
    // later-visit text with kind 2 finds nothing and gives an empty field.
    int entryKind;
    SearchFieldDef expected;
  };
  const Case cases[] = {
      {"雑費", 0, *FindBuiltInField("雑費")},
      {"初診/基本/体重", 2, {"I\\基本", "体重", 1, 2, 0, "kg"}},
      {"初診/基本/メモ", 0, {"I\\基本", "メモ", 1, 0, 1, "kg"}},
      {"再診/基本/体重", 3, {"R\\基本", "体重", 2, 2, 0, ""}},
      {"再診/基本/体重", 2, SearchFieldDef()},
      {"再診/基本/体重", 0, {"R\\基本", "体重", 2, 2, 0, ""}},
      {"初診/消えた/体重", 0, SearchFieldDef()},
  };
  // Whole and decimal numbers both become field kind 2. Long text stays kind 0 but gets input mode
  // 1, and it keeps its unit.
  for (const Case& c : cases) EXPECT_EQ(LookupFieldDef(catalog, c.text, c.entryKind), c.expected) << c.text;

  std::vector<FieldEntry> entries;
  // The kinds are appended in the order asked for, and 0 means success. The item 親ID exists in the
  // catalog but is not offered.
  EXPECT_EQ(AppendTemplateEntries(catalog, {1, 2, 3}, entries), 0);
  Texts texts;
  for (const FieldEntry& e : entries) texts.push_back(e.text + "#" + std::to_string(e.kind));
  EXPECT_EQ(texts, (Texts{"個人情報/追加/趣味#1", "初診/基本/体重#2", "初診/基本/メモ#2", "再診/基本/体重#3"}));
}

// The row passed is the zero-based 2, which is spoken as 3. The row is announced with the first
// control alone, and not even there when its role already contains the row's name, as for a plain
// text field.
TEST(SearchModelTest, ValueControlsSayTheirRowAndRole) {
  struct Case {
    const char* field;
    int control;
    std::string announcement;
    std::string role;
  };
  const Case cases[] = {
      {"名前", 0, "", "検索文字列3の文字入力または選択"},
      {"生年月日", 0, "検索文字列3の文字入力", "年のエディット"},
      {"生年月日", 3, "", "比較の選択"},
      {"年令", 1, "", "比較の選択"},
      {"血液型", 1, "", "RH型の選択"},
      {"性別", 0, "検索文字列3の文字入力", "性別の選択"},
  };
  for (const Case& c : cases) {
    const SearchFieldDef& field = *FindBuiltInField(c.field);
    EXPECT_EQ(CDovraSearchModel::RowAnnouncement(field, 2, c.control), c.announcement) << c.field << c.control;
    EXPECT_EQ(CDovraSearchModel::ControlRole(field, 2, c.control), c.role) << c.field << c.control;
  }
}

}  // namespace
