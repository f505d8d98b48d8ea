// The print settings file: defaults of a section never saved, what a save
// writes, and the shifts callers read from "Offset".
#include "IniFile.h"
#include "PrintSettingFile.h"
#include "TestSupport.h"
#include "ZvInifileBase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks how print settings travel between a DataItemMap and a section of PrintSettings.ini. Load
// fills the map and supplies defaults for keys the section lacks, Save writes the map back, and
// SetPrintSettings and GetPrintOffset put paper and shifts into the map or take the shifts out.
// The fixture points m_file at a folder that does not exist yet, so a test starts without a file
// and Save has to create both.
class PrintSettingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testsupport::makeTempDir("print-settings") + "/ソラベル Ver4";
    m_file.SetSettingsFolder(m_dir);
  }
  std::string Path() const { return m_dir + "/PrintSettings.ini"; }

  std::string m_dir;
  CPrintSettingFile m_file;
};

TEST_F(PrintSettingFileTest, ASectionNeverSavedLoadsItsDefaultsAndSavesAllThreeKeys) {
  DataItemMap settings;
  m_file.Load("はがき宛名", settings);
  // The order matters as well as the names: the saved file below lists its keys in the same order.
  EXPECT_EQ(settings.nameList, (std::vector<std::string>{"Paper", "Offset", "TempType"}));
  EXPECT_EQ(settings["Paper"].kind, kKindLong);
  EXPECT_EQ(settings["Paper"].GetInt(), 43) << "a postcard until the user chooses a paper";
  EXPECT_EQ(settings["Offset"].kind, kKindText);
  EXPECT_EQ(settings["Offset"].GetText(), "0,0");
  EXPECT_EQ(settings["TempType"].GetText(), "");
  EXPECT_FALSE(std::filesystem::exists(Path())) << "loading creates nothing";

  m_file.Save("はがき宛名", settings);
  EXPECT_EQ(testsupport::readFile(Path()), "[はがき宛名]\nPaper=43\nOffset=0,0\nTempType=\n");

  DataItemMap receipt;
  // The third argument replaces the default paper of 43. It counts here because this section has
  // never been saved.
  m_file.Load("領収書", receipt, 9);
  EXPECT_EQ(receipt["Paper"].GetInt(), 9) << "a kind printed on A4 gives its own paper";
}

TEST_F(PrintSettingFileTest, SavedValuesComeBackAndSectionsStayApart) {
  // create_directories returns false for a folder that already exists, so this also shows that
  // setting the folder did not create it.
  ASSERT_TRUE(std::filesystem::create_directories(m_dir));
  ASSERT_TRUE(testsupport::writeFile(Path(), "[領収書]\nPaper=43\nOffset=-3,5\nTempType=型A\n"
                                             "[名刺表面]\nPaper=abc\n[診察券]\nPaper=12x\n"));
  struct Case {
    const char* section;
    int paper;
    std::string offset;
    std::string tempType;
  };
  // A Paper key that is present but unreadable does not fall back to 43: "abc" gives 0, and "12x"
  // gives its leading digits, 12. Only the absent Offset and TempType get their defaults.
  const Case cases[] = {
      {"領収書", 43, "-3,5", "型A"},
      {"名刺表面", 0, "0,0", ""},  // a paper that is no number
      {"診察券", 12, "0,0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    DataItemMap settings;
    m_file.Load(c.section, settings);
    EXPECT_EQ(settings["Paper"].GetInt(), c.paper);
    EXPECT_EQ(settings["Offset"].GetText(), c.offset);
    EXPECT_EQ(settings["TempType"].GetText(), c.tempType);
  }

  DataItemMap receipt;
  m_file.Load("領収書", receipt);
  // Changes just the paper and the offset in the loaded map. TempType stays in the map, which is
  // why the save does not lose it.
  SetPrintSettings(receipt, 9, 2, -1);
  m_file.Save("領収書", receipt);
  DataItemMap again;
  m_file.Load("領収書", again);
  EXPECT_EQ(again["Paper"].GetInt(), 9);
  EXPECT_EQ(again["Offset"].GetText(), "2,-1");
  EXPECT_EQ(again["TempType"].GetText(), "型A") << "carried along unchanged";

  // Removes the section's header along with its keys and leaves its neighbours in place.
  m_file.ClearSection("名刺表面");
  EXPECT_EQ(ini::GetSectionNames(Path()), (std::vector<std::string>{"領収書", "診察券"}));
}

TEST_F(PrintSettingFileTest, AMissingItemIsSavedEmpty) {
  DataItemMap settings;
  SetPrintSettings(settings, 43, 0, 0);
  m_file.Save("カード", settings);
  EXPECT_EQ(testsupport::readFile(Path()), "[カード]\nPaper=43\nOffset=0,0\nTempType=\n");
  // The test never put TempType into the map, yet the caller's map holds the item afterwards.
  EXPECT_NE(settings.Find("TempType"), nullptr);
}

TEST_F(PrintSettingFileTest, WithoutAFolderTheFileLiesInTheChartClientsSettingsFolder) {
  // A fresh object instead of m_file, because SetUp has already given that one a folder.
  CPrintSettingFile file;
  DataItemMap settings;
  file.Load("領収書", settings);
  file.Save("領収書", settings);
  EXPECT_EQ(file.GetFilePath(), GetUserFolderPath("ソラベル Ver4") + "/PrintSettings.ini");
  EXPECT_TRUE(std::filesystem::exists(file.GetFilePath()));
}

TEST(PrintOffsetTest, TheShiftsAreTheFirstTwoNumbersOfTheOffset) {
  struct Case {
    const char* offset;
    int x;
    int y;
  };
  // Blanks around a number are ignored and a third number is dropped. "7" and "" have fewer than
  // two parts, so x and y keep their 99. "a,b" has two parts, and each reads as 0.
  const Case cases[] = {
      {"-3,5", -3, 5}, {" 4 , -6 ", 4, -6}, {"1,2,3", 1, 2}, {"7", 99, 99}, {"", 99, 99}, {"a,b", 0, 0},
  };
  for (const Case& c : cases) {
    DataItemMap settings;
    settings.items["Offset"] = DataItem("Offset", kKindText);
    settings.items["Offset"].SetValueFromText(kKindText, c.offset);
    // 99 is no expected shift, so it tells an output left untouched from one set to 0.
    int x = 99, y = 99;
    GetPrintOffset(settings, x, y);
    EXPECT_EQ(x, c.x) << "offset " << c.offset;
    EXPECT_EQ(y, c.y) << "offset " << c.offset;
  }
}

}  // namespace
