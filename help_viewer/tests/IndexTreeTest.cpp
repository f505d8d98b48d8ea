// The contents tree without a widget: heading levels, where each heading
// hangs, and the next and previous heading commands.
#include "IndexTree.h"

#include <gtest/gtest.h>

namespace {

// A level is the count of full-width numbers joined by full-width hyphens at the start of the
// heading: "１－２－３：詳細" gives 3, and "１２－３４：" gives 2 because each number may have several digits.
// "１－２" shows that the colon isn't needed, and "１：Ａ－Ｂ" that a hyphen after it doesn't count.
// Half-width numbers, a leading letter and plain words give 0.
TEST(IndexTree, LevelsFromTheHeadingNumbers) {
  const struct {
    const char* heading;
    int level;
  } cases[] = {
      {"１：概要", 1},           {"１－２：操作", 2},     {"１－２－３：詳細", 3}, {"１２－３４：桁の多い番号", 2},
      {"０：はじめに", 1},       {"１－２", 2},           {"１：Ａ－Ｂ", 1},       {"概要", 0},
      {"1-2:half-width", 0},     {"", 0},                 {"Ｘ１－２：", 0},       {"９－９－９－９：深い", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(CIndexTree::GetLevel(c.heading), c.level) << c.heading;
}

// The tree as text: each item with its children in brackets.
std::string Shape(const CIndexTree& tree, const std::vector<int>& items) {
  // Goes depth first in the order of the index lists, so the string fixes both nesting and sibling
  // order; a childless item gets no brackets.
  std::string text;
  for (int item : items) {
    if (!text.empty()) text += ",";
    text += tree.Items()[item].text;
    if (!tree.Items()[item].children.empty()) text += "(" + Shape(tree, tree.Items()[item].children) + ")";
  }
  return text;
}

// An unnumbered heading hangs under the title only while no numbered one has come before it; after
// "２：B" it becomes a second root.
TEST(IndexTree, HeadingsHangUnderTheirNumbers) {
  const struct {
    const char* name;
    std::vector<std::string> headings;
    const char* shape;
  } cases[] = {
      {"two levels", {"T", "１：A", "１－１：B", "１－２：C", "２：D"}, "T(１：A(１－１：B,１－２：C),２：D)"},
      {"three levels", {"T", "１：A", "１－１：B", "１－１－１：C", "２：D"}, "T(１：A(１－１：B(１－１－１：C)),２：D)"},
      {"an unnumbered heading after numbered ones goes beside the title",
       {"T", "１：A", "２：B", "付録"}, "T(１：A,２：B),付録"},
      {"an unnumbered heading right after the title hangs under it", {"T", "付録", "索引"}, "T(付録,索引)"},
      {"the title alone", {"T"}, "T"},
      {"no headings at all", {}, ""},
  };
  for (const auto& c : cases) {
    CIndexTree tree;
    tree.Build(c.headings);
    EXPECT_EQ(Shape(tree, tree.Roots()), c.shape) << c.name;
    // The count is asserted first, since the loop below uses the same index in both lists. Item i
    // has to stay heading i.
    ASSERT_EQ(tree.Count(), static_cast<int>(c.headings.size())) << c.name;
    for (int i = 0; i < tree.Count(); ++i) EXPECT_EQ(tree.Items()[i].text, c.headings[i]) << c.name;
  }
}

// Next tries the first child, then the next sibling, then the parent's next sibling, and climbs no
// further: from the deepest C it gives kNone although D follows. Previous takes the last child of
// the sibling before, without going deeper, or else the parent.
TEST(IndexTree, NextAndPreviousHeading) {
  constexpr int kNone = CIndexTree::kNone;
  const std::vector<std::string> twoLevels = {"T", "１：A", "１－１：B", "１－２：C", "２：D"};
  const std::vector<std::string> threeLevels = {"T", "１：A", "１－１：B", "１－１－１：C", "２：D"};
  const struct {
    const char* name;
    // A reference, so the two heading lists have to be declared before the table and outlive it.
    const std::vector<std::string>& headings;
    int from;
    int next;
    int previous;
  } cases[] = {
      {"title: next is its first child, previous itself", twoLevels, 0, 1, 0},
      {"A: next its child B, previous the title", twoLevels, 1, 2, 0},
      {"B: next its sibling C, previous its parent A", twoLevels, 2, 3, 1},
      {"C: next its parent's sibling D, previous B", twoLevels, 3, 4, 2},
      {"D: nothing next, previous A's last child C", twoLevels, 4, kNone, 3},
      {"deepest C: its parent B has no next sibling", threeLevels, 3, kNone, 2},
      {"D: previous is A's last child B, not deeper", threeLevels, 4, kNone, 2},
      {"an item that is not there", twoLevels, 9, kNone, kNone},
  };
  for (const auto& c : cases) {
    CIndexTree tree;
    tree.Build(c.headings);
    EXPECT_EQ(tree.NextItem(c.from), c.next) << c.name;
    EXPECT_EQ(tree.PrevItem(c.from), c.previous) << c.name;
  }
}

}  // namespace
