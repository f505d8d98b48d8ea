/*
 * Tests the template record, the map of item changes, and the rules for item names and paths. A
 * template is built from a row of items and has to come back from its image equal, down to the
 * order of its names. A qualified name puts a table letter and a backslash before the name, while
 * a path joins kind, template and item with slashes and can be split again. The path and name
 * rules work on plain texts, so most of their cases are tables of input and expected answer.
 */
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "ItemNameRule.h"
#include "ItemPath.h"
#include "ItemUpdateInfo.h"
#include "Template.h"

TEST(Template, FromRowAndRoundTrip) {
  DataItemMap row;
  row["ID"] = DataItem("ID", kKindLong);
  row["ID"].SetValue(kKindLong, 8);
  row["名称"] = DataItem("名称", kKindText);
  row["名称"].SetValueFromText(kKindText, "I\\問診");
  row["種類"] = DataItem("種類", kKindLong);
  row["種類"].SetValue(kKindLong, 2);
  row.nameList = {"ID", "名称", "種類"};
  // The constructor takes id, kind and name from the row's ID, 種類 and 名称 items and keeps the row's
  // items as well.
  CTemplate t(row);
  EXPECT_EQ(t.id, 8);
  EXPECT_EQ(t.kind, 2);
  EXPECT_EQ(t.name, "I\\問診");
  EXPECT_EQ(t.GetDisplayName(), "問診");
  EXPECT_NE(t.items.Find("名称"), nullptr);
  CTemplate back = RoundTrip(t);
  EXPECT_TRUE(back == t);

  // Same items, another order of names: the order counts in the comparison.
  CTemplate reordered = t;
  reordered.items.nameList = {"種類", "名称", "ID"};
  EXPECT_TRUE(reordered != t);
  ExpectEveryPrefixFails(Serialize(t), [] { return std::make_unique<CTemplate>(); }, "template");
}

TEST(Template, ItemChangeMap) {
  // An empty map is just its four-byte count.
  EXPECT_EQ(SerializeUpdInfoMap({}), Bytes({0, 0, 0, 0}));
  ItemUpdateInfoMap changes;
  changes[2] = CItemUpdateInfo(CItemUpdateInfo::kNameChanged | CItemUpdateInfo::kUnitChanged,
                               DataItem("体重", kKindLong, "kg", 2), DataItem("体重表", kKindLong, "g", 2));
  changes[-1] = CItemUpdateInfo(CItemUpdateInfo::kDeleted, DataItem("ソース", kKindText), DataItem());
  const std::string bytes = SerializeUpdInfoMap(changes);
  // Offset 4 holds the first key, right after the count. Key -1 was added second but comes first,
  // so keys are ordered as signed numbers.
  EXPECT_EQ(BytesToInt(bytes, 4), -1) << "ascending key order";

  ItemUpdateInfoMap back;
  // Entries held before loading: 7 is not in the image and stays, 2 is overwritten, and -1 is
  // added, which makes three.
  back[7] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("x", kKindText));
  back[2] = CItemUpdateInfo();
  DeserializeUpdInfoMap(bytes, back);
  EXPECT_EQ(back.size(), 3u);
  EXPECT_TRUE(back[2] == changes[2]);
  EXPECT_TRUE(back[-1] == changes[-1]);
  EXPECT_EQ(back[7].updateKind, CItemUpdateInfo::kAdded);

  // The length stops one short of the full size, so even the longest image tried lacks its last
  // byte.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ItemUpdateInfoMap part;
    EXPECT_THROW(DeserializeUpdInfoMap(bytes.substr(0, n), part), ArchiveError) << n;
  }
}

TEST(ItemPath, QualifiedNames) {
  EXPECT_EQ(MakeQualifiedItemName(2, "主訴"), "I\\主訴");
  // Kind 4 gives no letter, and the backslash is written all the same.
  EXPECT_EQ(MakeQualifiedItemName(4, "主訴"), "\\主訴");
  EXPECT_EQ(GetItemName("名前"), "名前");
  EXPECT_EQ(GetTableLetter("名前"), "");
  EXPECT_EQ(GetQualifiedTableKindName("名前"), "");
  // ソ and 表 end in the byte 0x5C in code page 932; they are no backslash.
  EXPECT_EQ(GetTableLetter("ソ表\\ソース"), "ソ表");
  EXPECT_EQ(GetItemName("R\\表ソ"), "表ソ");
  // The letter becomes the name of its table kind, here P to 個人情報, and the backslash becomes a
  // slash. With no template the item stands alone.
  EXPECT_EQ(JoinItemPath("P\\基本", "体重"), "個人情報/基本/体重");
  EXPECT_EQ(JoinItemPath("", "体重"), "体重");
  EXPECT_EQ(JoinItemPath("R\\表示", "ソース"), "再診/表示/ソース");
}

TEST(ItemPath, Split) {
  struct Case {
    const char* path;
    int parts;
    const char* kind;
    const char* templ;
    const char* item;
  };
  // A letter before a backslash fills the kind without counting as a part: R\経過/部位 has two parts,
  // split at the slash, and R gives 再診.
  const Case cases[] = {
      {"初診/問診/痛み", 3, "初診", "問診", "痛み"},
      {"R\\経過/部位", 2, "再診", "経過", "部位"},
      {"表示/ソース", 2, "", "表示", "ソース"},
      {"P\\表ソ/ソ表", 2, "個人情報", "表ソ", "ソ表"},
      {"部位", 1, "", "", "部位"},
      {"a/b/c/d", 4, "old", "old", "old"},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show what the call writes. A single part empties kind and template,
    // while four parts leave the three texts untouched, so a caller has to look at the returned
    // count.
    std::string kind = "old", templ = "old", item = "old";
    EXPECT_EQ(SplitItemPath(c.path, kind, templ, item), c.parts) << c.path;
    EXPECT_EQ(kind, c.kind) << c.path;
    EXPECT_EQ(templ, c.templ) << c.path;
    EXPECT_EQ(item, c.item) << c.path;
  }
}

TEST(ItemNameRule, NamesOfItemsAndTemplates) {
  struct Case {
    const char* name;
    // What CheckItemName reports. A result of kNone does not promise that the name can be stored:
    // the name with a line break gets kNone and is refused by both other checks.
    ItemNameProblem problem;
    bool item;      // an item may be stored under it
    bool templ;     // a template or print template may be
  };
  // Templates are stricter about characters: a space, slash or @ passes for an item but not for a
  // template. Length goes the other way: 20 full-width characters are 40 bytes and fit an item, 21
  // are 42 and do not, while a template takes both.
  const Case cases[] = {
      {"問診", ItemNameProblem::kNone, true, true},
      {"血圧 (上)", ItemNameProblem::kNone, true, false},
      {"体重/kg", ItemNameProblem::kNone, true, false},
      {"メモ-1", ItemNameProblem::kNone, true, true},
      {"ｱ1", ItemNameProblem::kNone, true, true},
      {"＿下線", ItemNameProblem::kNone, true, true},
      {"「」ではなく｢｣", ItemNameProblem::kForbiddenCharacter, false, false},
      {"｢半角｣", ItemNameProblem::kNone, true, true},
      {"ソ表", ItemNameProblem::kNone, true, true},
      {"", ItemNameProblem::kEmpty, false, false},
      {"a!", ItemNameProblem::kForbiddenCharacter, false, false},
      {"a！", ItemNameProblem::kForbiddenCharacter, false, false},
      {"O'Brien", ItemNameProblem::kForbiddenCharacter, false, false},
      {"\\x", ItemNameProblem::kForbiddenCharacter, false, false},
      {"x\"y", ItemNameProblem::kForbiddenCharacter, false, false},
      {"_x", ItemNameProblem::kLeadingUnderscore, false, false},
      {"1回目", ItemNameProblem::kLeadingDigit, false, false},
      {"１回目", ItemNameProblem::kLeadingDigit, false, false},
      {"../../x", ItemNameProblem::kNone, true, false},
      {"/tmp/x", ItemNameProblem::kNone, true, false},
      {"問診　初回", ItemNameProblem::kNone, true, false},
      {"名前@Personal", ItemNameProblem::kNone, true, false},
      {"改\n行", ItemNameProblem::kNone, false, false},
      {"二十文字の全角文字でちょうど四十バイトだ", ItemNameProblem::kNone, true, true},
      {"二十一文字の全角文字で四十二バイトになるよ", ItemNameProblem::kNone, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckItemName(c.name), c.problem) << c.name;
    EXPECT_EQ(IsStorableItemName(c.name), c.item) << c.name;
    EXPECT_EQ(IsStorableTemplateName(c.name), c.templ) << c.name;
  }
  // The boundary itself: the longest template name passes and one character more fails.
  EXPECT_TRUE(IsStorableTemplateName(std::string(kMaxTemplateNameChars, 'a')));
  EXPECT_FALSE(IsStorableTemplateName(std::string(kMaxTemplateNameChars + 1, 'a')));
}
