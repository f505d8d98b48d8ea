// A manual file of any bytes, as the help viewer reads it: its title, the
// headings of its contents blocks and the sections of its body, then the
// contents tree and the next and previous heading from every item.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "IndexTree.h"
#include "OrloHelpApp.h"
#include "OrloHelpDoc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Short lines cost a string each in the line, heading and tree lists.
  fuzz::AllocationWatch watch(size, 256);
  const std::string path = fuzz::WorkFolder() + "/Fuzz_Manual.txt";
  fuzz::WriteFileOrDie(path, std::string_view(reinterpret_cast<const char*>(data), size));
  COrloHelpApp::ReadTitle(path);
  std::vector<std::string> headings;
  std::vector<std::string> sections;
  if (COrloHelpDoc::ReadIndex(path, headings) != 0 || COrloHelpDoc::ReadSections(path, headings, sections) != 0)
    fuzz::Fail("a readable manual was refused");
  if (sections.empty()) fuzz::Fail("no whole text");
  if (sections.size() > 1 && headings.size() < 2) fuzz::Fail("a section without a heading");
  // Every section starts with its heading's line; only a first heading that
  // the body never holds leaves the body after the block as one section.
  for (std::size_t k = sections.size() == 2 ? 2 : 1; k < sections.size(); ++k) {
    bool starts = false;
    for (std::size_t h = 1; h < headings.size() && !starts; ++h)
      starts = sections[k].compare(0, headings[h].size() + 2, headings[h] + "\r\n") == 0;
    if (!starts) fuzz::Fail("section " + std::to_string(k) + " starts with no heading");
  }

  CIndexTree tree;
  tree.Build(headings);
  if (tree.Count() != static_cast<int>(headings.size())) fuzz::Fail("a heading is missing from the tree");
  for (int i = 0; i < tree.Count(); ++i) {
    const int parent = tree.Items()[i].parent;
    if (parent != CIndexTree::kNone && (parent < 0 || parent >= i)) fuzz::Fail("an item hangs under a later one");
    const int next = tree.NextItem(i);
    const int previous = tree.PrevItem(i);
    if (next != CIndexTree::kNone && (next <= i || next >= tree.Count())) fuzz::Fail("next goes backwards");
    if (previous < 0 || previous > i) fuzz::Fail("previous goes forwards or nowhere");
  }
  return 0;
}
