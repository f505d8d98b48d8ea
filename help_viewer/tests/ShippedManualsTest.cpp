// Every manual the suite ships opens with its whole contents tree: each
// heading numbered, under the heading one level up, and with its section.
#include "IndexTree.h"
#include "OrloHelpApp.h"
#include "OrloHelpDoc.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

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
  bool server = false;
  for (const std::string& path : manuals) {
    SCOPED_TRACE(path);
    server = server || path.ends_with("/DovraServer4_Manual.txt");
    EXPECT_FALSE(COrloHelpApp::ReadTitle(path).empty());
    std::vector<std::string> headings;
    std::vector<std::string> sections;
    ASSERT_EQ(COrloHelpDoc::ReadIndex(path, headings), 0);
    ASSERT_EQ(COrloHelpDoc::ReadSections(path, headings, sections), 0);
    ASSERT_GT(headings.size(), 1u) << "no contents block";
    ASSERT_EQ(sections.size(), headings.size()) << "a heading has no section, or one is met twice";
    for (std::size_t k = 1; k < headings.size(); ++k) {
      EXPECT_EQ(sections[k].rfind(headings[k] + "\r\n", 0), 0u) << headings[k] << " starts no section";
      EXPECT_GT(sections[k].size(), headings[k].size() + 2) << headings[k] << " has no text";
    }
    CIndexTree tree;
    tree.Build(headings);
    EXPECT_EQ(tree.Roots(), std::vector<int>{0}) << "every heading hangs under the title";
    for (int i = 1; i < tree.Count(); ++i) {
      const int level = CIndexTree::GetLevel(headings[i]);
      EXPECT_GE(level, 1) << headings[i] << " is not numbered";
      EXPECT_EQ(CIndexTree::GetLevel(headings[tree.Items()[i].parent]), level - 1)
          << headings[i] << " hangs under " << headings[tree.Items()[i].parent];
    }
  }
  EXPECT_TRUE(server) << "the chart server's manual is not shipped";
}

}  // namespace
