// The chart forms' rules without a window: header, dates and their lower
// bound, fee collection and preset lists, optional items, titles, the
// modified flag and what is stored.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ChartFormModel.h"
#include "ClientTestSupport.h"
#include "DovraErrorText.h"

namespace {

using Kind = ChartFormModel::Kind;
using SaveResult = ChartFormModel::SaveResult;

// Plays the server and the settings store for the model. Charts handed over land in storedIni or
// storedRe, the counters tell adds from updates, and a nonzero result field makes the matching
// call report that code.
class FakeChartHost : public IChartFormHost {
 public:
  // A nonzero templateResult returns before templ is touched. An id that no test registered still
  // succeeds, because operator[] creates an empty template for it; several tests pass 5 without
  // filling templates and rely on that.
  int GetTemplate(int id, CTemplate& templ) override {
    if (templateResult != 0) return templateResult;
    templ = templates[id];
    return 0;
  }
  // A storeResult failure leaves before an ID is drawn or a chart is kept. Otherwise the ID goes
  // into both the out parameter and the chart's own "ID" item before the copy, so storedIni
  // carries it too. linkResult comes last: a nonzero value there means the chart is stored all the
  // same.
  int AddIniDovra(CIniDovraData& chart, int& id) override {
    ++adds;
    if (storeResult != 0) return storeResult;
    id = nextId++;
    chart["ID"].SetValue(kKindLong, id);
    storedIni = chart;
    return linkResult;
  }
  // Unlike the add, this keeps the chart and the id even when storeResult reports a failure, so
  // storedIni alone doesn't prove a successful update. storeResult wins over linkResult when both
  // are set.
  int UpdateIniDovra(int id, const CIniDovraData& chart) override {
    ++updates;
    updatedId = id;
    storedIni = chart;
    return storeResult != 0 ? storeResult : linkResult;
  }
  // Follows the same order as AddIniDovra and draws from the same nextId, so first-visit and
  // return-visit charts never share an ID within one test.
  int AddDovra(CDovraData& chart, int& id) override {
    ++adds;
    if (storeResult != 0) return storeResult;
    id = nextId++;
    chart["ID"].SetValue(kKindLong, id);
    storedRe = chart;
    return linkResult;
  }
  int UpdateDovra(int id, const CDovraData& chart) override {
    ++updates;
    updatedId = id;
    storedRe = chart;
    return storeResult != 0 ? storeResult : linkResult;
  }
  std::string ErrorText(int code) override { return "error " + std::to_string(code); }
  // The key is the fee's position (0 治療代, 1 往診料, 2 雑費) and the chart kind (0 first visit, 1 return
  // visit). Reading a list that was never written creates it empty.
  std::vector<std::string> ReadPresets(int fee, int kind) override { return presets[{fee, kind}]; }
  // Replaces the whole list. With writable off it refuses and leaves the old list as it was.
  bool WritePresets(int fee, int kind, const std::vector<std::string>& values) override {
    if (!writable) return false;
    presets[{fee, kind}] = values;
    return true;
  }
  // Names the template item that supplies 初診料. It is empty unless a test sets it.
  std::string FirstVisitFeeItem() override { return feeItem; }

  std::map<int, CTemplate> templates;
  std::map<std::pair<int, int>, std::vector<std::string>> presets;
  int templateResult = 0;
  int storeResult = 0;
  // The chart is stored, but the server says its fees did not reach the cash book.
  int linkResult = 0;
  // IDs start at a nonzero value because the tests take ChartId() != 0 as the sign that the server
  // gave one.
  int adds = 0, updates = 0, updatedId = 0, nextId = 71;
  bool writable = true;
  std::string feeItem;
  CIniDovraData storedIni;
  CDovraData storedRe;
};

// The birthday is 2 April 1980, which the age check in the header test depends on. Tests that only
// need some patient use the defaults; the ID 12 is the one StoredFirstVisit refers to.
CPerson Patient(const std::string& name = "山田太郎", const std::string& blood = "", int sex = 1) {
  CPerson p;
  p["ID"].SetValue(kKindLong, 12);
  p["名前"].SetValueFromText(kKindText, name);
  p["性別"].SetValue(kKindShort, sex);
  p["生年月日"].SetDate(CZvDate(1980, 4, 2));
  p["血液型"].SetValueFromText(kKindText, blood);
  return p;
}

DataItem TemplateItem(const std::string& name, std::int32_t kind, const std::string& caption = "") {
  return DataItem(name, kind, caption, 0);
}

// Items are stored by name, while nameList keeps their order, so both must be filled together. The
// order given here decides which entry of ChartFormValues::optional belongs to which item.
CTemplate MakeTemplate(const std::vector<DataItem>& items) {
  CTemplate t;
  t.id = 5;
  t.name = "K\\標準";
  for (const DataItem& item : items) {
    t.items.items[item.name] = item;
    t.items.nameList.push_back(item.name);
  }
  return t;
}

// 治療代 has an amount, 往診料 a stored 0, and 雑費 is left out on purpose. Tests use the three to tell an
// amount, a zero and a missing value apart.
CIniDovraData StoredFirstVisit(int id, const std::string& complaint) {
  CIniDovraData chart;
  chart["ID"].SetValue(kKindLong, id);
  chart["顧客ID"].SetValue(kKindLong, 12);
  chart["初診日"].SetDate(CZvDate(2024, 5, 3));
  chart["主訴・病名"].SetValueFromText(kKindLongText, complaint);
  chart.feeItems["治療代"].SetValue(kKindLong, 3000);
  chart.feeItems["往診料"].SetValue(kKindLong, 0);
  return chart;
}

// Sets the date alone. Fees, complaint and optional values keep their defaults, so a test that
// cares about them must fill them in itself.
ChartFormValues Values(const std::string& y, const std::string& m, const std::string& d) {
  ChartFormValues v;
  v.year = y;
  v.month = m;
  v.day = d;
  return v;
}

// googletest builds a new fixture for each test, so the host starts clean there. Loops inside one
// test share it, which is why some of them reset the counters or the boxes themselves.
class ChartFormModelTest : public clienttest::ContextFixture {
 protected:
  FakeChartHost host;
};

// The part after the slash decides the RH sign: "A/プラス" gives A and RH+, "A/マイナス" gives A and RH-.
// Without a slash the type gains 型 and the sign is RH-, and an empty text leaves both empty. Sex 0
// has no name.
TEST_F(ChartFormModelTest, HeaderShowsSexAgeAndBloodType) {
  struct Case {
    const char* blood;
    int sex;
    const char* type;
    const char* rh;
    const char* sexName;
  } cases[] = {
      {"A/プラス", 1, "A", "RH+", "男性"}, {"A/マイナス", 2, "A", "RH-", "女性"},
      {"A", 0, "A型", "RH-", ""},          {"", 1, "", "", "男性"},
  };
  for (const Case& c : cases) {
    // The day is one before the birthday of 2 April, so the 44th year is not yet complete and the
    // age must be 43, not 2024 - 1980 = 44.
    const ChartHeader h = ChartFormModel::MakeHeader(Patient("花子", c.blood, c.sex), CZvDate(2024, 4, 1));
    EXPECT_EQ(h.bloodType, c.type) << c.blood;
    EXPECT_EQ(h.rh, c.rh) << c.blood;
    EXPECT_EQ(h.sex, c.sexName) << c.blood;
    EXPECT_EQ(h.age, "43 歳") << c.blood;
    EXPECT_EQ(h.name, "花子");
  }
}

// Covers both sides of the lower bound: 1899/12/31 is a real date but refused as too early, and
// 1900/1/1 is accepted. A day that doesn't exist and empty boxes get the other message, so the two
// refusals can be told apart.
TEST_F(ChartFormModelTest, TheDateMustBeValidAndNotBefore1900) {
  struct Case {
    const char *y, *m, *d;
    SaveResult result;
    const char* box;
  } cases[] = {
      {"2024", "2", "30", SaveResult::kInvalidDate, "初診日の入力に誤りがあります。"},
      {"", "", "", SaveResult::kInvalidDate, "初診日の入力に誤りがあります。"},
      {"1899", "12", "31", SaveResult::kTooEarly, "この日付は入力できません。"},
      {"1900", "1", "1", SaveResult::kSaved, nullptr},
      {"9999", "12", "31", SaveResult::kSaved, nullptr},
  };
  for (const Case& c : cases) {
    boxes.clear();
    ChartFormModel model(ChartFormModel::kFirstVisit, host);
    model.SetRecord(Patient(), nullptr, StoredFirstVisit(8, "腰痛"));
    EXPECT_EQ(model.Save(Values(c.y, c.m, c.d)), c.result) << c.y << "/" << c.m << "/" << c.d;
    if (c.box) {
      EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.y;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.y;
      // The chart was loaded with the year 2024, so reading 1900 or 9999 back from the host shows
      // that the typed date replaced the loaded one.
      EXPECT_EQ(host.storedIni.Find("初診日")->GetDate().GetYear(), std::atoi(c.y));
    }
  }
  // The return-visit form names its own date.
  boxes.clear();
  ChartFormModel re(ChartFormModel::kReturnVisit, host);
  const CIniDovraData parent = StoredFirstVisit(8, "腰痛");
  // A return visit is started from its first-visit chart, so SetData gets the parent here. The
  // message must begin with 診療日 where the first-visit form says 初診日.
  re.SetData(Patient(), &parent, 5);
  EXPECT_EQ(re.Save(Values("2024", "2", "30")), SaveResult::kInvalidDate);
  EXPECT_EQ(boxes, std::vector<std::string>{"診療日の入力に誤りがあります。"});
}

TEST_F(ChartFormModelTest, FeesAreStoredAsWholeNumbers) {
  struct Case {
    const char* typed;
    int stored;
  } cases[] = {{"3000", 3000}, {"", 0}, {"abc", 0}, {" 500　", 500}, {"12abc", 12}};
  for (const Kind kind : {ChartFormModel::kFirstVisit, ChartFormModel::kReturnVisit}) {
    for (const Case& c : cases) {
      ChartFormModel model(kind, host);
      const CIniDovraData first = StoredFirstVisit(8, "腰痛");
      model.SetData(Patient(), &first, 5);
      ChartFormValues v = Values("2024", "5", "3");
      v.fees = {c.typed, "1", "2"};
      ASSERT_EQ(model.Save(v), SaveResult::kSaved) << c.typed;
      // The two kinds keep their fees in different places: a first-visit chart in feeItems, a
      // return-visit chart among its own items.
      const DataItem* fee = kind == ChartFormModel::kFirstVisit ? host.storedIni.feeItems.Find("治療代")
                                                                 : host.storedRe.Find("治療代");
      ASSERT_NE(fee, nullptr);
      // Even an empty box must leave a long item holding 0 and not a text item.
      EXPECT_EQ(fee->kind, kKindLong) << c.typed;
      EXPECT_EQ(fee->GetInt(), c.stored) << c.typed << " kind " << kind;
    }
  }
}

// Fill does more than read: a stored fee that the preset list lacks is appended to the box's
// entries and written back through WritePresets. With 1000 and 2000 listed and 3000 stored, 3000
// goes to the end.
TEST_F(ChartFormModelTest, ShowingAChartPutsAMissingFeeIntoTheBoxAndTheSettings) {
  host.presets[{0, 0}] = {"1000", "2000"};
  ChartFormModel model(ChartFormModel::kFirstVisit, host);
  model.SetRecord(Patient(), nullptr, StoredFirstVisit(8, "腰痛"));
  const ChartFormFill fill = model.Fill(CZvDate(2024, 6, 1));
  EXPECT_EQ(fill.entries[0], (std::vector<std::string>{"1000", "2000", "3000"}));
  EXPECT_EQ(fill.fees[0], "3000");
  EXPECT_EQ(fill.entries[1], std::vector<std::string>{"0"}) << "a stored 0 is shown as 0";
  EXPECT_EQ(fill.fees[2], "") << "no value, no text";
  EXPECT_EQ(host.presets[std::make_pair(0, 0)], (std::vector<std::string>{"1000", "2000", "3000"}));
  EXPECT_EQ(host.presets[std::make_pair(1, 0)], std::vector<std::string>{"0"}) << "a stored 0 joins the list too";
  EXPECT_TRUE(host.presets[std::make_pair(2, 0)].empty());
  // The second Fill finds 3000 already in the list, so it must not append it again.
  model.Fill(CZvDate(2024, 6, 1));
  EXPECT_EQ(host.presets[std::make_pair(0, 0)], (std::vector<std::string>{"1000", "2000", "3000"})) << "once";
  // The date passed to Fill is 2024/6/1, but a stored chart shows its own date, without leading
  // zeros.
  EXPECT_EQ(fill.year + "/" + fill.month + "/" + fill.day, "2024/5/3");
  EXPECT_EQ(fill.complaint, "腰痛");
}

// A typed fee joins the list unless it is empty, was picked from the list or is already there.
// Zero depends on the kind: a return visit takes it, a first visit doesn't.
TEST_F(ChartFormModelTest, TypedFeesJoinThePresetsByTheKindsRules) {
  struct Case {
    Kind kind;
    const char* text;
    bool selected;
    bool added;
  } cases[] = {
      {ChartFormModel::kFirstVisit, "4500", false, true},  {ChartFormModel::kFirstVisit, "0", false, false},
      {ChartFormModel::kReturnVisit, "0", false, true},    {ChartFormModel::kFirstVisit, "1000", false, false},
      {ChartFormModel::kReturnVisit, "4500", true, false}, {ChartFormModel::kReturnVisit, "", false, false},
  };
  for (const Case& c : cases) {
    ChartFormModel model(c.kind, host);
    EXPECT_EQ(model.ShouldAddTypedFee(c.text, c.selected, {"1000", "2000"}), c.added)
        << "kind " << c.kind << " text " << c.text;
  }
  ChartFormModel model(ChartFormModel::kReturnVisit, host);
  host.presets[{1, 1}] = {"800"};
  EXPECT_TRUE(model.AddPreset(1, "1200", false));
  // The last argument chooses the end of the list. Starting from 800, "1200" with false goes to
  // the top and "50" with true to the bottom, giving 1200, 800, 50.
  EXPECT_TRUE(model.AddPreset(1, "50", true));
  EXPECT_EQ(host.presets[std::make_pair(1, 1)], (std::vector<std::string>{"1200", "800", "50"}));
  EXPECT_TRUE(host.presets[std::make_pair(1, 0)].empty()) << "the first-visit list is another list";
  // From here the settings refuse to be written. AddPreset must report that to its caller and
  // leave a trace line.
  host.writable = false;
  EXPECT_FALSE(model.AddPreset(2, "9", true));
  EXPECT_EQ(TraceCount("[CRedovraView::AddZappi] 雑費追加失敗"), 1) << Trace();
}

TEST_F(ChartFormModelTest, OptionalItemsComeFromTheTemplate) {
  // The keys 親ID and ID stand first and last so that the test sees them dropped at both ends of
  // the list.
  host.templates[5] = MakeTemplate({TemplateItem("親ID", kKindLong), TemplateItem("体温", kKindFloat, "℃"),
                                    TemplateItem("所見", kKindText), TemplateItem("回数", kKindLong),
                                    TemplateItem("ID", kKindLong)});
  ChartFormModel model(ChartFormModel::kFirstVisit, host);
  ASSERT_TRUE(model.SetData(Patient(), nullptr, 5));
  const std::vector<OptionalItemSpec> specs = model.OptionalItems();
  ASSERT_EQ(specs.size(), 3u) << "the template row's keys are no optional items";
  struct Expect {
    const char* label;
    bool numeric;
    // An item's id is 4000 plus its position in the template, counting the keys that are left out.
    // 親ID takes position 0, so 体温 gets 4001, 所見 4002 and 回数 4003. Numeric items get one line of 20
    // characters, text items three lines of 2000.
    int lines, chars, mode, id;
  } expect[] = {{"体温  (℃)", true, 1, 20, 0, 4001}, {"所見", false, 3, 2000, 1, 4002}, {"回数", true, 1, 20, 0, 4003}};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    EXPECT_EQ(specs[i].label, expect[i].label) << i;
    EXPECT_EQ(specs[i].numeric, expect[i].numeric) << i;
    EXPECT_EQ(specs[i].lines, expect[i].lines) << i;
    EXPECT_EQ(specs[i].maxChars, expect[i].chars) << i;
    EXPECT_EQ(specs[i].inputMode, expect[i].mode) << i;
    EXPECT_EQ(specs[i].id, expect[i].id) << i;
  }
  // Values travel through the item kinds; tabs come back as line breaks.
  ChartFormValues v = Values("2024", "5", "3");
  // Values are matched to the specs by position: 体温, 所見, 回数. The "0" is there for the last check,
  // where a zero number comes back as an empty text.
  v.optional = {"36.5", "肩こり\n強い", "0"};
  ASSERT_EQ(model.Save(v), SaveResult::kSaved);
  EXPECT_FLOAT_EQ(host.storedIni.templateItems.Find("体温")->GetFloat(), 36.5f);
  EXPECT_EQ(host.storedIni.templateItems.Find("所見")->GetText(), "肩こり\n強い");
  CIniDovraData stored = host.storedIni;
  // Puts a tab into the stored text behind the form's back, so that Fill has to turn "a\tb" into
  // "a\nb".
  stored.templateItems["所見"].SetValueFromText(kKindText, "a\tb");
  model.SetRecord(Patient(), nullptr, stored);
  const ChartFormFill fill = model.Fill(CZvDate(2024, 6, 1));
  EXPECT_EQ(fill.optional, (std::vector<std::string>{"36.5", "a\nb", ""})) << "zero numbers show empty";
}

// What is typed into a double or a date item is what gets stored.
TEST_F(ChartFormModelTest, TypedDoubleAndDateItemsAreStored) {
  host.templates[5] = MakeTemplate({TemplateItem("体重", kKindDouble, "kg"), TemplateItem("発症日", kKindDate)});
  ChartFormModel model(ChartFormModel::kFirstVisit, host);
  ASSERT_TRUE(model.SetData(Patient(), nullptr, 5));
  ChartFormValues v = Values("2024", "5", "3");
  // One value for each item in template order: the double as decimal text, the date as
  // year/month/day.
  v.optional = {"62.5", "2024/04/20"};
  ASSERT_EQ(model.Save(v), SaveResult::kSaved);
  const DataItem* weight = host.storedIni.templateItems.Find("体重");
  ASSERT_NE(weight, nullptr);
  EXPECT_EQ(weight->GetText(), "62.5");
  const DataItem* onset = host.storedIni.templateItems.Find("発症日");
  ASSERT_NE(onset, nullptr);
  // The item must stay a date item; text that merely looks like the date would not pass here.
  EXPECT_EQ(onset->kind, kKindDate);
  EXPECT_EQ(onset->GetDate().Format("%Y/%m/%d"), "2024/04/20");
}

// The frame title of a stored chart is built from complaint and date, with the date padded to
// 2024/05/03. A new chart says 新規 instead, until it has been saved.
TEST_F(ChartFormModelTest, TitlesNameTheChart) {
  ChartFormModel first(ChartFormModel::kFirstVisit, host);
  first.SetRecord(Patient("山田"), nullptr, StoredFirstVisit(8, "腰痛"));
  EXPECT_EQ(first.FrameTitle(), "初診カルテ - 腰痛(2024/05/03)");
  first.Fill(CZvDate(2024, 6, 1));
  EXPECT_EQ(first.TitleText(), "腰痛(山田)");

  const CIniDovraData parent = StoredFirstVisit(8, "腰痛");
  ChartFormModel re(ChartFormModel::kReturnVisit, host);
  ASSERT_TRUE(re.SetData(Patient("山田"), &parent, 5));
  EXPECT_EQ(re.FrameTitle(), "再診カルテ - 新規");
  // A new return visit is tied to its parent at once: 初診ID takes the parent's ID 8, and the
  // patient comes from the person passed in.
  EXPECT_EQ(re.ReChart().Find("種類")->GetInt(), 0);
  EXPECT_EQ(re.ReChart().Find("初診ID")->GetInt(), 8);
  EXPECT_EQ(re.PatientId(), 12);
  ASSERT_EQ(re.Save(Values("2024", "6", "10")), SaveResult::kSaved);
  // Called after a successful Save, so that the title carries the stored date in place of the text
  // for a new chart.
  re.UpdateTitleAfterAdd();
  EXPECT_EQ(re.TitleText(), "2024/06/10診察(腰痛／山田)");
  EXPECT_EQ(re.SavedWindowText(), "カルテ - 2024/06/10診察(腰痛／山田)");
  EXPECT_EQ(re.ReChart().Find("主訴・病名"), nullptr) << "a return visit has no complaint";
  EXPECT_EQ(re.ScreenSpeech("2024"), "再診カルテ画面　診療日　2024");
  EXPECT_EQ(re.ScreenSpeech("2024", true), "診療日　2024") << "a reader has read the screen's name";
}

// The modified flag latches: Collect sets it when a value differs from the chart, and collecting
// the old values again doesn't clear it. A successful Save does.
TEST_F(ChartFormModelTest, AnyChangeMarksTheFormModifiedUntilItIsSaved) {
  CIniDovraData stored = StoredFirstVisit(8, "腰痛");
  // 雑費 gets an amount here so that all three fee boxes have a stored value to be compared with.
  stored.feeItems["雑費"].SetValue(kKindLong, 100);
  ChartFormModel model(ChartFormModel::kFirstVisit, host);
  model.SetRecord(Patient(), nullptr, stored);
  ChartFormValues same = Values("2024", "5", "3");
  same.fees = {"3000", "0", "100"};
  same.complaint = "腰痛";
  model.Collect(same);
  EXPECT_FALSE(model.IsModified()) << "collecting what was shown changes nothing";
  struct Case {
    const char* what;
    std::function<void(ChartFormValues&)> change;
  } cases[] = {
      {"date", [](ChartFormValues& v) { v.day = "4"; }},
      {"fee", [](ChartFormValues& v) { v.fees[1] = "500"; }},
      {"complaint", [](ChartFormValues& v) { v.complaint = "頭痛"; }},
  };
  for (const Case& c : cases) {
    // Loads the stored chart again, so that each case differs from it in one value and not also by
    // the change of the case before.
    model.SetRecord(Patient(), nullptr, stored);
    ChartFormValues changed = same;
    c.change(changed);
    model.Collect(changed);
    EXPECT_TRUE(model.IsModified()) << c.what;
    model.Collect(same);
    EXPECT_TRUE(model.IsModified()) << c.what << ": changing back still counts";
  }
  // The loop ends with the flag set, so this Save shows that storing clears it even though the
  // values equal the loaded chart.
  ASSERT_EQ(model.Save(same), SaveResult::kSaved);
  EXPECT_FALSE(model.IsModified());
  // The next store is refused with code 5. The host's text for it must reach the message box, and
  // the flag must survive so that the edit isn't lost.
  host.storeResult = 5;
  ChartFormValues changed = same;
  changed.complaint = "頭痛";
  EXPECT_EQ(model.Save(changed), SaveResult::kFailed);
  EXPECT_TRUE(model.IsModified()) << "a failed store keeps the change";
  EXPECT_EQ(boxes.back(), "error 5");
}

// Loads a chart, shows it and collects exactly what was shown. Each case holds something the boxes
// can't show as it is stored, such as a time of day (45810.375 is 9:00, as 0.375 of 24 hours), a
// missing fee, outer spaces or a tab. None of this may count as an edit.
TEST_F(ChartFormModelTest, AnUntouchedStoredChartIsNoChange) {
  host.templates[5] = MakeTemplate({TemplateItem("初診料金", kKindLong), TemplateItem("体重", kKindDouble, "kg"),
                                    TemplateItem("所見", kKindText)});
  struct Case {
    const char* what;
    std::function<void(CIniDovraData&)> make;
  } cases[] = {
      {"a first-visit date with a time of day", [](CIniDovraData& c) { c["初診日"].SetDate(OleDateTime(45810.375)); }},
      {"a fee without a value", [](CIniDovraData& c) { c.feeItems["雑費"].value.Reset(); }},
      {"a complaint with spaces", [](CIniDovraData& c) { c["主訴・病名"].SetValueFromText(kKindLongText, " 腰痛 "); }},
      {"a numeric item of 0", [](CIniDovraData& c) { c.templateItems["体重"].SetValue(kKindDouble, 0.0); }},
      {"a text item with a tab", [](CIniDovraData& c) { c.templateItems["所見"].SetValueFromText(kKindText, "a\tb"); }},
      {"a first-visit fee other than the cash-book item's",
       [](CIniDovraData& c) {
         // The two amounts differ on purpose. A save with the cash-book item 初診料金 copies that item
         // into 初診料, but collecting an untouched form must not turn 777 into 2500.
         c.templateItems["初診料金"].SetValue(kKindLong, 2500);
         c.feeItems["初診料"].SetValue(kKindLong, 777);
       }},
  };
  host.feeItem = "初診料金";
  for (const Case& c : cases) {
    CIniDovraData stored = StoredFirstVisit(8, "腰痛");
    // The template is set before make runs, because some cases write to the template's items.
    stored.SetTemplate(host.templates[5].name, host.templates[5].items);
    c.make(stored);
    ChartFormModel model(ChartFormModel::kFirstVisit, host);
    model.SetRecord(Patient(), nullptr, stored);
    // The day passed in differs from every stored date, so a date taken from it by mistake would
    // show up as a change.
    const ChartFormFill fill = model.Fill(CZvDate(2026, 1, 1));
    // The saved copy is taken after Fill and before Collect, so the comparison covers only what
    // collecting does.
    model.TakeSavedCopy();
    const CIniDovraData before = model.IniChart();
    ChartFormValues v = Values(fill.year, fill.month, fill.day);
    v.fees = fill.fees;
    v.complaint = fill.complaint;
    v.optional = fill.optional;
    model.Collect(v);
    EXPECT_FALSE(model.IsModified()) << c.what;
    // The flag alone would not reveal a value that was quietly rewritten, so the chart and its
    // fees are compared with the copy as well.
    EXPECT_FALSE(model.IniChart() != before || model.IniChart().feeItems != before.feeItems)
        << c.what << ": the chart is written back as it was read";
  }
}

// Letters are refused only where the item is numeric: "12abc" stops the save, while "abc" in the
// text item 所見 passes. The refusal comes before the host is called, so no update is counted.
TEST_F(ChartFormModelTest, ANumericItemHoldingLettersIsRefusedBeforeAnythingIsStored) {
  host.templates[5] = MakeTemplate({TemplateItem("初診料金", kKindLong), TemplateItem("所見", kKindText)});
  CIniDovraData stored = StoredFirstVisit(8, "腰痛");
  stored.SetTemplate(host.templates[5].name, host.templates[5].items);
  ChartFormModel model(ChartFormModel::kFirstVisit, host);
  model.SetRecord(Patient(), nullptr, stored);
  ChartFormValues v = Values("2024", "5", "3");
  v.optional = {"12abc", "abc"};
  EXPECT_EQ(model.Save(v), SaveResult::kNotNumber);
  // The index counts the optional items from 0, so a caller can find the box that was refused.
  EXPECT_EQ(model.NonNumericItem(), 0);
  EXPECT_EQ(boxes.back(), "初診料金には数値を入力してください。");
  EXPECT_EQ(host.updates, 0);
  v.optional = {"12", "abc"};
  // The same model accepts the corrected value; a refusal leaves nothing behind that blocks the
  // next save.
  EXPECT_EQ(model.Save(v), SaveResult::kSaved);
  EXPECT_EQ(host.storedIni.templateItems.Find("初診料金")->GetInt(), 12);
}

// The first Save takes the ID from the host and keeps it in the model, and the second uses that ID
// for an update. WasAdded speaks of the latest Save only, so it turns false.
TEST_F(ChartFormModelTest, ANewChartSavedTwiceIsAddedOnceThenUpdated) {
  for (const Kind kind : {ChartFormModel::kFirstVisit, ChartFormModel::kReturnVisit}) {
    // Both kinds run against the same host, so the counters start again for each of them.
    host.adds = host.updates = 0;
    const CIniDovraData parent = StoredFirstVisit(8, "腰痛");
    ChartFormModel model(kind, host);
    model.SetData(Patient(), &parent, 5);
    ASSERT_EQ(model.Save(Values("2024", "5", "3")), SaveResult::kSaved);
    EXPECT_TRUE(model.WasAdded());
    const int id = model.ChartId();
    EXPECT_NE(id, 0);
    ASSERT_EQ(model.Save(Values("2024", "5", "4")), SaveResult::kSaved);
    EXPECT_FALSE(model.WasAdded());
    EXPECT_EQ(host.adds, 1) << "kind " << kind;
    EXPECT_EQ(host.updates, 1) << "kind " << kind;
    EXPECT_EQ(host.updatedId, id);
  }
}

// The server stores the chart before it posts the fees: a failed posting is
// said, but the chart is saved and no longer an edit to ask about.
TEST_F(ChartFormModelTest, AChartStoredWhoseFeesDidNotReachTheCashBookIsSaved) {
  // The host now keeps the chart and gives it an ID, yet returns this code. Save has to tell it
  // from a real failure such as the 5 used above, where the result is kFailed.
  host.linkResult = kFeeLinkFailedCode;
  for (const Kind kind : {ChartFormModel::kFirstVisit, ChartFormModel::kReturnVisit}) {
    SCOPED_TRACE(kind);
    host.adds = host.updates = 0;
    boxes.clear();
    const CIniDovraData parent = StoredFirstVisit(8, "腰痛");
    ChartFormModel model(kind, host);
    model.SetData(Patient(), &parent, 5);
    ChartFormValues v = Values("2024", "5", "3");
    v.fees = {"3000", "", ""};
    EXPECT_EQ(model.Save(v), SaveResult::kSaved);
    EXPECT_EQ(boxes, std::vector<std::string>{"error 35"}) << "the failed posting is said";
    EXPECT_TRUE(model.WasAdded());
    EXPECT_NE(model.ChartId(), 0) << "the new chart keeps the ID the server gave it";
    EXPECT_FALSE(model.IsModified());
    // Collecting the same values again shows that the saved copy was renewed too, not just the
    // flag cleared.
    model.Collect(v);
    EXPECT_FALSE(model.IsModified()) << "the stored chart is no unsaved edit";
    // A changed fee makes the second save a real one. It still returns the link code and must go
    // out as an update under the ID already given.
    v.fees = {"3500", "", ""};
    EXPECT_EQ(model.Save(v), SaveResult::kSaved);
    EXPECT_EQ(host.adds, 1);
    EXPECT_EQ(host.updates, 1) << "saved again as a change, not added twice";
    model.Collect(v);
    EXPECT_FALSE(model.IsModified());
  }
}

// If the configured name is a template item, its value becomes 初診料, here 2500. An empty name
// leaves the stored 777, and a name the template lacks gives 0.
TEST_F(ChartFormModelTest, TheFirstVisitFeeFollowsTheCashBookItem) {
  host.templates[5] = MakeTemplate({TemplateItem("初診料金", kKindLong)});
  struct Case {
    const char* feeItem;
    int expected;
  } cases[] = {{"初診料金", 2500}, {"", 777}, {"ない項目", 0}};
  for (const Case& c : cases) {
    host.feeItem = c.feeItem;
    ChartFormModel model(ChartFormModel::kFirstVisit, host);
    CIniDovraData stored = StoredFirstVisit(8, "腰痛");
    stored.SetTemplate(host.templates[5].name, host.templates[5].items);
    // 777 differs from both 2500 and 0, so each of the three outcomes can be recognised.
    stored.feeItems["初診料"].SetValue(kKindLong, 777);
    model.SetRecord(Patient(), nullptr, stored);
    ChartFormValues v = Values("2024", "5", "3");
    v.optional = {"2500"};
    ASSERT_EQ(model.Save(v), SaveResult::kSaved);
    EXPECT_EQ(host.storedIni.feeItems.Find("初診料")->GetInt(), c.expected) << c.feeItem;
  }
}

// SetData returns false, shows the host's error text and traces a line of its own for each kind.
// The model stays usable and simply offers no optional items.
TEST_F(ChartFormModelTest, AMissingTemplateIsTracedAndShown) {
  host.templateResult = 3;
  ChartFormModel first(ChartFormModel::kFirstVisit, host);
  EXPECT_FALSE(first.SetData(Patient(), nullptr, 9));
  EXPECT_TRUE(first.OptionalItems().empty());
  ChartFormModel re(ChartFormModel::kReturnVisit, host);
  EXPECT_FALSE(re.SetData(Patient(), nullptr, 9));
  EXPECT_EQ(TraceCount("[CInidovraView::SetData] 初診カルテ取得失敗"), 1);
  EXPECT_EQ(TraceCount("[CRedovraView::SetData] カルテ雛型取得失敗"), 1);
  EXPECT_EQ(boxes, (std::vector<std::string>{"error 3", "error 3"}));
}

// The fee is given by its position counted from 0, so 1 means 往診料.
TEST_F(ChartFormModelTest, FixedChargeSpeechNamesTheFee) {
  EXPECT_EQ(ChartFormModel::FixedChargeSpeech(1, "2000"), "往診料に2000を設定しました。");
}

}  // namespace
