// The patient form without a window: what a record shows, what the form
// stores back, the checks of a save and the controls the template items get.
#include <gtest/gtest.h>

#include <functional>

#include "NumericItemText.h"
#include "PersonFormModel.h"

namespace {

OleDateTime Day(int y, int m, int d) {
  OleDateTime date;
  date.SetDate(y, m, d);
  return date;
}

// A stored patient with the fields a save needs.
CPerson StoredPatient() {
  CPerson p;
  p["ID"].SetValue(kKindLong, 12);
  p["名前"].SetValueFromText(kKindText, "山田太郎");
  p["フリガナ"].SetValueFromText(kKindText, "ヤマダタロウ");
  p["生年月日"].SetDate(Day(1980, 5, 3));
  p["性別"].SetValue(kKindShort, 1);
  p["血液型"].SetValueFromText(kKindText, "A/プラス");
  return p;
}

// The current day is pinned before the record goes in, so the ages the tests expect do not drift
// with the clock. The birth date cases below are worked out against 17 December 2026; moving this
// day means recalculating them.
PersonFormModel ModelOf(const CPerson& p) {
  PersonFormModel m;
  m.today = Day(2026, 12, 17);
  m.SetData(p);
  return m;
}

// Fills the form with an empty, throwaway occupation list, so whatever RecordToForm appends to it
// is lost here. A test that cares about the list has to call RecordToForm itself.
PersonForm FormOf(PersonFormModel& m) {
  std::vector<std::string> jobs;
  return m.RecordToForm(jobs);
}

TEST(PersonFormModel, BloodTypeGoesToTheListsAndBack) {
  struct Case {
    const char* stored;
    // Both are zero-based, with -1 for no selection. In the cases 不明 is 0, A is 1, B is 2, AB is 3
    // and O is 4; for Rh, プラス is 0 and マイナス is 1.
    int blood, rh;  // the lists' selections
  } cases[] = {
      {"A/プラス", 1, 0}, {"AB/マイナス", 3, 1}, {"/プラス", -1, 0}, {"O/", 4, -1},
      {"B", 2, -1},       {"不明", 0, -1},       {"", -1, -1},
  };
  for (const Case& c : cases) {
    CPerson p = StoredPatient();
    p["血液型"].SetValueFromText(kKindText, c.stored);
    PersonFormModel m = ModelOf(p);
    PersonForm f = FormOf(m);
    EXPECT_EQ(f.blood, c.blood) << c.stored;
    EXPECT_EQ(f.rh, c.rh) << c.stored;
    // Lists left as they were shown keep the stored text, also a type
    // without a slash.
    m.FormToRecord(f);
    // Building the text anew from the selections would turn "B" into "B/", because a type chosen
    // without Rh is stored with its slash. The stored text therefore has to survive when neither
    // list was changed.
    EXPECT_EQ(m.record.ItemText("血液型"), c.stored) << c.stored;
  }
}

// The slash stays when only one half is chosen, so "/マイナス" and "AB/" remain distinguishable when
// read back. With both lists empty the result is an empty text, not a lone slash.
TEST(PersonFormModel, BloodTypeChosenInTheFormIsStoredHalfWidth) {
  struct Case {
    int blood, rh;
    const char* stored;
  } cases[] = {{1, 0, "A/プラス"}, {-1, 1, "/マイナス"}, {3, -1, "AB/"}, {-1, -1, ""}};
  for (const Case& c : cases) {
    PersonFormModel m = ModelOf(StoredPatient());
    PersonForm f = FormOf(m);
    f.blood = c.blood;
    f.rh = c.rh;
    m.FormToRecord(f);
    EXPECT_EQ(m.record.ItemText("血液型"), c.stored) << c.blood << "," << c.rh;
  }
}

// Three empty boxes are valid and clear the date, while a partly filled set such as 1975 alone is
// invalid. 1 January 1900 is the first day accepted; the day before is a real date but is reported
// as too early.
TEST(PersonFormModel, BirthDateBoxesAreCheckedAndStored) {
  struct Case {
    const char *year, *month, *day;
    PersonFormModel::CheckResult check;
    const char* stored;  // after FormToRecord; "keep" for the old date
  } cases[] = {
      {"", "", "", PersonFormModel::kCheckOk, ""},
      {"2000", "2", "30", PersonFormModel::kDateInvalid, "keep"},
      {"1899", "12", "31", PersonFormModel::kDateTooEarly, "keep"},
      {"1900", "1", "1", PersonFormModel::kCheckOk, "1900/01/01"},
      {"1975", "", "", PersonFormModel::kDateInvalid, "keep"},
      {"2024", "2", "29", PersonFormModel::kCheckOk, "2024/02/29"},
  };
  for (const Case& c : cases) {
    PersonFormModel m = ModelOf(StoredPatient());
    const std::string old = m.record.ItemText("生年月日");
    PersonForm f = FormOf(m);
    f.year = c.year;
    f.month = c.month;
    f.day = c.day;
    const std::string name = std::string(c.year) + "-" + c.month + "-" + c.day;
    EXPECT_EQ(m.Check(f), c.check) << name;
    // The form is stored even where the check failed, which shows that FormToRecord by itself
    // leaves the old date alone when the boxes hold an unusable one.
    m.FormToRecord(f);
    EXPECT_EQ(m.record.ItemText("生年月日"), std::string(c.stored) == "keep" ? old : std::string(c.stored)) << name;
  }
}

// The age counts completed years. Someone born on 18 December 1980 turns 46 one day after the
// pinned 17 December 2026, so 45 is expected. A stored date before 1900 leaves the boxes and the
// age empty.
TEST(PersonFormModel, ADateFromNineteenHundredIsShownAgainWithItsAge) {
  struct Case {
    OleDateTime stored;
    const char *year, *month, *day, *age;
  } cases[] = {
      {Day(1900, 1, 1), "1900", "1", "1", "126"},
      {Day(1980, 12, 18), "1980", "12", "18", "45"},
      {Day(1899, 12, 31), "", "", "", ""},
  };
  for (const Case& c : cases) {
    CPerson p = StoredPatient();
    p["生年月日"].SetDate(c.stored);
    PersonFormModel m = ModelOf(p);
    const PersonForm f = FormOf(m);
    EXPECT_EQ(f.year, c.year) << c.year;
    EXPECT_EQ(f.month, c.month) << c.year;
    EXPECT_EQ(f.day, c.day) << c.year;
    EXPECT_EQ(f.age, c.age) << c.year;
  }
}

TEST(PersonFormModel, AnUntouchedFormIsNoChangeAndEmptyingTheDateIs) {
  // A patient without a birth date, as the server sends one: a null date.
  CPerson undated = StoredPatient();
  undated["生年月日"].SetDate(OleDateTime());
  PersonFormModel u = ModelOf(undated);
  // The boxes are empty here because there was no date to show. Empty boxes count as a change only
  // if the record held a date that was shown.
  u.FormToRecord(FormOf(u));
  EXPECT_FALSE(u.modified) << "no date shown, none taken away";

  PersonFormModel m = ModelOf(StoredPatient());
  PersonForm f = FormOf(m);
  m.FormToRecord(f);
  EXPECT_FALSE(m.modified) << "nothing was typed";
  f.year = f.month = f.day = "";
  // Same model as the untouched pass above, which left the flag false, so a true flag now can only
  // come from the emptied boxes.
  m.FormToRecord(f);
  EXPECT_TRUE(m.modified);
  EXPECT_FALSE(m.record.Find("生年月日")->HasValue()) << "the save stores no date";
}

// Each case holds a value that would be altered if it were rebuilt from what the form shows. Sex 0
// and a missing sex both show as entry 0, which is stored as -1 when chosen, and a birth date of
// 29344.375 carries 9:00 in its fraction, which the three date boxes cannot hold.
TEST(PersonFormModel, AnUntouchedFormWritesBackTheRecordAsStored) {
  // Values the form shows differently from how they are stored.
  struct Case {
    const char* what;
    std::function<void(CPerson&)> make;
  } cases[] = {
      {"sex 0", [](CPerson& p) { p["性別"].SetValue(kKindShort, 0); }},
      {"sex without a value", [](CPerson& p) { p["性別"].value.Reset(); }},
      {"blood type without Rh", [](CPerson& p) { p["血液型"].SetValueFromText(kKindText, "A"); }},
      {"no birth date item", [](CPerson& p) { p.items.erase("生年月日"); }},
      {"birth date with a time of day", [](CPerson& p) { p["生年月日"].SetDate(OleDateTime(29344.375)); }},
      {"reading in hiragana", [](CPerson& p) { p["フリガナ"].SetValueFromText(kKindText, "やまだ"); }},
      {"name with spaces", [](CPerson& p) { p["名前"].SetValueFromText(kKindText, " 山田　"); }},
      {"numeric item of 0", [](CPerson& p) {
         p.templateItems.nameList = {"体重"};
         p.templateItems.items["体重"] = DataItem("体重", kKindLong, "kg", 0);
         p.templateItems.items["体重"].SetValue(kKindLong, 0);
       }},
  };
  for (const Case& c : cases) {
    CPerson p = StoredPatient();
    c.make(p);
    PersonFormModel m = ModelOf(p);
    m.FormToRecord(FormOf(m));
    EXPECT_FALSE(m.modified) << c.what;
    // Comparing with the original record as well catches a value that was rewritten without the
    // modified flag being set.
    EXPECT_FALSE(m.record != p) << c.what << ": the record is written back as it was read";
  }
}

// The check looks at the syntax of a number, not at the item's exact kind: "-3.5" passes for a
// kKindLong item. Surrounding blanks, the ideographic space and a line break are ignored, and an
// empty box is fine. Full-width digits, a lone sign and trailing letters are refused.
TEST(PersonFormModel, ANumericItemTakesOnlyANumber) {
  CPerson p = StoredPatient();
  p.templateItems.nameList = {"体重", "所見", "測定日"};
  p.templateItems.items["体重"] = DataItem("体重", kKindLong, "kg", 0);
  p.templateItems.items["所見"] = DataItem("所見", kKindText);
  p.templateItems.items["測定日"] = DataItem("測定日", kKindDate);
  struct Case {
    const char* weight;
    const char* remark;
    // An index into the form's optional texts, which follow the order of nameList; 体重 comes first
    // and so is 0.
    int refused;  // the item refused, -1 none
  } cases[] = {
      {"12abc", "", 0},  {"12", "abc", -1}, {"", "", -1},    {" -3.5　", "", -1},
      {"1.2.3", "", 0},  {"１２", "", 0},   {"12\n", "", -1}, {"+", "", 0},
  };
  for (const Case& c : cases) {
    PersonFormModel m = ModelOf(p);
    PersonForm f = FormOf(m);
    // The remark "abc" and the date with its slashes are not numbers either, yet must pass, since
    // neither item is of a numeric kind.
    f.optional = {c.weight, c.remark, "2024/05/03"};
    EXPECT_EQ(m.FirstNonNumericItem(f), c.refused) << c.weight;
  }
  EXPECT_EQ(NumericItemMessage("体重"), "体重には数値を入力してください。");
}

TEST(PersonFormModel, SexEntryAndItemData) {
  struct Case {
    int stored;
    bool hasValue;
    int shown;
  } cases[] = {{1, true, 1}, {2, true, 2}, {-1, true, 0}, {0, true, 0}, {7, true, 0}, {0, false, 0}};
  for (const Case& c : cases) {
    CPerson p = StoredPatient();
    // The stored patient already has sex 1, so the case without a value must reset it explicitly
    // or the form would show 1.
    if (c.hasValue) p["性別"].SetValue(kKindShort, c.stored);
    else p["性別"].value.Reset();
    PersonFormModel m = ModelOf(p);
    EXPECT_EQ(FormOf(m).sex, c.shown) << c.stored;
  }
  // The way back is not the mirror of the way in: several stored values show as 0, but choosing 0
  // stores -1. The record starts at 1, so picking 0 is a real change here.
  const struct {
    int shown, stored;
  } back[] = {{0, -1}, {1, 1}, {2, 2}};
  for (const auto& b : back) {
    PersonFormModel m = ModelOf(StoredPatient());
    PersonForm f = FormOf(m);
    f.sex = b.shown;
    m.FormToRecord(f);
    EXPECT_EQ(m.record.Find("性別")->GetInt(), b.stored) << b.shown;
  }
}

// Blanks, including the ideographic space, do not count as input, and one missing field is enough
// to fail. Both fields share a single result and message.
TEST(PersonFormModel, NameAndReadingAreRequiredOnceTrimmed) {
  struct Case {
    const char *name, *furigana;
    PersonFormModel::CheckResult check;
  } cases[] = {
      {"山田", "ヤマダ", PersonFormModel::kCheckOk},  {"", "ヤマダ", PersonFormModel::kNameMissing},
      {"　 ", "ヤマダ", PersonFormModel::kNameMissing}, {"山田", "　", PersonFormModel::kNameMissing},
  };
  for (const Case& c : cases) {
    PersonFormModel m = ModelOf(StoredPatient());
    PersonForm f = FormOf(m);
    f.name = c.name;
    f.furigana = c.furigana;
    EXPECT_EQ(m.Check(f), c.check) << c.name << "/" << c.furigana;
  }
  EXPECT_EQ(PersonFormModel::CheckMessage(PersonFormModel::kNameMissing), "名前とフリガナは必ず入力してください。");
}

TEST(PersonFormModel, TextsAreTrimmedAndTheReadingStoredInKatakana) {
  PersonFormModel m = ModelOf(StoredPatient());
  PersonForm f = FormOf(m);
  f.name = "　佐藤花子 ";
  f.furigana = "さとうはなこ";
  f.job = " 教員";
  m.FormToRecord(f);
  EXPECT_EQ(m.record.ItemText("名前"), "佐藤花子");
  EXPECT_EQ(m.record.ItemText("フリガナ"), "サトウハナコ");
  EXPECT_EQ(m.record.ItemText("職業"), "教員");
  EXPECT_EQ(f.furigana, "さとうはなこ") << "the box keeps what was typed";
}

TEST(PersonFormModel, AnUnknownOccupationJoinsTheList) {
  CPerson p = StoredPatient();
  p["職業"].SetValueFromText(kKindText, "漁師");
  PersonFormModel m = ModelOf(p);
  std::vector<std::string> jobs = {"会社員", "自営業"};
  bool added = false;
  // The list is both input and output: an occupation it lacks is appended at the end, so the form
  // can select it.
  EXPECT_EQ(m.RecordToForm(jobs, &added).job, "漁師");
  EXPECT_TRUE(added);
  EXPECT_EQ(jobs, (std::vector<std::string>{"会社員", "自営業", "漁師"}));
  // The flag is still true from the first call, so the expectation below holds only if
  // RecordToForm also writes false.
  m.RecordToForm(jobs, &added);
  EXPECT_FALSE(added) << "known now";
}

TEST(PersonFormModel, ANewRecordShowsZerosAndBecomesAnExistingOneOnceSaved) {
  PersonFormModel m;
  m.PrepareNewRecord(1);
  EXPECT_FALSE(m.existing);
  // The card number is the record's ID padded with zeros to eight digits, so a record not yet
  // added shows only zeros and ID 31 shows as 00000031.
  EXPECT_EQ(FormOf(m).cardNumber, "00000000");
  EXPECT_EQ(m.Title(), "個人情報 - 新規");
  m.record["ID"].SetValue(kKindLong, 31);  // what the add wrote
  m.Saved();
  EXPECT_TRUE(m.existing) << "a second save updates the patient the first one added";
  EXPECT_FALSE(m.modified);
  EXPECT_EQ(FormOf(m).cardNumber, "00000031");
}

// The template of a patient: its items in the template's order.
DataItemMap TemplateItems() {
  DataItemMap t;
  const struct {
    const char* name;
    std::int32_t kind;
    const char* unit;
  } items[] = {{"ID", kKindLong, ""},   {"親ID", kKindLong, ""},  {"身長", kKindFloat, "cm"},
               {"既往歴", kKindLongText, ""}, {"回数", kKindShort, ""}, {"初診日", kKindDate, "日"}};
  for (const auto& i : items) {
    t.items[i.name] = DataItem(i.name, i.kind, i.unit, 0);
    // The name list carries the order of the items, so every item must be entered both here and in
    // the map.
    t.nameList.push_back(i.name);
  }
  return t;
}

// A control's id is 4000 plus the item's position in the whole template. ID and 親ID get no control
// but still use up positions 0 and 1, so 身長 starts at 4002. Only the long text item gets three
// lines, the larger limit and input mode 1. A unit follows the name after two spaces, in
// parentheses.
TEST(PersonFormModel, TemplateItemsGetALabelAndAnEditBoxEach) {
  PersonFormModel m = ModelOf(StoredPatient());
  m.SetTemplate("P\\標準", TemplateItems());
  const std::vector<OptionalItemControl> controls = m.OptionalItems();
  struct Expected {
    const char* label;
    int id, lines, limit, mode;
  } expected[] = {
      {"身長  (cm)", 4002, 1, 20, 0},
      {"既往歴", 4003, 3, 2000, 1},
      {"回数", 4004, 1, 20, 0},
      {"初診日  (日)", 4005, 1, 20, 0},
  };
  // Has to stop the test on a mismatch, because the loop below indexes the expected array by the
  // number of controls.
  ASSERT_EQ(controls.size(), std::size(expected)) << "ID and 親ID get no controls";
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i].label, expected[i].label) << i;
    EXPECT_EQ(controls[i].id, expected[i].id) << expected[i].label;
    EXPECT_EQ(controls[i].lines, expected[i].lines) << expected[i].label;
    EXPECT_EQ(controls[i].limit, expected[i].limit) << expected[i].label;
    EXPECT_EQ(controls[i].inputMode, expected[i].mode) << expected[i].label;
  }
}

TEST(PersonFormModel, TemplateItemTextsShowTabsAsLineBreaksAndAreParsedBack) {
  CPerson p = StoredPatient();
  p.SetTemplate("P\\標準", TemplateItems());
  p.templateItems["既往歴"].SetValueFromText(kKindLongText, "  高血圧\t糖尿病 ");
  p.templateItems["回数"].SetValue(kKindShort, 0);
  PersonFormModel m = ModelOf(p);
  PersonForm f = FormOf(m);
  // The optional texts skip ID and 親ID altogether, so 既往歴 is at index 1 and 回数 at index 2, unlike
  // the control ids, which count the skipped items.
  ASSERT_EQ(f.optional.size(), 4u);
  EXPECT_EQ(f.optional[1], "高血圧\n糖尿病");
  EXPECT_EQ(f.optional[2], "") << "a zero number shows empty";
  f.optional[2] = " 12 ";
  m.FormToRecord(f);
  EXPECT_EQ(m.record.templateItems.Find("回数")->GetInt(), 12);
  EXPECT_EQ(m.record.templateItems.Find("回数")->kind, kKindShort) << "the item keeps its kind";
  // Another box was edited, yet this item keeps its tab and outer blanks: whether a text was
  // touched is decided box by box, not for the form as a whole.
  EXPECT_EQ(m.record.templateItems.Find("既往歴")->GetText(), "  高血圧\t糖尿病 ") << "a box left as shown";
  EXPECT_TRUE(m.modified);
  f.optional[1] = "高血圧\n糖尿病\n喘息";
  m.FormToRecord(f);
  EXPECT_EQ(m.record.templateItems.Find("既往歴")->GetText(), "高血圧\n糖尿病\n喘息") << "stored as typed";
}

// A short code is filled with zeros on the left to seven digits before the dash goes in: "60"
// becomes 0000060 and then "000-0060". The query text only loses dashes and blanks and is not
// padded, so "12" stays "12" and dashes alone leave nothing.
TEST(PersonFormModel, PostalCodesAreShownWithTheirDash) {
  const struct {
    const char *code, *shown;
  } cases[] = {{"1234567", "123-4567"}, {"123-4567", "123-4567"}, {"0010000", "001-0000"}, {"60", "000-0060"}};
  for (const auto& c : cases) EXPECT_EQ(PostalCodeFormText(c.code), c.shown) << c.code;
  const struct {
    const char *typed, *query;
  } queries[] = {{"123-4567  ", "1234567"}, {"--", ""}, {"12", "12"}};
  for (const auto& q : queries) EXPECT_EQ(PostalCodeQuery(q.typed), q.query) << q.typed;
}

}  // namespace
