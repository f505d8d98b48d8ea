// The clinic information form: the fields a format definition gives, the
// save and close rules against a stand-in server, the walk through the items
// too long for a print, and the dialog built from it.
#include "ScreenLook.h"
#include "tests/LookCheck.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <deque>

#include "ClientTestSupport.h"
#include "ClinicInfoDlg.h"
#include "ClinicInfoModel.h"
#include "WindowHelpers.h"

namespace {

// Definition and Row turn short tables into the maps a server would answer with; FakeSource hands
// them out and keeps what is saved, and FakeScreen answers the boxes from a queue and keeps what
// is shown or spoken. Most tests run CClinicInfoModel on these two without a window: Load, then
// Collect with the typed texts, then Save or Cancel. The last two put CClinicInfoDlg on the same
// source. The rows of kForm set the control IDs and the order of the walk, so adding or moving one
// changes the expectations of several tests.
struct Attr {
  const char* name;
  const char* type;
  const char* ime;
  int rows;
  int cols;
  int maxLength;
};

// A null type or ime leaves that attribute out of the definition, so a test can see the default
// for a missing one. The three numbers are written even when they are 0.
DataItemMapMap Definition(const std::vector<Attr>& attrs) {
  DataItemMapMap def;
  for (const Attr& a : attrs) {
    DataItemMap& m = def[a.name];
    if (a.type) m["Type"].SetValueFromText(kKindText, a.type);
    if (a.ime) m["ImeMode"].SetValueFromText(kKindText, a.ime);
    m["ShowRows"].SetValue(kKindLong, a.rows);
    m["ShowCols"].SetValue(kKindLong, a.cols);
    m["MaxLength"].SetValue(kKindLong, a.maxLength);
    // The names are also listed in table order, the order in which the tests expect the fields,
    // their IDs and the walk.
    def.nameList.push_back(a.name);
  }
  return def;
}

// Every value is stored as text, the ID too, and each item carries its own name besides the key it
// is filed under.
DataItemMap Row(const std::vector<std::pair<std::string, std::string>>& values) {
  DataItemMap row;
  for (const auto& [name, value] : values) {
    row[name].name = name;
    row[name].SetValueFromText(kKindText, value);
  }
  return row;
}

// The maps are filled even when the result is a failure, so the model has to go by the return
// value and not by what arrived. Update keeps the row before it returns its result, which is why a
// failed save still counts as one update in the tables below.
struct FakeSource : IClinicInfoSource {
  int GetList(DataItemMapMap& d) override {
    ++lists;
    d = definitions;
    return listResult;
  }
  int Get(DataItemMap& r) override {
    r = row;
    return getResult;
  }
  int Update(const DataItemMap& r) override {
    updates.push_back(r);
    return updateResult;
  }
  std::string ErrorText() override { return "サーバーに接続されていません。"; }
  DataItemMapMap definitions;
  DataItemMap row;
  int listResult = 0, getResult = 0, updateResult = 0, lists = 0;
  std::vector<DataItemMap> updates;
};

// Answers are used up from the front, and with none left a box is answered IDOK. A test therefore
// queues answers only for boxes that ask a question.
struct FakeScreen : IClinicInfoScreen {
  int Message(const std::string& text, unsigned) override {
    messages.push_back(text);
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void Speak(const std::string& text) override { spoken.push_back(text); }
  std::vector<std::string> messages, spoken;
  std::deque<int> answers;
};

// The rows cover different cases: full attributes, a type that gets no control, a width without a
// maximum length, several lines, a row count of 0, and a name whose underscore becomes a space in
// the label.
const std::vector<Attr> kForm = {
    {"診療所名", "Edit", "On", 1, 30, 100},
    {"ID", "Number", nullptr, 1, 0, 0},
    {"郵便番号", "Edit", "Close", 1, 10, 0},
    {"営業時間", "Edit", nullptr, 3, 0, 0},
    {"備考", "Edit", "On", 0, 0, 0},
    {"あん摩・マッサージ・指圧師_免許番号", "Edit", "Close", 1, 0, 12},
};

class ClinicFormTest : public clienttest::ContextFixture {};

TEST_F(ClinicFormTest, FieldsFollowTheFormatDefinition) {
  const std::vector<ClinicField> fields = CClinicInfoModel::BuildFields(Definition(kForm));
  struct Expect {
    const char* name;
    const char* label;
    int id, inputMode, rows;
    bool multiLine;
    int cols, maxLength;
  };
  // An ID is 4000 plus the place in the definition: the Number row at place 1 uses up 4001, so
  // 郵便番号 has 4002. Input mode is 0 for "Close" and 1 for "On" or none. A maximum length of 0 is
  // replaced: 20 for the field 10 wide, 100 for the one of three lines and 50 for the single line
  // without a width. A row count of 0 becomes one line.
  const Expect expected[] = {
      {"診療所名", "診療所名", 4000, 1, 1, false, 30, 100},
      {"郵便番号", "郵便番号", 4002, 0, 1, false, 10, 20},
      {"営業時間", "営業時間", 4003, 1, 3, true, 0, 100},
      {"備考", "備考", 4004, 1, 1, false, 0, 50},
      {"あん摩・マッサージ・指圧師_免許番号", "あん摩・マッサージ・指圧師 免許番号", 4005, 0, 1, false, 0, 12},
  };
  ASSERT_EQ(fields.size(), std::size(expected)) << "the field of another type gets no control";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Expect& e = expected[i];
    const ClinicField& f = fields[i];
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.label, e.label) << e.name;
    EXPECT_EQ(f.id, e.id) << e.name << ": IDs keep the place of passed-over names";
    EXPECT_EQ(f.inputMode, e.inputMode) << e.name;
    EXPECT_EQ(f.rows, e.rows) << e.name;
    EXPECT_EQ(f.multiLine, e.multiLine) << e.name;
    EXPECT_EQ(f.cols, e.cols) << e.name;
    EXPECT_EQ(f.maxLength, e.maxLength) << e.name;
  }
}

TEST_F(ClinicFormTest, LineBreaksTravelAsTabs) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Each pair is checked in both directions, so a text survives loading and saving. The two tabs
  // show that empty lines are kept.
  const Case cases[] = {{"9:00-12:00\t15:00-19:00", "9:00-12:00\n15:00-19:00"}, {"一行", "一行"}, {"\t\t", "\n\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CClinicInfoModel::ToEditText(c.stored), c.shown) << c.stored;
    EXPECT_EQ(CClinicInfoModel::FromEditText(c.shown), c.stored) << c.stored;
  }
  // A Windows line end counts as one break: it becomes one tab, not two.
  EXPECT_EQ(CClinicInfoModel::FromEditText("a\r\nb"), "a\tb");
}

TEST_F(ClinicFormTest, SaveAndCloseRules) {
  struct Case {
    const char* name;
    int getResult;
    std::vector<std::string> typed;  // "" fields left as loaded when empty vector
    std::deque<int> answers;
    int updateResult;
    bool ok;  // OK pressed, else Cancel
    bool closes;
    std::size_t updates;
    std::vector<std::string> messages;
  };
  const std::string modified = CClinicInfoModel::kModified;
  const std::string noServer = "サーバーに接続されていません。";
  // One text for each of the five fields, in field order, with no place for ID because it has no
  // field. The last two columns are missing from the loaded row and count as empty, so this list
  // must pass as unchanged.
  const std::vector<std::string> same = {"鍼灸院", "1000001", "9:00\n18:00", "", ""};
  const std::vector<std::string> changed = {"新鍼灸院", "1000001", "9:00\n18:00", "", ""};
  // Cancel asks only when something changed, while OK writes even unchanged values. An update
  // result of 1 matters only where a write is tried: the unchanged cancel closes without noticing
  // it. When the save after "yes" fails, the question comes first, then the error, and the form
  // stays open so that the typing is not lost.
  const Case cases[] = {
      {"cancel, nothing changed: no write", 0, same, {}, 0, false, true, 0, {}},
      {"cancel, nothing changed, server down: closes", 0, same, {}, 1, false, true, 0, {}},
      {"cancel, changed, yes saves", 0, changed, {IDYES}, 0, false, true, 1, {modified}},
      {"cancel, changed, no discards", 0, changed, {IDNO}, 0, false, true, 0, {modified}},
      {"cancel, changed, cancel stays", 0, changed, {IDCANCEL}, 0, false, false, 0, {modified}},
      {"cancel, changed, yes but the save fails", 0, changed, {IDYES}, 1, false, false, 1, {modified, noServer}},
      {"ok saves", 0, same, {}, 0, true, true, 1, {}},
      {"ok, the save fails: stays", 0, changed, {}, 1, true, false, 1, {noServer}},
      {"nothing loaded: cancel closes", 1, {}, {}, 1, false, true, 0, {noServer}},
  };
  for (const Case& c : cases) {
    FakeSource source;
    source.definitions = Definition(kForm);
    source.row = Row({{"診療所名", "鍼灸院"}, {"郵便番号", "1000001"}, {"営業時間", "9:00\t18:00"}, {"ID", "1"}});
    source.getResult = c.getResult;
    source.updateResult = c.updateResult;
    FakeScreen screen;
    screen.answers = c.answers;
    CClinicInfoModel model(source, screen);
    // Load comes before Collect because the loaded row is what the typed texts are compared with.
    // In the last case it fails and gives the only message; the Cancel that follows adds none.
    EXPECT_EQ(model.Load(), c.getResult == 0) << c.name;
    model.Collect(c.typed);
    bool closes = false;
    // Save tells directly whether the form may close. Cancel has several results, of which only
    // kStay keeps it open.
    if (c.ok) closes = model.Save();
    else closes = model.Cancel() != CClinicInfoModel::Close::kStay;
    EXPECT_EQ(closes, c.closes) << c.name;
    EXPECT_EQ(source.updates.size(), c.updates) << c.name;
    EXPECT_EQ(screen.messages, c.messages) << c.name;
    // Cases without a write have nothing to inspect. This also guards typed[0], since the case
    // with an empty list sends no update.
    if (!source.updates.empty()) {
      const DataItemMap& sent = source.updates.front();
      EXPECT_EQ(sent.Find("営業時間")->GetText(), "9:00\t18:00") << c.name << ": line breaks are sent as tabs";
      EXPECT_EQ(sent.Find("診療所名")->GetText(), c.typed[0]) << c.name;
      ASSERT_NE(sent.Find("ID"), nullptr) << c.name << ": columns without a field travel unchanged";
    }
  }
}

TEST_F(ClinicFormTest, LoadFailuresAndAnEmptyDefinition) {
  struct Case {
    const char* name;
    std::vector<Attr> form;
    int listResult, getResult;
    bool loaded;
    std::vector<std::string> messages;
  };
  // A failed request for the definition or for the values is reported once and ends the load. A
  // definition without fields is different: the load succeeds, but the user is told that there is
  // nothing to fill in.
  const Case cases[] = {
      {"no definition", kForm, 27, 0, false, {"サーバーに接続されていません。"}},
      {"no values", kForm, 0, 1, false, {"サーバーに接続されていません。"}},
      {"a definition without fields", {}, 0, 0, true, {CClinicInfoModel::kNoDefinition}},
  };
  for (const Case& c : cases) {
    FakeSource source;
    source.definitions = Definition(c.form);
    source.listResult = c.listResult;
    source.getResult = c.getResult;
    FakeScreen screen;
    CClinicInfoModel model(source, screen);
    EXPECT_EQ(model.Load(), c.loaded) << c.name;
    EXPECT_EQ(screen.messages, c.messages) << c.name;
  }
}

// There is one number for each line of the item, the characters by which it is too long, and 0
// means that it fits. {0, 4} is an item of two lines whose second is 4 over. The starts and
// lengths are filled to the same size so that the three lists stay parallel.
PrintItem Over(const char* name, std::vector<int> overruns) {
  PrintItem item;
  item.name = name;
  item.lineOverruns = std::move(overruns);
  item.lineStarts.assign(item.lineOverruns.size(), 0);
  item.lineLengths.assign(item.lineOverruns.size(), 0);
  return item;
}

TEST_F(ClinicFormTest, TooLongItemsAreVisitedInFieldOrder) {
  FakeSource source;
  source.definitions = Definition(kForm);
  FakeScreen screen;
  CClinicInfoModel model(source, screen);
  ASSERT_TRUE(model.Load());
  // Handed in out of order, with an item the form does not have.
  model.SetExcessItems({Over("営業時間", {0, 4}), Over("領収書番号", {3}), Over("診療所名", {2})});
  // Of the three items, 領収書番号 is dropped because the form has no such field. The others are put in
  // field order, so 診療所名 comes first although it was handed in last.
  ASSERT_EQ(model.ExcessItems().size(), 2u);
  EXPECT_EQ(model.ExcessCursor(), 0);
  struct Step {
    const char* key;  // "F4" next, "F3" previous, "" the first focus
    std::string field;
    std::vector<std::string> spoken;
    bool canNext, canPrev;
  };
  // The steps build on each other, as each starts where the last one left the cursor. A key
  // pressed at either end says so, stays on the item and returns the same field: the second F4
  // remains on 営業時間.
  const Step steps[] = {
      {"", "診療所名", {"診療所名 2字オーバーです。"}, true, false},
      {"F4", "営業時間", {"営業時間 4字オーバーです。"}, false, true},
      {"F4", "営業時間", {"最後の位置です"}, false, true},
      {"F3", "診療所名", {"診療所名 2字オーバーです。"}, true, false},
      {"F3", "診療所名", {"最初の位置です"}, true, false},
  };
  for (const Step& s : steps) {
    // Cleared for each step, so that the comparison sees only what this key made the model say.
    screen.spoken.clear();
    const std::string key = s.key;
    const std::string field = key.empty() ? model.FocusExcess(0) : key == "F4" ? model.NextExcess() : model.PrevExcess();
    EXPECT_EQ(field, s.field) << s.key;
    EXPECT_EQ(screen.spoken, s.spoken) << s.key << " " << s.field;
    EXPECT_EQ(model.CanNextExcess(), s.canNext) << s.key << " " << s.field;
    EXPECT_EQ(model.CanPrevExcess(), s.canPrev) << s.key << " " << s.field;
  }
  // One item: both keys work; none: neither.
  model.SetExcessItems({Over("郵便番号", {1})});
  EXPECT_TRUE(model.CanNextExcess() && model.CanPrevExcess());
  // The item is a field of the form, but its only line is 0 over, so it is left out as if it had
  // not been handed in.
  model.SetExcessItems({Over("郵便番号", {0})});
  EXPECT_EQ(model.ExcessCursor(), -1) << "nothing over: no item is focused";
  model.SetExcessItems({});
  EXPECT_FALSE(model.CanNextExcess() || model.CanPrevExcess());
}

TEST_F(ClinicFormTest, TheDialogBuildsNamedFieldsAndShowsTheValues) {
  FakeSource source;
  source.definitions = Definition(kForm);
  source.row = Row({{"診療所名", "鍼灸院"}, {"営業時間", "9:00\t18:00"}});
  // The dialog is given a pointer to this list, which is declared first and so outlives it.
  PrintItemList over = {Over("営業時間", {5})};
  CClinicInfoDlg dlg(source, nullptr, &over);
  dlg.show();
  ASSERT_EQ(dlg.FieldCount(), 5u);
  for (std::size_t i = 0; i < dlg.FieldCount(); ++i)
    EXPECT_FALSE(dlg.FieldEdit(i)->accessibleName().isEmpty()) << i;
  // Index 1 is the second control, not the second name of the definition: the ID row has no
  // control but keeps its number, hence 4002.
  EXPECT_EQ(GetDlgCtrlID(dlg.FieldEdit(1)), 4002);
  auto* hours = qobject_cast<QPlainTextEdit*>(dlg.FieldEdit(2));
  ASSERT_NE(hours, nullptr) << "three lines give a box of several lines";
  EXPECT_EQ(hours->toPlainText(), "9:00\n18:00");
  EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.FieldEdit(0))->text(), "鍼灸院");
  // The focus goes to the item that is over, not to the first field. focusWidget gives the
  // window's own focus child, so the check does not need the window to be active.
  EXPECT_EQ(dlg.focusWidget(), hours) << "the too-long item has the focus";
  // Cancel with nothing changed closes without writing.
  dlg.OnCancel();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(source.updates.empty());
}

TEST_F(ClinicFormTest, EveryFieldIsFramedAndEveryTextShows) {
  // The look is installed before the dialog is built, so the dialog is made and measured with it.
  InstallScreenLook();
  FakeSource source;
  source.definitions = Definition(kForm);
  source.row = Row({{"診療所名", "鍼灸院"}, {"営業時間", "9:00\t18:00"}});
  CClinicInfoDlg dlg(source, nullptr);
  const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, dlg, "clinic");
  // Each fault is a text of its own, and the failure message lists them, so one run shows what is
  // wrong at every zoom.
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
  dlg.OnCancel();
}

}  // namespace
