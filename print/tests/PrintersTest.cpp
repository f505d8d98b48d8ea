// The user's printer defaults file and the program's print settings.
#include "AppContext.h"
#include "Printers.h"
#include "TestSupport.h"
#include "ZvInifileBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The printer is found without regard to case, so "office" matches and takes the new spelling. Its
// line stays in place, becomes the default and keeps options that are not being set, such as
// sides, while media goes from A3 to A4. The former default line turns into a plain Dest line.
TEST(PrinterDefaultsTest, PrinterLineBecomesTheDefaultAndOthersAreKept) {
  const std::string path = testsupport::makeTempDir("cups") + "/lpoptions";
  ASSERT_TRUE(testsupport::writeFile(path,
                                     "Default Other media=Letter\n"
                                     "Dest office sides=two-sided-long-edge media=A3\n"
                                     "Dest Another/draft copies=2 job-name='a b'\n"));
  ASSERT_TRUE(WriteUserPrinterDefaults(path, "Office", PrinterDefaultOptions(7, 9, 1)));
  EXPECT_EQ(testsupport::readFile(path),
            "Dest Other media=Letter\n"
            "Default Office sides=two-sided-long-edge media=A4 media-source=auto orientation-requested=3\n"
            "Dest Another/draft copies=2 job-name='a b'\n");

  // A printer without a line gets one; the earlier default gives way.
  ASSERT_TRUE(WriteUserPrinterDefaults(path, "Second", PrinterDefaultOptions(0, 0, 2)));
  const std::string after = testsupport::readFile(path);
  EXPECT_NE(after.find("Dest Office sides=two-sided-long-edge"), std::string::npos) << after;
  // Zeros for the first two arguments write no media or media-source, so the orientation follows
  // the name directly.
  EXPECT_NE(after.find("Default Second orientation-requested=4\n"), std::string::npos) << after;
}

TEST(PrinterDefaultsTest, NamesCupsWouldRefuseAreNotWritten) {
  const std::string dir = testsupport::makeTempDir("cups");
  // A line break in a name would start a line of its own in the file, here one that names another
  // default. The refusal comes before any file is created.
  for (const char* name : {"", "two words", "../x", "a#b", "new\nDefault x"}) {
    EXPECT_FALSE(WriteUserPrinterDefaults(dir + "/lpoptions", name, {{"media", "A4"}})) << name;
    EXPECT_FALSE(std::filesystem::exists(dir + "/lpoptions")) << name;
  }
  // Option values are held to the same rule about line breaks as names.
  EXPECT_FALSE(WriteUserPrinterDefaults(dir + "/lpoptions", "Office", {{"media", "A4\nDefault x"}}));
}

TEST(PrinterDefaultsTest, UnknownPrinterChangesNothing) {
  EXPECT_FALSE(SetPrinterDefaults("no-such-printer-here", 7, 9, 1));
  EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("HOME")) + "/.cups/lpoptions"));
  PrinterDevMode mode;
  PrinterDevNames names;
  EXPECT_FALSE(GetPrinterDevice("no-such-printer-here", 9, mode, names));
  EXPECT_FALSE(GetPrinterDevMode("", mode));
  // The list starts with an entry to show that a failed query empties it and does not leave old
  // papers behind.
  std::vector<_PaperSize> papers{{"x", 1, 2, 3}};
  EXPECT_FALSE(GetPaperList("no-such-printer-here", papers));
  EXPECT_TRUE(papers.empty());
}

// Gives the settings functions a context whose ini file each test can point at a temporary
// directory.
class SettingsContext : public IAppContext {
 public:
  CZvInifileBase* Settings() override { return &settings; }
  CZvInifileBase settings;
};

TEST(PrintSettingsTest, PrinterNameIsCutBeforeTheBracketAndTrimmed) {
  SettingsContext context;
  context.settings.SetFilePath(testsupport::makeTempDir("ps") + "/Dovra4.ini");
  SetAppContext(&context);
  SavePrintSettings(" Office Printer (copy 1)", 13, 2);
  std::string name;
  int paper = 0, orientation = 0;
  // The return value is the orientation again, the same 2 that the last argument receives.
  EXPECT_EQ(GetPrintSettings(name, paper, orientation), 2);
  EXPECT_EQ(name, "Office Printer");
  EXPECT_EQ(paper, 13);
  EXPECT_EQ(orientation, 2);
  // The stored name still has its bracket, so the cut is made when the settings are read, not when
  // they are saved.
  EXPECT_EQ(context.settings.GetString("Setup", "Printer", ""), "Office Printer (copy 1)");
  // The context is a local object; the global pointer to it must be cleared before it goes out of
  // scope.
  SetAppContext(nullptr);
}

}  // namespace
