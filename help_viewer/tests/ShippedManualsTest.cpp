// Every manual the suite ships opens with its whole contents tree: each
// heading numbered, under the heading one level up, and with its section.
#include "IndexTree.h"
#include "OrloHelpApp.h"
#include "OrloHelpDoc.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// With the error code, a data folder that can't be opened gives an empty list and no exception;
// the caller's first assertion then reports it with the folder's name.
std::vector<std::string> ShippedManuals() {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(testsupport::binDir() + "/data", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_Manual.txt")) paths.push_back(entry.path().string());
  }
  return paths;
}

TEST(ShippedManuals, EachOpensWithItsWholeContentsTree) {
  const std::vector<std::string> manuals = ShippedManuals();
  ASSERT_FALSE(manuals.empty()) << "no manual in " << testsupport::binDir() << "/data";
  // These four are named because the loop below checks only the manuals it finds, and would pass
  // without noticing one that is gone.
  for (const char* name : {"DovraServer4_Manual.txt", "PlanServer4_Manual.txt", "Dovra4_Manual.txt", "Ruriveda4_Manual.txt"}) {
    const std::string suffix = std::string("/") + name;
    EXPECT_TRUE(std::any_of(manuals.begin(), manuals.end(), [&](const std::string& p) { return p.ends_with(suffix); }))
        << name << " is not shipped";
  }
  for (const std::string& path : manuals) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(COrloHelpApp::ReadTitle(path).empty());
    std::vector<std::string> headings;
    std::vector<std::string> sections;
    ASSERT_EQ(COrloHelpDoc::ReadIndex(path, headings), 0);
    ASSERT_EQ(COrloHelpDoc::ReadSections(path, headings, sections), 0);
    ASSERT_GT(headings.size(), 1u) << "no contents block";
    // Entry 0 of sections is the whole text and takes the title's place, so the sizes agree when
    // each other heading is met once in the body. A missing heading makes sections shorter, a
    // repeated one longer.
    ASSERT_EQ(sections.size(), headings.size()) << "a heading has no section, or one is met twice";
    for (std::size_t k = 1; k < headings.size(); ++k) {
      // rfind from position 0 can match only at the start, so this is a prefix test. It also fixes
      // the order: section k has to belong to heading k.
      EXPECT_EQ(sections[k].rfind(headings[k] + "\r\n", 0), 0u) << headings[k] << " starts no section";
      // The 2 is the CR LF after the heading line; a section of just that length has a heading and
      // no text.
      EXPECT_GT(sections[k].size(), headings[k].size() + 2) << headings[k] << " has no text";
    }
    CIndexTree tree;
    tree.Build(headings);
    EXPECT_EQ(tree.Roots(), std::vector<int>{0}) << "every heading hangs under the title";
    for (int i = 1; i < tree.Count(); ++i) {
      const int level = CIndexTree::GetLevel(headings[i]);
      EXPECT_GE(level, 1) << headings[i] << " is not numbered";
      // A skipped level fails here: a level 3 heading directly under a level 1 heading has a
      // parent of level 1 where 2 is needed. Level 1 headings need a parent of level 0, the title.
      EXPECT_EQ(CIndexTree::GetLevel(headings[tree.Items()[i].parent]), level - 1)
          << headings[i] << " hangs under " << headings[tree.Items()[i].parent];
    }
  }
}

}  // namespace
