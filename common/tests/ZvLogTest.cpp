/*
 * Checks two log writers by reading back the files they produce. CZvTraceLog stamps lines into one
 * given file, while CZvLevelLog takes its flags, file name type and function filter from an ini
 * file. The LevelLogTest fixture writes that ini, fixes the clock and calls Initialize; tests then
 * log and compare the written lines, mostly with the time stamp removed. The helpers split at CR
 * LF, so the line ending is checked along the way.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TextHelpers.h"
#include "ZvLevelLog.h"
#include "ZvTraceLog.h"

namespace {
// Only text closed by CR LF counts as a line. A last line without it is dropped, and a bare LF
// stays inside its line.
std::vector<std::string> linesOf(const std::string& path) {
  std::string text = testsupport::readFile(path);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (std::size_t at; (at = text.find("\r\n", pos)) != std::string::npos; pos = at + 2)
    lines.push_back(text.substr(pos, at - pos));
  return lines;
}
// The lines without their "YYYY/MM/DD HH:MM:SS " stamp.
std::vector<std::string> bodiesOf(const std::string& path) {
  std::vector<std::string> bodies;
  // The stamp is 10 characters of date, a blank, 8 of time and a blank, 20 in all. Shorter lines,
  // such as blank ones, are kept whole, because substr would throw beyond their end.
  for (const auto& l : linesOf(path)) bodies.push_back(l.size() >= 20 ? l.substr(20) : l);
  return bodies;
}

// "YYYY/MM/DD HH:MM:SS " with digits where the pattern has 9.
bool isStamp(const std::string& s) {
  const std::string pattern = "9999/99/99 99:99:99 ";
  // Equal lengths are needed before the loop, which uses one index for both strings.
  if (s.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != pattern[i]) return false;
  return true;
}

LocalTimeMs at(int y, int mo, int d, int h, int mi) {
  // Seconds are not set, and the stamp expected in CreateFlagAndBlankLines shows them as 00.
  LocalTimeMs t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  return t;
}

class LevelLogTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testsupport::makeTempDir("levellog"); }
  // A log configured by the given ini text, opened "on 5 March 2024 at 14:30".
  bool start(const std::string& iniText, bool enableAll = false) {
    const std::string ini = dir + "/log.ini";
    testsupport::writeFile(ini, iniText);
    // The clock has to be set before Initialize, since the dated file names are built from it
    // there.
    log.SetClock([] { return at(2024, 3, 5, 14, 30); });
    return log.Initialize("Plain", "Dated", ini, dir + "/logs", enableAll);
  }
  std::vector<std::string> written() { return bodiesOf(log.FilePath()); }
  std::string dir;
  CZvLevelLog log;
};
}  // namespace

TEST(ZvTraceLog, StampedLinesAppendedAndFileEmptiedOnSet) {
  const std::string dir = testsupport::makeTempDir("tracelog");
  const std::string path = dir + "/trace.txt";
  // Old content shows that SetFile empties the file, while the two writes below are appended to
  // each other.
  testsupport::writeFile(path, "old\r\n");
  CZvTraceLog log;
  ASSERT_TRUE(log.SetFile(path));
  // The percent sign arrives as an argument, so it must come out unchanged and not be read as a
  // format.
  log.Write("first %d %s", 1, "100%");
  // 1200 characters exceed kMaxText, so the text is cut to that length after the 20 characters of
  // the stamp.
  log.Write("%s", std::string(1200, 'x').c_str());
  const auto lines = linesOf(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(isStamp(lines[0].substr(0, 20))) << lines[0];
  EXPECT_EQ(lines[0].substr(20), "first 1 100%");
  EXPECT_EQ(lines[1].size(), 20u + CZvTraceLog::kMaxText);

  CZvTraceLog off;
  // An empty path turns the log off and counts as success; a path whose folder does not exist is
  // an error.
  EXPECT_TRUE(off.SetFile(""));
  off.Write("nothing");
  EXPECT_FALSE(off.SetFile(dir + "/missing/folder/x.txt"));
}

TEST_F(LevelLogTest, FileNamesByType) {
  struct Case {
    int type;
    const char* name;
  } cases[] = {{0, "Plain.log"}, {1, "Dated_20240305.log"}, {2, "Dated_20240305_14.log"}};
  for (const auto& c : cases) {
    CZvLevelLog fresh;
    // The fixture has a single log for the whole test, so each round starts by overwriting it with
    // an unused one.
    log = fresh;
    ASSERT_TRUE(start("[Flags]\nType=" + std::to_string(c.type) + "\nError=1\n")) << c.type;
    EXPECT_EQ(log.FilePath(), dir + "/logs/" + c.name) << c.type;
    EXPECT_TRUE(std::filesystem::exists(log.FilePath())) << c.type;
  }
  CZvLevelLog fresh;
  log = fresh;
  // Types run from 0 to 2, and Initialize refuses any other number tried here.
  EXPECT_FALSE(start("[Flags]\nType=3\nError=1\n"));
}

TEST_F(LevelLogTest, WithoutIniNothingIsLogged) {
  log.SetClock([] { return at(2024, 3, 5, 14, 30); });
  // A missing ini file is no error, but it outweighs the request to enable everything: not even
  // the log folder is made.
  EXPECT_TRUE(log.Initialize("Plain", "Dated", dir + "/none.ini", dir + "/logs", true));
  log.Error("CFoo::Bar", "x");
  EXPECT_FALSE(std::filesystem::exists(dir + "/logs"));
}

TEST_F(LevelLogTest, DepthLimitStillCountsSoLeavesLineUp) {
  // Depths 0 and 1 are within MaxLevel. A is written at depth 0 with two blanks and B at depth 1
  // with four. C at depth 2 is only counted, so its Leave brings the depth from 3 to 2 and the
  // lines for B and A get the same indent as on entry.
  ASSERT_TRUE(start("[Flags]\nTrace=1\nMaxLevel=1\n[Functions]\nCFoo=1\n"));
  log.Enter("CFoo::A", "a");
  log.Enter("CFoo::B", "b");
  log.Enter("CFoo::C", "c");  // depth 2: not written, but counted
  EXPECT_EQ(log.Depth(), 3);
  log.Leave("CFoo::C", "c");
  log.Leave("CFoo::B", "b");
  log.Leave("CFoo::A", "a");
  log.Leave("CFoo::A", "extra");  // no matching enter: the depth stays 0
  EXPECT_EQ(log.Depth(), 0);
  EXPECT_EQ(written(), (std::vector<std::string>{"  ---> [CFoo::A] a", "    ---> [CFoo::B] b", "    <--- [CFoo::B] b",
                                                 "  <--- [CFoo::A] a", "  <--- [CFoo::A] extra"}));
}

TEST_F(LevelLogTest, OnlyErrorsWhenOnlyErrorIsSet) {
  ASSERT_TRUE(start("[Flags]\nError=1\n[Functions]\nCFoo=1\n"));
  log.Information("CFoo::A", "info");
  log.Enter("CFoo::A", "in");
  log.Leave("CFoo::A", "out");
  // CBaz is not listed under Functions and is still written, because errors pass by the filter.
  log.Error("CBaz::Qux", "broke %d%%", 5);
  log.Error("CBaz::Qux", "%s", "50%d as data");
  EXPECT_EQ(written(), (std::vector<std::string>{"#### ERROR #### [CBaz::Qux] broke 5%",
                                                 "#### ERROR #### [CBaz::Qux] 50%d as data"}));
}

TEST_F(LevelLogTest, FunctionFilter) {
  // An exact entry such as CFoo::Off goes before the entry for its class, and a function without
  // one follows the class. Of two entries with the same name the last counts, so CBar ends up off.
  // Blanks around the equals sign are ignored, comment lines give no name, and Ignored has no
  // effect because it stands in the wrong section.
  ASSERT_TRUE(start("[Flags]\nInformation=1\nCreate=1\n"
                    "Ignored=1\n"
                    "[Functions]\n"
                    "// comment=1\n"
                    "CFoo = 1\n"
                    "CFoo::Off = 0\n"
                    "CBar = 1\n"
                    "CBar = 0\n"));
  struct Case {
    const char* name;
    bool enabled;
  } cases[] = {
      {"CFoo::Bar", true}, {"CFoo::Off", false}, {"CBaz::Qux", false}, {"CBar::X", false},
      {"CFoo", true},      {"Ignored", false},   {"// comment", false},
  };
  for (const auto& c : cases) EXPECT_EQ(log.IsFunctionEnabled(c.name), c.enabled) << c.name;

  log.Enter("CFoo::Bar", "not traced");  // Trace is off; depth still 1
  log.Information("CFoo::Bar", "shown");
  log.Information("CBaz::Qux", "hidden");
  EXPECT_EQ(written(), (std::vector<std::string>{"       [CFoo::Bar] shown"}));
}

TEST_F(LevelLogTest, CreateFlagAndBlankLines) {
  const std::string path = dir + "/logs/Plain.log";
  std::filesystem::create_directories(dir + "/logs");
  // With Create=0 the log adds to an existing file, so this line must still come first.
  testsupport::writeFile(path, "kept\r\n");
  ASSERT_TRUE(start("[Flags]\nAll=1\nCreate=0\n"));
  log.WriteLine("line %d", 1);
  log.WriteBlankLine();
  const auto lines = linesOf(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "kept");
  EXPECT_EQ(lines[1], "2024/03/05 14:30:00 line 1");
  // A blank line carries no time stamp.
  EXPECT_EQ(lines[2], "");

  // A blank line never creates the file.
  std::filesystem::remove(path);
  log.WriteBlankLine();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LevelLogTest, LongTextsAreCutBetweenCharacters) {
  ASSERT_TRUE(start("[Flags]\nAll=1\n"));
  log.WriteLine("%s", std::string(300, 'x').c_str());
  // The limit counts code page 932 bytes, where this character takes two, while the string holds
  // it as three UTF-8 bytes; hence the 3 * 254 below. The single "a" in front shifts the pairs by
  // one byte, and a 255th character would bring the total to 511.
  std::string long_text = "a";
  for (int i = 0; i < 300; ++i) long_text += "漢";  // 601 code page 932 bytes
  log.WriteLine("%s", long_text.c_str());
  const auto bodies = written();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[1], "a" + long_text.substr(1, 3 * 254));  // 1 + 2*254 = 509 bytes: no half character
}
