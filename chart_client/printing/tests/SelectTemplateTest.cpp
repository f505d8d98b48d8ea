// The print template choice without a window: which templates are listed
// for a kind, and what the choice returns.
#include "PrintRecordItems.h"
#include "SelectTemplateModel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

DataItemMap Template(int id, const std::string& name) {
  DataItemMap record;
  SetLongItem(record, "ID", id);
  SetTextItem(record, "名称", name);
  return record;
}

// Stands in for the server's template lists and notes the kinds asked for, in order. The fetcher
// keeps a pointer to this object, so the object must outlive it.
struct Server {
  std::map<int, std::vector<DataItemMap>> byKind;
  int failingKind = 0;
  std::vector<int> asked;
  CSelectTemplateModel::ListFetcher Fetcher() {
    return [this](int kind, std::vector<DataItemMap>& list) {
      asked.push_back(kind);
      // The kind is noted before this test, so a failed request is still seen in asked. With
      // failingKind at 0, none of the kinds used here fails.
      if (kind == failingKind) return 3;
      list = byKind[kind];
      return 0;
    };
  }
};

// Kind 4 holds no templates itself: the model asks for 5 and then 6 and joins the two lists. After
// a choice, kind is that of the chosen line and no longer 4.
TEST(SelectTemplateModel, PostcardsListHorizontalThenVerticalAndTheChoiceCarriesItsKind) {
  Server server;
  server.byKind[5] = {Template(1, "はがき表面（横書き）")};
  server.byKind[6] = {Template(2, "はがき表面（縦書き）"), Template(9, "年賀状")};
  CSelectTemplateModel model(4);
  EXPECT_EQ(model.Title(), "はがき表面雛型の選択");
  ASSERT_TRUE(model.Load(server.Fetcher()));
  EXPECT_EQ(server.asked, (std::vector<int>{5, 6}));
  ASSERT_EQ(model.lines.size(), 3u);
  struct Case {
    int line;
    int id;
    int kind;
    const char* name;
  } cases[] = {{0, 1, 5, "はがき表面（横書き）"}, {2, 9, 6, "年賀状"}, {1, 2, 6, "はがき表面（縦書き）"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(model.Choose(c.line)) << c.line;
    EXPECT_EQ(model.chosenId, c.id) << c.line;
    EXPECT_EQ(model.kind, c.kind) << c.line;
    EXPECT_EQ(model.chosenName, c.name) << c.line;
  }
}

TEST(SelectTemplateModel, OtherKindsListTheirOwnTemplatesAndAFailureListsNothing) {
  Server server;
  server.byKind[8] = {Template(4, "診察券表面")};
  server.byKind[5] = {Template(1, "横")};
  CSelectTemplateModel card(8);
  EXPECT_EQ(card.Heading(), "診察券表面雛型");
  ASSERT_TRUE(card.Load(server.Fetcher()));
  ASSERT_EQ(card.lines.size(), 1u);
  EXPECT_EQ(card.lines[0].kind, 8);

  // Kind 5 still answers with a template before kind 6 fails, so the model has to discard what it
  // already fetched. Its own kind must stay 4.
  server.failingKind = 6;
  CSelectTemplateModel postcard(4);
  EXPECT_FALSE(postcard.Load(server.Fetcher()));
  EXPECT_TRUE(postcard.lines.empty()) << "no half list";
  EXPECT_FALSE(postcard.Choose(0)) << "nothing to choose";
  EXPECT_EQ(postcard.kind, 4);
}

// Stored names carry a letter and a backslash in front, which the display name drops: "P\往診" is
// shown as "往診".
TEST(SelectTemplateModel, PatientAndChartKindsListTheirTemplatesByDisplayName) {
  struct Case {
    int kind;
    const char* heading;
    const char* stored;
  } cases[] = {{1, "個人情報雛型", "P\\往診"}, {2, "初診カルテ雛型", "I\\鍼灸"}, {3, "再診カルテ", "R\\経過"}};
  for (const Case& c : cases) {
    CSelectTemplateModel model(c.kind);
    EXPECT_EQ(model.Title(), std::string(c.heading) + "の選択") << c.kind;
    std::vector<int> asked;
    ASSERT_TRUE(model.LoadChart([&](int kind, std::vector<CTemplate>& list) {
      asked.push_back(kind);
      CTemplate first;
      first.id = 1;
      // Set from the kind asked for, because the choice is later expected to carry it.
      first.kind = kind;
      first.name = "X\\標準";
      CTemplate second = first;
      second.id = 7;
      second.name = c.stored;
      list = {first, second};
      return 0;
    })) << c.kind;
    EXPECT_EQ(asked, std::vector<int>{c.kind});
    // Takes the second line, whose id is 7, so a model that always returned the first template
    // would fail.
    ASSERT_TRUE(model.Choose(1)) << c.kind;
    EXPECT_EQ(model.chosenId, 7) << c.kind;
    EXPECT_EQ(model.kind, c.kind) << c.kind;
    // substr counts bytes; the two it drops are both ASCII, so the Japanese text after them stays
    // whole.
    EXPECT_EQ(model.chosenName, std::string(c.stored).substr(2)) << c.kind;
  }
  CSelectTemplateModel failing(1);
  EXPECT_FALSE(failing.LoadChart([](int, std::vector<CTemplate>&) { return 3; }));
  EXPECT_FALSE(failing.Choose(0)) << "a failed fetch leaves nothing to choose";
}

}  // namespace
