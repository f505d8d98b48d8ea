// What the colour, login, password, version, chooser and postal-code dialogs
// decide, without windows.
#include "PasswordStore.h"
#include "VersionText.h"
#include "YubinSelectDlg.h"
#include "ZvColorSettingModel.h"
#include "ZvLoginModel.h"
#include "ZvVFileDialog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Model = CZvColorSettingModel;

// Colours hold red in the lowest byte: 0x0000FF splits into 255, 0, 0 and selects the entry 赤,
// whose number fields stay closed because the name already fixes the colour.
TEST(ColorSettingModelTest, StoredColoursSelectTheirEntriesOrTheLastOne) {
  Model model;
  model.Init(0x0000FF, 0x123456);
  const auto& text = model.State(Model::Text);
  EXPECT_EQ(text.selection, 2);
  EXPECT_STREQ(kNamedColors[text.selection].name, "赤");
  EXPECT_EQ(model.FieldTexts(Model::Text), (std::array<std::string, 3>{"255", "0", "0"}));
  EXPECT_FALSE(text.fieldsEnabled);

  // 0x123456 matches no named colour, so the list falls back to its last entry and opens the
  // fields. Its bytes read from the low end are 0x56, 0x34 and 0x12, that is 86, 52 and 18.
  const auto& back = model.State(Model::Back);
  EXPECT_EQ(back.selection, Model::kOtherIndex);
  EXPECT_STREQ(kNamedColors[back.selection].name, "その他、三原色で指定");
  EXPECT_EQ(model.FieldTexts(Model::Back), (std::array<std::string, 3>{"86", "52", "18"}));
  EXPECT_TRUE(back.fieldsEnabled);
  EXPECT_EQ(model.BackColor(), 0x123456);
  // Only the background list's last entry took the colour.
  EXPECT_EQ(text.itemColors[Model::kOtherIndex], 0x000000);
}

TEST(ColorSettingModelTest, TypedPrimariesCountOnlyOnTheLastEntry) {
  Model model;
  model.Init(0xFFFFFF, 0x000000);
  // A named entry is selected here, so the typed numbers are refused and the font colour stays
  // white.
  EXPECT_FALSE(model.FieldsChanged(Model::Text, "1", "2", "3"));
  EXPECT_EQ(model.FontColor(), 0xFFFFFF);
  model.SelectionChanged(Model::Text, Model::kOtherIndex);
  EXPECT_TRUE(model.State(Model::Text).fieldsEnabled);
  // The same numbers count once the last entry is selected: 1, 2, 3 become 0x030201, with red
  // lowest.
  EXPECT_TRUE(model.FieldsChanged(Model::Text, "1", "2", "3"));
  EXPECT_EQ(model.FontColor(), 0x030201);
  // One number out of range refuses the whole call. The colour keeps its earlier value, with no
  // part of the new one mixed in.
  EXPECT_FALSE(model.FieldsChanged(Model::Text, "1", "256", "3"));
  EXPECT_EQ(model.FontColor(), 0x030201);
  model.SelectionChanged(Model::Text, -1);  // no selection: nothing changes
  EXPECT_EQ(model.State(Model::Text).selection, Model::kOtherIndex);
}

TEST(ColorSettingModelTest, OkTakesEveryFieldFromZeroTo255) {
  const struct {
    const char* name;
    std::array<std::string, 6> fields;
    int badField;
    int font, back;
  } cases[] = {
      {"black on black", {"0", "0", "0", "0", "0", "0"}, -1, 0x000000, 0x000000},
      {"mixed", {"255", "0", "0", "86", "52", "18"}, -1, 0x0000FF, 0x123456},
      {"300 refused", {"0", "0", "0", "0", "300", "0"}, 4, 0x0000FF, 0x123456},
      {"empty refused", {"", "0", "0", "0", "0", "0"}, 0, 0x0000FF, 0x123456},
      {"sign refused", {"0", "0", "-1", "0", "0", "0"}, 2, 0x0000FF, 0x123456},
  };
  // Each case starts from a fresh model, so a refusal can be told by both colours still being
  // those given to Init. The fields run text red, green, blue, then background red, green, blue;
  // badField is the index into that row, so 300 at index 4 is the background's green.
  for (const auto& c : cases) {
    Model model;
    model.Init(0x0000FF, 0x123456);
    const auto result = model.Ok(c.fields);
    EXPECT_EQ(result.badField, c.badField) << c.name;
    if (c.badField >= 0) {
      EXPECT_EQ(result.message, "0から255の間の数値を指定してください。") << c.name;
    }
    EXPECT_EQ(model.FontColor(), c.font) << c.name;
    EXPECT_EQ(model.BackColor(), c.back) << c.name;
  }
}

TEST(LoginModelTest, OkRules) {
  const std::string key = "SOFTWARE\\Orlo\\LoginModelTest";
  IsPasswordON(key);  // the program's key exists from its start
  ASSERT_TRUE(SetPersonKey(key, "abcd"));
  ASSERT_TRUE(SetPasswordON(key, 1));
  const struct {
    const char* typed;
    CZvLoginModel::Result expected;
  } login[] = {{"abcd", CZvLoginModel::Accepted},
               {"  abcd \t", CZvLoginModel::Accepted},
               {"abce", CZvLoginModel::WrongPassword},
               {"ABCD", CZvLoginModel::WrongPassword},
               {"", CZvLoginModel::WrongPassword}};
  // One model serves both halves of the test. Check has to follow the switch in the store as it is
  // at the call, since the password is turned off below after the model was built.
  const CZvLoginModel model(key);
  for (const auto& c : login) EXPECT_EQ(model.Check(c.typed), c.expected) << "[" << c.typed << "]";
  EXPECT_EQ(CZvLoginModel::Message(CZvLoginModel::WrongPassword), "パスワードが違います。");

  // No password: anything goes, the empty text too.
  ASSERT_TRUE(SetPasswordON(key, 0));
  EXPECT_EQ(model.Check(""), CZvLoginModel::Accepted);
  EXPECT_EQ(model.Check("xyz"), CZvLoginModel::Accepted);
}

TEST(LoginModelTest, PasswordSwitchedOnWithoutDigestLetsNobodyIn) {
  const std::string key = "SOFTWARE\\Orlo\\LoginModelNoDigest";
  IsPasswordON(key);
  ASSERT_TRUE(SetPasswordON(key, 1));
  const CZvLoginModel model(key);
  // With the switch on and no digest stored, the empty text must not pass as a match for the
  // missing digest.
  EXPECT_NE(model.Check(""), CZvLoginModel::Accepted);
  EXPECT_NE(model.Check("abcd"), CZvLoginModel::Accepted);
}

TEST(PasswordSettingModelTest, OkRules) {
  const struct {
    const char* typed;
    CZvPasswordSettingModel::Result expected;
    const char* stored;  // the text whose digest is stored, when stored
  } cases[] = {
      {"", CZvPasswordSettingModel::Empty, nullptr},
      {"   ", CZvPasswordSettingModel::Empty, nullptr},
      {"abc", CZvPasswordSettingModel::TooShort, nullptr},
      {" abc ", CZvPasswordSettingModel::TooShort, nullptr},
      {"あ", CZvPasswordSettingModel::TooShort, nullptr},
      {"あい", CZvPasswordSettingModel::Stored, "あい"},  // two double-byte characters: 4 bytes
      {"  abcd  ", CZvPasswordSettingModel::Stored, "abcd"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A key of its own for each case keeps a password stored by one from showing up in the next.
    const std::string key = "SOFTWARE\\Orlo\\PasswordSettingTest" + std::to_string(n++);
    IsPasswordON(key);
    const CZvPasswordSettingModel model(key);
    EXPECT_EQ(model.Store(c.typed), c.expected) << "[" << c.typed << "]";
    // A stored password also turns the switch on, and its digest is that of the trimmed text: "
    // abcd  " is checked as "abcd". A refused one leaves both the switch and the digest as they
    // were, off and empty.
    if (c.stored) {
      EXPECT_TRUE(IsPasswordON(key)) << c.typed;
      EXPECT_TRUE(CheckPassword(key, c.stored)) << c.typed;
    } else {
      EXPECT_FALSE(IsPasswordON(key)) << c.typed;
      EXPECT_TRUE(GetPersonKey(key).empty()) << c.typed;
    }
  }
  EXPECT_EQ(CZvPasswordSettingModel::Message(CZvPasswordSettingModel::TooShort),
            "パスワードは４文字以上を入力してください。");
  EXPECT_EQ(CZvPasswordSettingModel::Message(CZvPasswordSettingModel::Empty), "パスワードが入力されていません。");
}

TEST(VersionTextTest, Forms) {
  const struct {
    int parts[4];
    unsigned form;
    const char* text;
  } cases[] = {
      {{4, 0, 3, 0}, 3, "4.0.3"}, {{4, 0, 3, 0}, 4, "4.0.3.0"}, {{4, 0, 3, 2}, 3, "4.0.3.2"},
      {{4, 0, 3, 2}, 1, "4"},     {{4, 1, 3, 2}, 2, "4.1"},     {{4, 0, 3, 2}, 9, "4.0.3"},
      {{4, 0, 3, 2}, 0, "4.0.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatProductVersion(c.parts[0], c.parts[1], c.parts[2], c.parts[3], c.form), c.text)
        << c.text << " form " << c.form;
  // The build's own version: three parts at least, the first the major number.
  const std::string own = GetProductVersionText(3);
  EXPECT_FALSE(own.empty());
  EXPECT_EQ(GetProductVersionText(1), own.substr(0, own.find('.')));
}

TEST(FileChooserTest, FiltersAndFlags) {
  // A filter is pairs of description and patterns split by bars, with one or two bars at the end.
  // The patterns are put in brackets after the description even if it names them already,
  // semicolons become spaces, and *.* becomes a plain *.
  const struct {
    const char* filter;
    std::vector<std::string> expected;
  } cases[] = {
      {"CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*||",
       {"CSV ファイル (*.csv) (*.csv)", "すべてのファイル (*.*) (*)"}},
      {"印刷書式|*.ptm;*.PTM|", {"印刷書式 (*.ptm *.PTM)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertFileFilter(c.filter), c.expected) << c.filter;
  // Opening adds nothing to the common flags, while saving adds the overwrite prompt. Flags passed
  // by the caller are joined to them.
  EXPECT_EQ(FileDialogFlags(true, 0), 0x80828u);
  EXPECT_EQ(FileDialogFlags(false, 0), 0x80828u | ofn::kOverwritePrompt);
  EXPECT_EQ(FileDialogFlags(true, ofn::kFileMustExist), 0x80828u | ofn::kFileMustExist);
}

TEST(YubinSelectTest, CodesAsTheListShowsThem) {
  EXPECT_EQ(FormatPostalCodeForList("1000001"), "100-0001");
  EXPECT_EQ(FormatPostalCodeForList("0600000"), "060-0000");
  // A code of six digits has lost its leading zero. It is filled up to seven before the hyphen
  // goes in, so 600000 and 0600000 show alike.
  EXPECT_EQ(FormatPostalCodeForList("600000"), "060-0000");
}

}  // namespace
