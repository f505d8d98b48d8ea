// The template editor's rules without a window: names, the change map that
// tells the server which stored items changed, and saving.
#include "MainTemplEditModel.h"
#include "TemplItemRules.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplItemRules, NamesTheUserTypes) {
  // ItemNameRefusal answers with the message to show, and an empty string means that the name is
  // accepted.
  struct Case {
    const char* name;
    const char* refusal;
  };
  const char* forbidden = "名前に許されない文字が含まれています。";
  const char* digit = "先頭を数字にすることはできません。";
  // Width matters for some rules and not for others. A leading digit, an exclamation mark and a
  // space are refused in half and full width, but a leading underscore just in half width. A digit
  // after the first character is fine, as in ｱ1.
  const Case cases[] = {
      {"問診", ""},
      {"", "名前が入力されていません。"},
      {"_下線", "先頭をアンダーバーにすることはできません。"},
      {"＿下線", ""},
      {"1回目", digit},
      {"１回目", digit},
      {"ｱ1", ""},
      {"注意!", forbidden},
      {"注意！", forbidden},
      {"｢半角｣", ""},
      {"ソース表", ""},  // trail bytes 0x5C are no backslash
      {"O'Brien", forbidden},
      {"\"引用\"", forbidden},
      {"血圧 上", forbidden},
      {"血圧　上", forbidden},
      {"体重/kg", forbidden},
      {"名前@個人", forbidden},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemNameRefusal(c.name), c.refusal) << c.name;
}

TEST(TemplItemRules, ItemNamesFitTwentyFullWidthCharacters) {
  // Twenty full-width characters count as 40 bytes, the longest name accepted. One more half-width
  // letter makes 41 and is refused.
  const std::string forty = "二十文字の全角文字でちょうど四十バイトだ";
  struct Case {
    std::string text;
    const char* refusal;
    const char* joined;  // the name text after OK
  };
  // The text box can hold several names. CR LF, a lone LF, a lone CR and a tab all separate them,
  // empty lines are dropped, and the accepted names are joined again with CR LF. The rules apply
  // to each name, so "1回目" on the second line refuses the whole text.
  const Case cases[] = {
      {forty, "", "二十文字の全角文字でちょうど四十バイトだ"},
      {forty + "a", "項目名は全角20文字以内にしてください。", nullptr},
      {"脈拍\r\n\r\n体温", "", "脈拍\r\n体温"},
      {"脈拍\n体温\t血圧\r", "", "脈拍\r\n体温\r\n血圧"},
      {"脈拍\r\n1回目", "先頭を数字にすることはできません。", nullptr},
      {"\r\n", "名前が入力されていません。", nullptr},
  };
  for (const Case& c : cases) {
    // AcceptItemAttributes changes its arguments in place, so each case works on copies. On a
    // refusal the text must come back as it was typed, which the cases mark with a null joined
    // text.
    std::string text = c.text;
    std::string unit = "回";
    EXPECT_EQ(AcceptItemAttributes(text, true, unit), c.refusal) << c.text;
    EXPECT_EQ(text, c.joined ? std::string(c.joined) : c.text) << c.text;
  }
  std::string text = "体温";
  std::string unit = "度";
  EXPECT_EQ(AcceptItemAttributes(text, false, unit), "");
  EXPECT_EQ(unit, "") << "a text item keeps no unit";
}

TEST(TemplItemRules, InputLimits) {
  struct Case {
    int lengthClass;
    bool multiLine;
    int limit;
  } cases[] = {{3, true, 2000}, {3, false, 100}, {8, false, 40}, {5, false, 200}, {6, false, 256}, {42, false, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(MaxLengthOfItemType(c.lengthClass, c.multiLine), c.limit) << c.lengthClass << " " << c.multiLine;
}

// A stored return-visit template: the hidden parent ID, then 脈拍 (numeric,
// 回), 所見 (text) and 体温 (numeric, 度).
CTemplate Stored() {
  CTemplate templ;
  templ.id = 7;
  templ.kind = 3;
  templ.name = "R\\腰痛";
  DataItem parent("親ID", 3, "", 0);
  parent.SetValue(3, 7);
  templ.items.nameList = {"親ID", "脈拍", "所見", "体温"};
  templ.items["親ID"] = parent;
  templ.items["脈拍"] = DataItem("脈拍", 3, "回", 1);
  templ.items["所見"] = DataItem("所見", 13, "", 2);
  templ.items["体温"] = DataItem("体温", 3, "度", 3);
  return templ;
}

std::string Describe(const ItemUpdateInfoMap& changes) {
  std::string text;
  for (const auto& [key, info] : changes)
    text += std::to_string(key) + ":" + std::to_string(info.updateKind) + ":" + info.oldItem.name + ">" +
            info.newItem.name + " ";
  return text;
}

TEST(MainTemplEditModel, TheChangeMapSaysWhatHappenedToEachStoredItem) {
  // Keys from 0 up are the current line numbers, and a deleted item gets a negative key because it
  // has no line any more. The kinds seen here are 1 for an addition, 2 for a deletion, 16 for a
  // new name and 64 for a new unit. They add up as bits: 脈拍 to 脈拍数 with its type and unit changed
  // as well gives 16 + 32 + 64 = 112.
  struct Case {
    const char* what;
    std::function<void(CMainTemplEditModel&)> edit;
    const char* changes;
  };
  const Case cases[] = {
      {"add then delete leaves nothing",
       [](CMainTemplEditModel& m) {
         m.AddItems({"血圧"}, true, "mmHg");
         m.DeleteItem(3);
       },
       ""},
      {"unit only", [](CMainTemplEditModel& m) { m.ChangeItem(2, "体温", true, "℃"); }, "2:64:体温>体温 "},
      {"second change keeps the stored name",
       [](CMainTemplEditModel& m) {
         m.ChangeItem(0, "脈", true, "回");
         m.ChangeItem(0, "脈拍数", false, "");
       },
       "0:112:脈拍>脈拍数 "},
      {"changed back leaves nothing",
       [](CMainTemplEditModel& m) {
         m.ChangeItem(1, "所感", false, "");
         m.ChangeItem(1, "所見", false, "");
       },
       ""},
      {"a changed item deleted is deleted by its stored name",
       [](CMainTemplEditModel& m) {
         // The server still knows the item as 脈拍, so the deletion must carry that name and not 脈,
         // which was never stored.
         m.ChangeItem(0, "脈", true, "回");
         m.DeleteItem(0);
       },
       "-1:2:脈拍> "},
      {"an added item changed stays an addition",
       [](CMainTemplEditModel& m) {
         m.AddItems({"血圧"}, true, "mmHg");
         m.ChangeItem(3, "最高血圧", true, "mmHg");
       },
       "3:1:>最高血圧 "},
      {"a deletion above does not let an addition overwrite a change",
       [](CMainTemplEditModel& m) {
         m.ChangeItem(2, "体温", true, "℃");
         m.DeleteItem(0);
         m.AddItems({"血圧"}, true, "mmHg");
       },
       "-1:2:脈拍> 1:64:体温>体温 2:1:>血圧 "},
      {"a change follows its line when another line moves over it",
       [](CMainTemplEditModel& m) {
         m.ChangeItem(0, "脈", true, "回");
         m.MoveItem(1, 0);
         m.ChangeItem(0, "所感", false, "");
       },
       "0:16:所見>所感 1:16:脈拍>脈 "},
      {"moving to the top shifts every entry on the way",
       [](CMainTemplEditModel& m) {
         m.ChangeItem(0, "脈", true, "回");
         m.ChangeItem(1, "所感", false, "");
         m.MoveItem(2, 0);
       },
       "1:16:脈拍>脈 2:16:所見>所感 "},
  };
  for (const Case& c : cases) {
    CMainTemplEditModel model(3, Stored());
    c.edit(model);
    EXPECT_EQ(Describe(model.Changes()), c.changes) << c.what;
  }
  CMainTemplEditModel model(3, Stored());
  model.ChangeItem(2, "体温", true, "℃");
  const CItemUpdateInfo& unit = model.Changes().at(2);
  EXPECT_EQ(unit.oldItem.unit, "度");
  EXPECT_EQ(unit.newItem.unit, "℃");
  EXPECT_EQ(unit.newItem.order, 3);
}

TEST(MainTemplEditModel, ListsAddsAndMoves) {
  CMainTemplEditModel model(3, Stored());
  ASSERT_EQ(model.Lines().size(), 3u) << "the parent ID is not listed";
  EXPECT_EQ(model.Lines()[0].Text(), "脈拍\t数値\t回");
  EXPECT_EQ(model.Lines()[1].Text(), "所見\t\t");
  // AddItems returns the name that is already listed. 血圧 comes before it and would be fine by
  // itself, but the call adds all the names or none.
  EXPECT_EQ(model.AddItems({"血圧", "体温", "呼吸"}, true, ""), "体温");
  EXPECT_EQ(model.Lines().size(), 3u) << "none of the three is added";
  EXPECT_EQ(model.ChangeItem(0, "所見", false, ""), "所見");
  EXPECT_EQ(model.Lines()[0].name, "脈拍");
  EXPECT_TRUE(model.Changes().empty());

  struct Move {
    int selected;
    bool up;
    bool down;
  } moves[] = {{0, false, true}, {1, true, true}, {2, true, false}, {-1, false, false}};
  for (const Move& m : moves) {
    EXPECT_EQ(model.CanMoveUp(m.selected), m.up) << m.selected;
    EXPECT_EQ(model.CanMoveDown(m.selected), m.down) << m.selected;
  }
  EXPECT_EQ(model.DeleteItem(2), 1) << "the line before the removed last one";
  EXPECT_EQ(model.DeleteItem(0), 0);
  EXPECT_FALSE(model.CanMoveUp(0));
  EXPECT_FALSE(model.CanMoveDown(0)) << "one line cannot move";
}

TEST(MainTemplEditModel, SavingAndCancelling) {
  std::string refusal;
  CMainTemplEditModel unchanged(3, Stored());
  EXPECT_EQ(unchanged.Save("腰痛", nullptr, refusal), CMainTemplEditModel::Ending::kCancel) << "nothing to send";
  EXPECT_EQ(unchanged.Working().items.Find("親ID")->order, 0);
  EXPECT_EQ(unchanged.Working().items.nameList.front(), "親ID");

  CMainTemplEditModel moved(3, Stored());
  moved.MoveItem(2, 0);
  EXPECT_EQ(moved.Cancel("腰痛", refusal), CMainTemplEditModel::Ending::kAsk);
  EXPECT_EQ(moved.Save("腰痛", nullptr, refusal), CMainTemplEditModel::Ending::kOk);
  EXPECT_EQ(moved.Working().items.Find("体温")->order, 1);

  auto listed = [](const std::string& name) { return name == "肩こり"; };
  CMainTemplEditModel fresh(2);
  fresh.AddItems({"既往歴"}, false, "");
  // The refused and cancelled attempts all run on the same model, which must still keep its line
  // 既往歴 for the last Save. An empty name ends as a cancel and not as a refusal.
  EXPECT_EQ(fresh.Save("肩こり", listed, refusal), CMainTemplEditModel::Ending::kStay);
  EXPECT_EQ(refusal, "この名称は既に使われています。");
  EXPECT_EQ(fresh.Save("肩 こり", listed, refusal), CMainTemplEditModel::Ending::kStay);
  EXPECT_EQ(fresh.Save("", listed, refusal), CMainTemplEditModel::Ending::kCancel);
  ASSERT_EQ(fresh.Save("頭痛", listed, refusal), CMainTemplEditModel::Ending::kOk);
  const CTemplate& made = fresh.Working();
  // Save puts the prefix of the kind before the typed name and adds the hidden parent ID in front
  // of the items. Both the template ID and the parent ID stay at -1, as the template has not been
  // stored yet.
  EXPECT_EQ(made.name, "I\\頭痛");
  EXPECT_EQ(made.id, -1);
  EXPECT_EQ(made.items.nameList, (std::vector<std::string>{"親ID", "既往歴"}));
  EXPECT_EQ(made.items.Find("親ID")->GetInt(), -1);
  EXPECT_EQ(made.items.Find("既往歴")->kind, 13);
  EXPECT_EQ(CMainTemplEditModel(2).Cancel("頭痛", refusal), CMainTemplEditModel::Ending::kCancel) << "no lines";
}

}  // namespace
