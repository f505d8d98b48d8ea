#include "ServerIniFile.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"

#include "IniFile.h"
#include "KnownFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// A settings file in a product folder of its own under the test's documents folder.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    product_ = "製品 " + std::to_string(counter_++);
    ASSERT_TRUE(file_.SetFile(product_, "Test.ini", ""));
  }
  void write(const std::string& content) { ASSERT_TRUE(testsupport::writeFile(file_.GetFilePath(), content)); }
  std::string content() { return testsupport::readFile(file_.GetFilePath()); }

  static inline int counter_ = 0;
  std::string product_;
  CZvInifileBase file_;
};

TEST(SettingsFile, FirstStartCopiesTheTemplateSecondKeepsTheFile) {
  const std::string shipped = testsupport::makeTempDir("shipped");
  ASSERT_TRUE(testsupport::writeFile(shipped + "/DEFAULT_Dovra4.ini", "[Setup]\nFontColor=00FF00\nFontSize=14\n"));
  std::filesystem::permissions(shipped + "/DEFAULT_Dovra4.ini", std::filesystem::perms::owner_read);
  ::setenv("ORLO_DATA_DIR", shipped.c_str(), 1);
  const std::string docs = DocumentsFolder();
  std::filesystem::remove_all(docs + "/Orlo");

  CZvInifileBase first;
  ASSERT_TRUE(first.SetFile("ソラベル Ver4", "Dovra4.ini", "DEFAULT_Dovra4.ini"));
  EXPECT_EQ(first.GetFilePath(), docs + "/Orlo/ソラベル Ver4/Dovra4.ini");
  EXPECT_EQ(first.GetFilePath(), GetUserFolderPath("ソラベル Ver4") + "/Dovra4.ini");
  EXPECT_EQ(first.GetFontColor(), 0x00FF00);
  EXPECT_EQ(::access(first.GetFilePath().c_str(), W_OK), 0);  // a read-only template gives a writable file
  EXPECT_EQ(first.GetFontSize(), 14);
  first.SetFontSize(18);

  std::filesystem::permissions(shipped + "/DEFAULT_Dovra4.ini", std::filesystem::perms::owner_all);
  ASSERT_TRUE(testsupport::writeFile(shipped + "/DEFAULT_Dovra4.ini", "[Setup]\nFontSize=9\n"));
  CZvInifileBase second;
  ASSERT_TRUE(second.SetFile("ソラベル Ver4", "Dovra4.ini", shipped + "/DEFAULT_Dovra4.ini"));
  EXPECT_EQ(second.GetFontSize(), 18);
  ::unsetenv("ORLO_DATA_DIR");

  // A missing template leaves no file; the first write makes one.
  CZvInifileBase third;
  ASSERT_TRUE(third.SetFile("ソラベル Ver4", "Other.ini", "/nowhere/DEFAULT_Other.ini"));
  EXPECT_FALSE(std::filesystem::exists(third.GetFilePath()));
  third.SetBackColor(0x123456);
  EXPECT_EQ(third.GetBackColor(), 0x123456);
}

TEST(SettingsFile, MissingDocumentsFolderIsMade) {
  const std::string docs = testsupport::makeTempDir("docs") + "/Documents";
  const std::string old = std::getenv("XDG_DOCUMENTS_DIR");
  ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
  CZvInifileBase file;
  EXPECT_TRUE(file.SetFile("カナリエ Ver4", "Zezidiru4.ini", ""));
  EXPECT_TRUE(std::filesystem::is_directory(docs + "/Orlo/カナリエ Ver4"));
  ::setenv("XDG_DOCUMENTS_DIR", old.c_str(), 1);
}

TEST(SettingsFile, FolderThatCannotBeMadeFails) {
  const std::string docs = DocumentsFolder();
  std::filesystem::remove_all(docs + "/Orlo");
  ASSERT_TRUE(testsupport::writeFile(docs + "/Orlo", "a file in the way"));
  CZvInifileBase file;
  EXPECT_FALSE(file.SetFile("ソラベル Ver4", "Dovra4.ini", ""));
  EXPECT_EQ(file.GetFilePath(), "");
  std::filesystem::remove(docs + "/Orlo");
}

TEST_F(Settings, DefaultsWithoutAFile) {
  EXPECT_EQ(file_.GetFontColor(), 0xFFFFFF);
  EXPECT_EQ(file_.GetBackColor(), 0x000000);
  EXPECT_EQ(file_.GetFontSize(), 0);
  EXPECT_EQ(file_.GetMaxHistorys(), 30);
  EXPECT_EQ(file_.GetPrinterName(), "");
  EXPECT_EQ(file_.GetPaperSize(), 0);
  CZvSettingInfoBase zoom;
  zoom.Initialize();
  EXPECT_EQ(zoom.Load(file_), 0);
  EXPECT_EQ(zoom.m_nCurrentSize, 9);
}

TEST_F(Settings, MaxHistorysBelowOneCountsAsOne) {
  struct Case { const char* value; int expect; };
  const Case cases[] = {{"0", 1}, {"-5", 1}, {"text", 1}, {"", 1}, {"12", 12}, {" 7 ", 7}};
  for (const auto& c : cases) {
    write(std::string("[Setup]\nMaxHistorys=") + c.value + "\n");
    EXPECT_EQ(file_.GetMaxHistorys(), c.expect) << "'" << c.value << "'";
  }
}

TEST_F(Settings, ColoursInEitherHexCase) {
  struct Case { const char* stored; int expect; };
  const Case cases[] = {{"0000FF", 0xFF}, {"ff", 0xFF}, {"aBcDeF", 0xABCDEF}, {"zz", 0xFFFFFF}, {"", 0xFFFFFF}};
  for (const auto& c : cases) {
    write(std::string("[Setup]\nFontColor=") + c.stored + "\n");
    EXPECT_EQ(file_.GetFontColor(), c.expect) << c.stored;
  }
  file_.SetFontColor(0x0000FF);
  file_.SetBackColor(0xabcdef);
  EXPECT_EQ(ini::GetProfileString(file_.GetFilePath(), "Setup", "FontColor", ""), "0000FF");
  EXPECT_EQ(ini::GetProfileString(file_.GetFilePath(), "Setup", "BackColor", ""), "ABCDEF");
}

TEST_F(Settings, StringListsEndAtTheFirstGapAndAreCapped) {
  write("[SaveFolder]\nFolder1=/a\nFolder2=/b\nFolder4=/d\n[Backup]\nFolder1=/x\nFolder2=\nFolder3=/z\n");
  std::vector<std::string> list = {"left over"};
  file_.GetSaveFolders(list);
  EXPECT_EQ(list, (std::vector<std::string>{"/a", "/b"}));
  file_.GetBackupFolders(list);
  EXPECT_EQ(list, (std::vector<std::string>{"/x"}));

  std::vector<std::string> forty;
  for (int i = 1; i <= 40; ++i) forty.push_back("/folder/" + std::to_string(i));
  file_.SetSaveFolders(forty);
  const auto keys = ini::GetKeyNames(file_.GetFilePath(), "SaveFolder");
  ASSERT_EQ(keys.size(), 30u);
  EXPECT_EQ(keys.front(), "Folder1");
  EXPECT_EQ(keys.back(), "Folder30");
  file_.GetSaveFolders(list);
  EXPECT_EQ(list, std::vector<std::string>(forty.begin(), forty.begin() + 30));
  // Other sections stay.
  file_.GetBackupFolders(list);
  EXPECT_EQ(list, (std::vector<std::string>{"/x"}));

  file_.SetRestoreFolders({});
  file_.GetRestoreFolders(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(Settings, IntegerLists) {
  struct Case { const char* stored; std::vector<int> expect; };
  const std::vector<Case> cases = {
      {"", {0}}, {"1,2,3", {1, 2, 3}}, {" 4 , x ,-5,", {4, 0, -5, 0}},
      // Beyond an int: the nearest end, never a wrapped small number.
      {"4294967297,-99999999999", {2147483647, -2147483647 - 1}},
  };
  std::vector<int> list;
  for (const auto& c : cases) {
    write(std::string("[S]\nL=") + c.stored + "\n");
    file_.GetIntList("S", "L", list);
    EXPECT_EQ(list, c.expect) << c.stored;
  }
  file_.WriteIntList("S", "L", {10, -2, 0});
  EXPECT_EQ(file_.GetString("S", "L", ""), "10,-2,0");
}

TEST_F(Settings, NamesWithBlanksAroundThemAreTheSameNames) {
  write("[Setup]\nFontColor=00FF00\n[SaveFolder]\nFolder1=/a\nFolder2=/b\n");
  EXPECT_EQ(file_.GetString(" Setup ", " FontColor ", ""), "00FF00");
  file_.WriteString(" Setup ", "\tBackColor ", "0000FF");
  file_.WriteString("Setup", " FontColor", "123456");
  EXPECT_EQ(file_.GetBackColor(), 0xFF);
  EXPECT_EQ(file_.GetFontColor(), 0x123456);
  // A padded list name rewrites the one section instead of adding a second.
  file_.WriteStringList(" SaveFolder ", "Folder", {"/c"});
  std::vector<std::string> list;
  file_.GetSaveFolders(list);
  EXPECT_EQ(list, (std::vector<std::string>{"/c"}));
  EXPECT_EQ(content(), "[Setup]\nFontColor=123456\nBackColor=0000FF\n[SaveFolder]\nFolder1=/c\n");
}

TEST_F(Settings, PrintKeysAndLongValues) {
  file_.SetPrinterName("ＰＤＦ プリンタ");
  file_.SetPaperSize(9);
  file_.SetPaperOrientation(2);
  EXPECT_EQ(content(), "[Print]\nPrinterName=ＰＤＦ プリンタ\nPaperSize=9\nPaperOrientation=2\n");
  EXPECT_EQ(file_.GetPrinterName(), "ＰＤＦ プリンタ");
  EXPECT_EQ(file_.GetPaperSize(), 9);
  EXPECT_EQ(file_.GetPaperOrientation(), 2);
  file_.WriteString("S", "Long", std::string(130, 'x') + std::string(100, 'y') + "あいう");
  EXPECT_EQ(file_.GetString("S", "Long", ""), std::string(130, 'x') + std::string(100, 'y') + "あいう");
  file_.WriteString("S", "Long", std::string(258, 'x') + "あ");
  EXPECT_EQ(file_.GetString("S", "Long", ""), std::string(258, 'x'));
}

TEST_F(Settings, ServerInfoPortDefaultsAndIsNeverWritten) {
  CServerIniFile server;
  server.SetFilePath(file_.GetFilePath());
  struct Case { const char* port; int expect; };
  const Case cases[] = {{kChartServerPortText, 2000}, {kAppointmentServerPortText, 3000}};
  write("[ServerInfo]\nComputerName=clinic-pc\nIPAddr=192.168.1.20\n");
  for (const auto& c : cases) {
    const _ServerInfo info = server.ReadServerInfo(c.port);
    EXPECT_EQ(info.Port, c.expect) << c.port;
    EXPECT_EQ(info.ComputerName, "clinic-pc");
    EXPECT_EQ(info.IPAddr, "192.168.1.20");
    EXPECT_EQ(info.Provider, "");
    EXPECT_EQ(info.Flag, 0);
  }
  write("[ServerInfo]\nPort=2100\nComputerName=old\n");
  _ServerInfo info;
  info.ComputerName = "new-pc";
  info.IPAddr = "10.0.0.5";
  info.Port = 9999;
  server.WriteServerInfo(info);
  EXPECT_EQ(content(), "[ServerInfo]\nPort=2100\nComputerName=new-pc\nIPAddr=10.0.0.5\n");
  EXPECT_EQ(server.ReadServerInfo().Port, 2100);
}

TEST_F(Settings, ZoomTable) {
  CZvSettingInfoBase zoom;
  zoom.Initialize();
  EXPECT_EQ(zoom.m_nSizeCount, 10);
  EXPECT_EQ(zoom.m_nSizes[9], 45);
  EXPECT_EQ(zoom.m_nSizes[10], -1);
  EXPECT_DOUBLE_EQ(zoom.m_dScales[1], 12 / 9.0);
  EXPECT_EQ(zoom.m_bZoomEnabled, 1);
  EXPECT_DOUBLE_EQ(zoom.m_dCurrentScale, 1.0);
  EXPECT_EQ(CZvSettingInfoBase::ScaleToSize(1.4), 12);

  struct Case { const char* stored; int raw; int current; int larger; int smaller; };
  const Case cases[] = {{"14", 14, 14, 16, 12}, {"5", 5, 9, 12, 9}, {"45", 45, 45, 45, 36}, {"15", 15, 15, 16, 14}};
  for (const auto& c : cases) {
    write(std::string("[Setup]\nFontSize=") + c.stored + "\n");
    EXPECT_EQ(zoom.Load(file_), c.raw) << c.stored;
    EXPECT_EQ(zoom.m_nCurrentSize, c.current) << c.stored;
    EXPECT_EQ(ZoomInSize(zoom, zoom.m_nCurrentSize), c.larger) << c.stored;
    EXPECT_EQ(ZoomOutSize(zoom, zoom.m_nCurrentSize), c.smaller) << c.stored;
  }
  zoom.m_nCurrentSize = 22;
  zoom.Save(file_);
  EXPECT_EQ(file_.GetFontSize(), 22);
}

}  // namespace
