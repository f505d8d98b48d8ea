// The appointment client's settings file, its message table and its date
// texts: what each key reads back, and that writing one history list leaves
// the section's other lists alone.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include <QProcess>

#include "IniFile.h"
#include "ServerProcess.h"
#include "ZezidiruErrorText.h"
#include "ZezidiruFormat.h"

using appttest::SettingsFile;
using Texts = std::vector<std::string>;

TEST(AppSettings, WritingOneHistoryListKeepsTheOtherListsOfItsSection) {
  SettingsFile f("history");
  f.ini.SetItemHistory("Customer", {"山田", "佐藤"});
  f.ini.SetItemHistory("Telephone", {"03-1111-2222"});
  f.ini.SetItemHistory("Memo", {"初診", "再診", "電話予約"});
  f.ini.SetItemHistory("Memo", {"変更"});  // shorter: the old third entry must go
  EXPECT_EQ(f.ini.GetItemHistory("Customer"), (Texts{"山田", "佐藤"}));
  EXPECT_EQ(f.ini.GetItemHistory("Telephone"), (Texts{"03-1111-2222"}));
  EXPECT_EQ(f.ini.GetItemHistory("Memo"), (Texts{"変更"}));
  EXPECT_EQ(ini::GetProfileString(f.dir + "/Ruriveda4.ini", "Item", "Memo2", "none"), "none");
  // Entries past MaxHistorys are not stored; readings are kept in katakana.
  f.ini.WriteString("Setup", "MaxHistorys", "2");
  f.ini.SetItemHistory("Furigana", {"やまだ", "さとう", "すずき"});
  EXPECT_EQ(f.ini.GetItemHistory("Furigana"), (Texts{"ヤマダ", "サトウ"}));
  EXPECT_EQ(f.ini.GetItemHistory("Customer"), (Texts{"山田", "佐藤"}));
  // The search's list lives in its own section beside the direction.
  f.ini.SetSearchDirection(2);
  f.ini.SetSearchNames({"ヤマダ"});
  EXPECT_EQ(f.ini.GetSearchDirection(), 2);
  EXPECT_EQ(f.ini.GetSearchNames(), (Texts{"ヤマダ"}));
}

TEST(AppSettings, ColoursAndTimeOutsReadAndWriteTheirUnits) {
  SettingsFile f("values");
  EXPECT_EQ(f.ini.GetSundayColor(), 0xFFFFFF) << "empty";
  f.ini.WriteString("Setup", "SundayColor", "FF");
  EXPECT_EQ(f.ini.GetSundayColor(), 0x0000FF);
  f.ini.WriteString("Setup", "SaturdayColor", "zz");
  EXPECT_EQ(f.ini.GetSaturdayColor(), 0xFFFFFF) << "unreadable";
  f.ini.SetSaturdayColor(0x800000);
  EXPECT_EQ(f.ini.GetString("Setup", "SaturdayColor", ""), "800000");
  f.ini.WriteString("Socket", "ConnectionTimeout", "5");
  EXPECT_EQ(f.ini.GetConnectionTimeout(), 5000);
  f.ini.SetConnectionTimeout(5000);
  EXPECT_EQ(f.ini.GetString("Socket", "ConnectionTimeout", ""), "5");
  EXPECT_EQ(f.ini.GetTimeout(), 60000) << "default";
  EXPECT_EQ(f.ini.GetAllGuide(), 0);
  f.ini.SetAllGuide(1);
  EXPECT_GT(f.ini.GetAllGuide(), 0);
}

TEST(AppSettings, MessagesAndDateTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, ""},
      {26, "該当レコード取得に失敗しました。"},
      {106, "ソケット受信エラーです。"},
      {3, "コード 3 のエラーが発生しました。"},
      {27, "コード 27 のエラーが発生しました。"},
      {115, "コード 115 のエラーが発生しました。"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZezidiruErrorText(c.code), c.text) << c.code;

  const OleDateTime day(2026, 9, 8, 0, 0, 0);  // a Tuesday
  EXPECT_EQ(FormatDateJapanese(day, 0), "2026年 9月 8日火曜日");
  EXPECT_EQ(FormatDateJapanese(day, 1), "9月 8日火曜日");
  EXPECT_EQ(FormatDateJapanese(day, 2), " 8日火曜日");
  EXPECT_EQ(FormatDateJapanese(day, 3), "");
  EXPECT_EQ(FormatMonthDay(day), "9月 8日");
  EXPECT_EQ(FormatHourMinute("09:30"), "09時30分");
  for (const auto& [d, week] : {std::pair{7, 1}, {8, 2}, {29, 5}})
    EXPECT_EQ(WeekOfMonth(OleDateTime(2026, 9, d, 0, 0, 0)), week) << d;
  EXPECT_TRUE(IsDifferentMonth(day, OleDateTime(2025, 9, 8, 0, 0, 0)));
  EXPECT_FALSE(IsDifferentMonth(day, OleDateTime(2026, 9, 30, 0, 0, 0)));
}

// The program itself: started with its own folders, it makes its settings
// file from the shipped template and ends cleanly, writing back its
// connection time-outs.
// The program without a display, without an address file and so without a
// server: it says what is missing, opens its window all the same, reports
// that it cannot connect, and ends cleanly on the stop signal, writing its
// settings back.
TEST(AppProgram, StartsWithoutAServerAndEndsOnTheStopSignal) {
  const std::string root = testsupport::makeTempDir("ruriveda-run");
  servertest::ServerProcess::MakeFolders(root);
  QProcess program;
  program.setProcessEnvironment(servertest::ServerProcess::Environment(root, 0, testsupport::binDir() + "/data"));
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString(testsupport::binDir() + "/Ruriveda4"), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  // The connection is tried once the window is up; its box goes to the output.
  const QString cannotConnect = QString::fromStdString(ZezidiruErrorText(109));
  QString output;
  for (int i = 0; i < 60 && !output.contains(cannotConnect); ++i) {
    program.waitForReadyRead(500);
    output += QString::fromUtf8(program.readAll());
  }
  EXPECT_TRUE(output.contains(QString::fromUtf8("次のサーバー設定ファイルが見つかりません。"))) << output.toStdString();
  ASSERT_TRUE(output.contains(cannotConnect)) << output.toStdString();
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::string ini = root + "/home/Documents/Orlo/カナリエ Ver4/Ruriveda4.ini";
  EXPECT_EQ(ini::GetProfileString(ini, "Socket", "ConnectionTimeout", ""), "30");
  EXPECT_EQ(ini::GetProfileString(ini, "Setup", "MaxHistorys", ""), "30") << "from the shipped template";
}
