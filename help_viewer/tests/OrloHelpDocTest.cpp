// The manual document: the headings of the contents block and the sections
// of the body, from the file's lines.
#include "OrloHelpDoc.h"

#include "AppContext.h"
#include "ManualFixture.h"
#include "MessageBoxService.h"

#include <gtest/gtest.h>

namespace {

using helptest::Encoding;
using helptest::Joined;
using helptest::Lines;
using helptest::WriteManual;

// One manual file and what reading it has to give. The last two members have defaults, so a case
// names them only when it departs from UTF-8 with CR LF.
struct DocCase {
  const char* name;
  Lines file;
  Lines headings;
  // Element 0 the whole text, then one entry per section, as lines.
  std::vector<Lines> sections;
  Encoding encoding = Encoding::Utf8;
  const char* lineEnd = "\r\n";
};

// The empty line between "a" and "b" is there to be dropped: the expected sections hold "a" and
// "b" next to each other. The contents block and its two markers don't appear in the sections
// either.
const Lines kExample = {"Title", "", "目次ここから", "１：概要", "２：操作", "目次ここまで", "intro",
                        "１：概要", "a", "", "b", "２：操作", "c"};

// Each case bends one rule of the format. Body lines are compared with the headings as they stand,
// so an indented "  ２：操作" stays ordinary text although the contents block's own indent is
// stripped. The empty file expects one entry, the empty whole text, and not an empty list.
std::vector<DocCase> DocCases() {
  return {
      {"example of the format", kExample, {"Title", "１：概要", "２：操作"},
       {{"Title", "intro", "１：概要", "a", "b", "２：操作", "c"}, {"１：概要", "a", "b"}, {"２：操作", "c"}}},
      {"code page 932 with LF line ends", kExample, {"Title", "１：概要", "２：操作"},
       {{"Title", "intro", "１：概要", "a", "b", "２：操作", "c"}, {"１：概要", "a", "b"}, {"２：操作", "c"}},
       Encoding::Cp932, "\n"},
      {"indented headings match only unindented body lines",
       {"Title", "目次ここから", "\t１：概要", "  ２：操作", "目次ここまで", "１：概要", "a", "  ２：操作", "c"},
       {"Title", "１：概要", "２：操作"},
       {{"Title", "１：概要", "a", "  ２：操作", "c"}, {"１：概要", "a", "  ２：操作", "c"}}},
      {"a heading missing from the body leaves the rest in the section before",
       {"Title", "目次ここから", "１：概要", "２：操作", "目次ここまで", "１：概要", "a", "c"},
       {"Title", "１：概要", "２：操作"},
       {{"Title", "１：概要", "a", "c"}, {"１：概要", "a", "c"}}},
      {"the last heading met again starts another section",
       {"Title", "目次ここから", "１：概要", "２：操作", "目次ここまで", "１：概要", "a", "２：操作", "c", "２：操作", "d"},
       {"Title", "１：概要", "２：操作"},
       {{"Title", "１：概要", "a", "２：操作", "c", "２：操作", "d"}, {"１：概要", "a"}, {"２：操作", "c"}, {"２：操作", "d"}}},
      {"markers stand anywhere in their lines; the title is taken as read",
       {"", "  Title  ", "＜目次ここから＞", "１：概要", "--目次ここまで--", "１：概要", "a"},
       {"  Title  ", "１：概要"},
       {{"  Title  ", "１：概要", "a"}, {"１：概要", "a"}}},
      {"no contents block: the title and the whole text",
       {"Title", "a", "b"}, {"Title"}, {{"Title", "a", "b"}}},
      {"a contents block with no heading still opens, without sections",
       {"Title", "目次ここから", "", "目次ここまで", "a", "b"}, {"Title"}, {{"Title", "a", "b"}}},
      {"a second contents block does not cut the sections",
       {"Title", "目次ここから", "１：Ａ", "２：Ｂ", "目次ここまで", "１：Ａ", "a", "２：Ｂ", "b",
        "目次ここから", "３：Ｃ", "４：Ｄ", "目次ここまで", "３：Ｃ", "c", "４：Ｄ", "d"},
       {"Title", "１：Ａ", "２：Ｂ", "３：Ｃ", "４：Ｄ"},
       {{"Title", "１：Ａ", "a", "２：Ｂ", "b", "３：Ｃ", "c", "４：Ｄ", "d"},
        {"１：Ａ", "a"}, {"２：Ｂ", "b"}, {"３：Ｃ", "c"}, {"４：Ｄ", "d"}}},
      {"an empty file", {}, {}, {{}}},
  };
}

// The headings that ReadIndex found are what ReadSections cuts by, so a wrong heading list shows
// up in both comparisons.
TEST(OrloHelpDoc, HeadingsAndSectionsOfManualFiles) {
  for (const DocCase& c : DocCases()) {
    const std::string path = WriteManual(c.file, c.encoding, c.lineEnd);
    std::vector<std::string> headings;
    std::vector<std::string> sections;
    EXPECT_EQ(COrloHelpDoc::ReadIndex(path, headings), 0) << c.name;
    EXPECT_EQ(COrloHelpDoc::ReadSections(path, headings, sections), 0) << c.name;
    EXPECT_EQ(headings, c.headings) << c.name;
    std::vector<std::string> expected;
    // Joined is called with its default CR LF here, whatever c.lineEnd is: sections come back with
    // CR LF even from the file written with LF.
    for (const Lines& section : c.sections) expected.push_back(Joined(section));
    EXPECT_EQ(sections, expected) << c.name;
  }
}

// Records what the document tells its views.
class RecordingView : public CZvView {
 public:
  // The payload is a variant. One that holds no string list is recorded as "(no list)", so it
  // can't pass for an empty list in the tests below.
  void OnUpdate(CZvView*, int hint, const HintPayload& payload) override {
    const auto* list = std::get_if<std::vector<std::string>>(&payload);
    updates.push_back({hint, list ? *list : std::vector<std::string>{{"(no list)"}}});
  }
  std::vector<std::pair<int, std::vector<std::string>>> updates;
};

// The view is added before the document opens, because the updates are sent during OnOpenDocument.
// Headings have to come first and sections second.
TEST(OrloHelpDoc, OpeningHandsHeadingsThenSectionsToTheViews) {
  const std::string path = WriteManual(kExample);
  COrloHelpDoc doc;
  RecordingView view;
  doc.AddView(&view);
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(doc.GetPathName(), path);
  // Asserted, since the lines below index both updates.
  ASSERT_EQ(view.updates.size(), 2u);
  EXPECT_EQ(view.updates[0].first, COrloHelpDoc::kHintHeadings);
  EXPECT_EQ(view.updates[0].second, (std::vector<std::string>{"Title", "１：概要", "２：操作"}));
  EXPECT_EQ(view.updates[1].first, COrloHelpDoc::kHintSections);
  // The whole text plus one section for each of the two numbered headings; the title has no
  // section of its own.
  EXPECT_EQ(view.updates[1].second.size(), 3u);
}

// Both a missing path and a folder in place of a file make the readers return -1 and leave the
// list empty. Opening still succeeds and sends both updates with empty lists, so the views are
// cleared in the usual way.
TEST(OrloHelpDoc, UnreadableFileOpensEmptyWithoutMessage) {
  int boxes = 0;
  // Counts each box and answers it at once, so a box that does appear fails the test and doesn't
  // hold it up.
  AppContext().MessageBoxes().SetHandler([&boxes](const MessageBoxRequest&) { return ++boxes, IDOK; });
  for (const std::string& path : {testsupport::tempRoot() + "/missing.txt", testsupport::makeTempDir("folder")}) {
    std::vector<std::string> list;
    EXPECT_EQ(COrloHelpDoc::ReadIndex(path, list), -1) << path;
    EXPECT_EQ(COrloHelpDoc::ReadSections(path, {"Title"}, list), -1) << path;
    EXPECT_TRUE(list.empty()) << path;
    COrloHelpDoc doc;
    RecordingView view;
    doc.AddView(&view);
    EXPECT_TRUE(doc.OnOpenDocument(path)) << path;
    ASSERT_EQ(view.updates.size(), 2u) << path;
    EXPECT_TRUE(view.updates[0].second.empty()) << path;
    EXPECT_TRUE(view.updates[1].second.empty()) << path;
  }
  EXPECT_EQ(boxes, 0);
  AppContext().MessageBoxes().SetHandler({});
}

// Starting without a file differs from an unreadable one: a single message is shown, and the views
// get no update at all.
TEST(OrloHelpDoc, NoFileSaysSoAndOpensEmpty) {
  std::vector<std::string> texts;
  AppContext().MessageBoxes().SetHandler([&texts](const MessageBoxRequest& r) {
    texts.push_back(r.text);
    return IDOK;
  });
  COrloHelpDoc doc;
  RecordingView view;
  doc.AddView(&view);
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(texts, (std::vector<std::string>{"ファイルが指定されていません。"}));
  EXPECT_TRUE(view.updates.empty());
  // The handler refers to the local texts, so it has to go before this test returns.
  AppContext().MessageBoxes().SetHandler({});
}

}  // namespace
