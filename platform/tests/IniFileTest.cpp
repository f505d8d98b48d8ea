/*
 * Checks that the ini functions read and write files as Windows profiles do, working on real files
 * in temporary folders. Reads are compared with the expected text, number or default; writes are
 * compared with the whole file afterwards, so a change to an unrelated line shows up as well. The
 * profile functions take the path on each call and see the file as it is then, while an
 * ini::Profile keeps what it read when it was made.
 */
#include "IniFile.h"

#include "Cp932.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Writes the content byte for byte, so the caller decides the encoding and the line ends.
std::string iniWith(const std::string& content) {
  const std::string path = testsupport::makeTempDir("ini") + "/a.ini";
  testsupport::writeFile(path, content);
  return path;
}

// Setup stands here twice, the second time in lower case and after another section, so the tests
// can tell whether both blocks count as one. The header of print has blanks inside its brackets.
const char* kSample =
    "; settings written by hand\n"
    "[Setup]\n"
    "  FontColor =  00FF00  \n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Empty=\n"
    "NoEquals\n"
    "Number= -42abc\n"
    "Text=abc\n"
    "Big=99999999999\n"
    "Dup=first\n"
    "Dup=second\n"
    "[ print ]\n"
    "PrinterName=ＰＤＦ プリンタ\n"
    "[setup]\n"
    "Late=later block\n";

TEST(IniFile, ReadsValuesAsWindowsProfilesDo) {
  const std::string path = iniWith(kSample);
  struct Case { const char* section; const char* key; const char* def; const char* expect; };
  // An empty value is still a value, so Empty gives "" and not the default, while a line without
  // "=" counts as no key. One pair of surrounding quotes is removed and the blanks inside them
  // stay; a quote without a partner is part of the value. Of a repeated key the first line counts.
  const Case cases[] = {
      {"Setup", "FontColor", "", "00FF00"},
      {"SETUP", "fontcolor", "", "00FF00"},
      {" Setup ", " FontColor ", "", "00FF00"},
      {"\tprint\t", "  PrinterName", "", "ＰＤＦ プリンタ"},
      {"Setup", "Quoted", "", "  padded  "},
      {"Setup", "Single", "", "x"},
      {"Setup", "Half", "", "\"open"},
      {"Setup", "Empty", "def", ""},
      {"Setup", "NoEquals", "def", "def"},
      {"Setup", "Missing", "def", "def"},
      {"Nowhere", "FontColor", "def", "def"},
      {"Setup", "Dup", "", "first"},
      {"Print", "PrinterName", "", "ＰＤＦ プリンタ"},
      {"Setup", "Late", "", "later block"},
      {"settings", "x", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini::GetProfileString(path, c.section, c.key, c.def), c.expect) << c.section << "/" << c.key;
  // A file that does not exist answers with the default, like a missing key.
  EXPECT_EQ(ini::GetProfileString(path + ".none", "Setup", "FontColor", "none"), "none");
}

TEST(IniFile, ReadsIntegersAsWindowsProfilesDo) {
  const std::string path = iniWith(kSample);
  struct Case { const char* key; int def; int expect; };
  // Digits are read up to the first other character, so "-42abc" is -42, and a value that starts
  // with none is 0. An empty value gives the default here, although GetProfileString returns ""
  // for it. Big wraps to its low 32 bits: 99999999999 becomes 1215752191.
  const Case cases[] = {
      {"Number", 7, -42}, {"Text", 7, 0}, {"Empty", 7, 7}, {"Missing", 7, 7},
      {"NoEquals", 7, 7}, {"Quoted", 7, 0}, {"Big", 7, static_cast<int>(99999999999LL & 0xFFFFFFFF)},
  };
  for (const auto& c : cases) EXPECT_EQ(ini::GetProfileInt(path, "Setup", c.key, c.def), c.expect) << c.key;
  EXPECT_EQ(ini::GetProfileInt(path, " Setup ", " Number ", 7), -42);
}

TEST(IniFile, CutsValuesAndDefaultsBetweenCp932Characters) {
  const std::string path = iniWith("[S]\nK=あいうえお\nA=abcdef\n");
  struct Case { const char* key; const char* def; std::size_t buffer; const char* expect; };
  // The buffer size counts a terminating zero, so 6 leaves 5 bytes: two characters take 4 and a
  // third would need 6. The default is cut by the same rule, and a size of 0 gives an empty text.
  const Case cases[] = {
      {"K", "", 260, "あいうえお"},
      {"K", "", 6, "あい"},   // 5 bytes room: a double-byte character is not split
      {"K", "", 7, "あいう"},
      {"A", "", 4, "abc"},
      {"A", "", 0, ""},
      {"Missing", "かきくけこ", 4, "か"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini::GetProfileString(path, "S", c.key, c.def, c.buffer), c.expect) << c.key << " " << c.buffer;
  // The Windows limit of a 260-byte buffer keeps 259 bytes.
  const std::string path2 = iniWith("[S]\nLong=" + std::string(300, 'x') + "\n");
  EXPECT_EQ(ini::GetProfileString(path2, "S", "Long", "").size(), 259u);
}

TEST(IniFile, ReadsCodePage932Files) {
  const std::string path = iniWith(cp932::fromUtf8("[設定]\r\n名前=山田太郎\r\n"));
  EXPECT_EQ(ini::GetProfileString(path, "設定", "名前", ""), "山田太郎");
  // The new line takes the CRLF of the others, and the whole file changes its encoding, without a
  // byte-order mark in front.
  ASSERT_TRUE(ini::WriteProfileString(path, "設定", "住所", "東京"));
  // Written back as UTF-8 with the file's own line ends.
  EXPECT_EQ(testsupport::readFile(path), "[設定]\r\n名前=山田太郎\r\n住所=東京\r\n");
}

TEST(IniFile, DecodesEachLineOnItsOwnAndKeepsLinesThatDoNotDecode) {
  // A UTF-8 file in which other software wrote one value in code page 932,
  // and a line that is neither.
  const std::string sjisLine = "Syosinryo=" + cp932::fromUtf8("初診料");
  // 0x81 starts a double-byte character, but 0x20 cannot be its second byte, and 0xFF occurs
  // nowhere in UTF-8, so the line fails in both encodings.
  const std::string brokenLine = "Broken=\x81\x20\xFF";
  const std::string path = iniWith("[Setup]\nDBFilePath=/home/山田/カルテ.dov\n[Rendo]\n" + sjisLine + "\n" +
                                   brokenLine + "\n");
  EXPECT_EQ(ini::GetProfileString(path, "Setup", "DBFilePath", ""), "/home/山田/カルテ.dov");
  EXPECT_EQ(ini::GetProfileString(path, "Rendo", "Syosinryo", ""), "初診料");
  // Holds the value as reading returned it, which no longer stands for the original bytes; storing
  // it would make the loss permanent.
  const std::string broken = ini::GetProfileString(path, "Rendo", "Broken", "");
  // What could not be decoded is not written back, by a write of its own or
  // of another key.
  EXPECT_FALSE(ini::WriteProfileString(path, "Rendo", "Broken", broken));
  EXPECT_FALSE(ini::WriteProfileString(path, "Rendo", "Other", broken));
  ASSERT_TRUE(ini::WriteProfileString(path, "Setup", "Log", "1"));
  // The write turns the code page 932 line into UTF-8 along with the rest, while the undecodable
  // line keeps its exact bytes.
  EXPECT_EQ(testsupport::readFile(path),
            "[Setup]\nDBFilePath=/home/山田/カルテ.dov\nLog=1\n[Rendo]\nSyosinryo=初診料\n" + brokenLine + "\n");
}

TEST(IniFile, WritesKeepTheRestOfTheFile) {
  const std::string original =
      "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBackColor=000000\n\n[Other]\nX=1\n";
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    const char* expect;
  };
  // A replaced line takes the caller's spelling of the key (BACKCOLOR), but the section header
  // keeps its own. A new key goes straight after the last key, ahead of the blank line that
  // separates the next section.
  const Case cases[] = {
      {"replace keeps position", "setup", "BACKCOLOR", "0000FF",
       "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBACKCOLOR=0000FF\n\n[Other]\nX=1\n"},
      {"new key after last key of the section", "Setup", "FontSize", "14",
       "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBackColor=000000\nFontSize=14\n\n[Other]\nX=1\n"},
      {"new section at the end", "Print", "PaperSize", "9",
       "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBackColor=000000\n\n[Other]\nX=1\n"
       "[Print]\nPaperSize=9\n"},
      {"padded names replace the key in place", " Setup ", " BackColor\t", "0000FF",
       "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBackColor=0000FF\n\n[Other]\nX=1\n"},
      {"padded section takes a new key, no second block", "  Setup", "FontSize", "14",
       "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBackColor=000000\nFontSize=14\n\n[Other]\nX=1\n"},
      {"padded new section is written trimmed", " Print ", " PaperSize ", "9",
       "; top comment\n[Setup]\nFontColor=FFFFFF\n; about colours\nBackColor=000000\n\n[Other]\nX=1\n"
       "[Print]\nPaperSize=9\n"},
  };
  for (const auto& c : cases) {
    // Every case starts from a fresh copy, so no write builds on the one before.
    const std::string path = iniWith(original);
    ASSERT_TRUE(ini::WriteProfileString(path, c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(testsupport::readFile(path), c.expect) << c.name;
    // Reads back with the same padded or differently cased names that the write was given.
    EXPECT_EQ(ini::GetProfileString(path, c.section, c.key, "?"), c.value) << c.name;
  }
}

TEST(IniFile, RefusesTextsThatWouldReadBackDifferently) {
  const std::string path = iniWith("[S]\nK=1\n");
  struct Case { const char* name; const char* section; const char* key; const char* value; };
  // Written as they are, these would change the structure: the first would read back as two keys,
  // "A=B" with value 1 as key A with value "B=1", and the "]" would end the section name early.
  const Case cases[] = {
      {"line break in value injects a key", "S", "K", "2\nInjected=1"},
      {"= in key", "S", "A=B", "1"},
      {"] in section", "S]x", "K", "1"},
      {"empty key", "S", "  ", "1"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ini::WriteProfileString(path, c.section, c.key, c.value)) << c.name;
  // A refused write must leave the file untouched, not half changed.
  EXPECT_EQ(testsupport::readFile(path), "[S]\nK=1\n");
}

TEST(IniFile, CreatesTheFileButNotItsFolder) {
  const std::string dir = testsupport::makeTempDir("ini");
  EXPECT_FALSE(ini::WriteProfileString(dir + "/missing/a.ini", "S", "K", "v"));
  ASSERT_TRUE(ini::WriteProfileString(dir + "/a.ini", "S", "K", "v"));
  EXPECT_EQ(testsupport::readFile(dir + "/a.ini"), "[S]\nK=v\n");
  // No temporary file is left behind.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST(IniFile, KeepsTheFileMode) {
  const std::string path = iniWith("[S]\nK=1\n");
  ::chmod(path.c_str(), 0600);
  // Replacing the file with a newly made one would give it the default mode, so the old mode has
  // to be carried over; otherwise a private file could become readable by others.
  ASSERT_TRUE(ini::WriteProfileString(path, "S", "K", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(IniFile, DeletesKeysAndSectionsAndLists) {
  const std::string path = iniWith(kSample);
  // The second Setup block adds no name of its own, and the spelling of the first header is the
  // one listed.
  EXPECT_EQ(ini::GetSectionNames(path), (std::vector<std::string>{"Setup", "print"}));
  EXPECT_EQ(ini::GetKeyNames(path, "print"), (std::vector<std::string>{"PrinterName"}));
  const auto setup = ini::GetSection(path, "setup");
  // Stops the test here if entries are missing, since the lines below index into the list.
  ASSERT_GE(setup.size(), 3u);
  EXPECT_EQ(setup[0], (std::pair<std::string, std::string>{"FontColor", "00FF00"}));
  EXPECT_EQ(setup[1], (std::pair<std::string, std::string>{"Quoted", "  padded  "}));
  // Late stands in the second block, so the list joins both blocks in file order.
  EXPECT_EQ(setup.back(), (std::pair<std::string, std::string>{"Late", "later block"}));

  // Every line of a repeated key goes, so the key does not come back.
  ASSERT_TRUE(ini::DeleteProfileKey(path, "SETUP", "dup"));
  EXPECT_EQ(ini::GetProfileString(path, "Setup", "Dup", "gone"), "gone");
  // Deleting a key that is not there counts as success, as the wanted state already holds.
  ASSERT_TRUE(ini::DeleteProfileKey(path, "Setup", "NeverThere"));
  ASSERT_TRUE(ini::DeleteProfileKey(path, " Setup ", " Text "));
  EXPECT_EQ(ini::GetProfileString(path, "Setup", "Text", "gone"), "gone");
  EXPECT_EQ(ini::GetKeyNames(path, " print "), (std::vector<std::string>{"PrinterName"}));

  // Both Setup blocks must go; Late below would still answer if just the first were removed.
  ASSERT_TRUE(ini::DeleteProfileSection(path, "SETUP"));
  EXPECT_EQ(ini::GetSectionNames(path), (std::vector<std::string>{"print"}));
  EXPECT_EQ(ini::GetProfileString(path, "Setup", "Late", "gone"), "gone");
  EXPECT_EQ(ini::GetProfileString(path, "print", "PrinterName", ""), "ＰＤＦ プリンタ");
  // The comment line above the first section belongs to no section and so outlives the deletion.
  EXPECT_NE(testsupport::readFile(path).find("; settings written by hand"), std::string::npos);

  ASSERT_TRUE(ini::DeleteProfileSection(path, " print "));
  EXPECT_TRUE(ini::GetSectionNames(path).empty());
}

// One reading indexes every section and key: a file of many sections (a
// print format of many items) answers each key from its own section, blocks
// of one section spread over the file included, and keeps answering from the
// file as it was read.
TEST(IniFile, AProfileIndexesTheFileItRead) {
  std::string text = "Orphan=above every section\n";
  for (int i = 0; i < 300; ++i) text += "[Item" + std::to_string(i) + "]\nID=" + std::to_string(i) + "\nText=t\n";
  // Reopens Item7 in lower case at the end: Late is new to the section, while id repeats the ID of
  // the first block.
  text += "[item7]\nLate=later block\nid=not the first\n";
  const std::string path = iniWith(text);
  const ini::Profile profile(path);
  // Still 300 and not 301, because the reopened block joins Item7.
  ASSERT_EQ(profile.SectionNames().size(), 300u);
  EXPECT_EQ(profile.SectionNames()[7], "Item7");
  struct Case { const char* section; const char* key; int expect; } numbers[] = {
      {"Item0", "ID", 0}, {"ITEM150", "id", 150}, {"Item299", "ID", 299}, {"Item7", "ID", 7}, {"Item300", "ID", -1},
  };
  // Item7 gives 7 and not 0, the number that the text of its later id line would convert to.
  // Item300 is one past the last section and gives the default.
  for (const Case& c : numbers) EXPECT_EQ(profile.GetInt(c.section, c.key, -1), c.expect) << c.section;
  EXPECT_EQ(profile.GetString("item7", "LATE", ""), "later block");
  EXPECT_EQ(profile.GetString("", "Orphan", "none"), "none") << "a key above every section belongs to none";
  // The two blocks have four key lines, but the repeated id is left out: ID, Text and Late remain.
  EXPECT_EQ(profile.Section("Item7").size(), 3u);

  // Overwrites the file under the living profile, which must go on answering 0; a Profile made
  // afterwards sees 99.
  testsupport::writeFile(path, "[Item0]\nID=99\n");
  EXPECT_EQ(profile.GetInt("Item0", "ID", -1), 0) << "the profile is the file as it was read";
  EXPECT_EQ(ini::Profile(path).GetInt("Item0", "ID", -1), 99);
}

}  // namespace
