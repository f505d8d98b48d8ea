// The appointment server's data manager on its databases: new database files
// from the template, the information window's figures, the CSV round trip
// of the appointment tables, the keys of the three databases, and the
// program's message table.
#include <gtest/gtest.h>

#include <filesystem>

#include "DBConnection.h"
#include "IniFile.h"
#include "PlanServerApp.h"
#include "PlanTestDb.h"
#include "TestSupport.h"
#include "SharedResultCodes.h"

namespace fs = std::filesystem;
using namespace plantest;

namespace {
// Every appointment of the database as text, in ID order.
std::string AppointmentsText(SCH_SvrDataManager& m) {
  std::vector<CAppointData> list;
  // Selecting by person 1 is enough here because the round trip test stores both its appointments
  // under that person. An appointment with another person ID would not appear in the text.
  m.AppointTable().SelectPerson(1, 2, list);
  std::string text;
  for (const CAppointData& a : list)
    text += std::to_string(a.nID) + " " + a.date.ToIsoText() + " " + a.sName + " " + a.sBikou + "\n";
  return text;
}
}  // namespace

class PlanDataManager : public PlanServerFixture {
 protected:
  // Only the appointment database is open at the start. A test that needs the holiday or chart
  // database connects it itself, so it can choose the path and the key first.
  void SetUp() override { StartServer(Databases{true, false, false}); }
};

TEST_F(PlanDataManager, FileInformationShowsThePeriodAndCounts) {
  PlanFileInfo info = manager->GetFileInfo();
  // Joining both dates with a bar checks them in one comparison: two empty strings leave just "|".
  EXPECT_EQ(info.firstDate + "|" + info.lastDate, "|") << "an empty table shows no dates";
  EXPECT_EQ(info.appointments, 0);

  int id = 0;
  ASSERT_EQ(manager->AppointTable().Add(Appointment(OleDateTime(2026, 3, 4, 9, 0, 0), "一人目", 1), &id), 0);
  // The closed-day figure counts stored rules, not calendar days, so this one recurring rule gives
  // 1.
  CKyusinData rule = Rule(2, 0, 0, 0);
  ASSERT_EQ(manager->KyusinTable().AddRule(rule), 0);
  info = manager->GetFileInfo();
  // Months and days below 10 are padded with a space to two places, unlike the "11月30日" further
  // down.
  EXPECT_EQ(info.firstDate, "2026年 3月 4日");
  EXPECT_EQ(info.lastDate, "2026年 3月 4日") << "one appointment is start and end";
  EXPECT_EQ(info.closedDays, 1);

  ASSERT_EQ(manager->AppointTable().Add(Appointment(OleDateTime(2027, 11, 30, 18, 0, 0), "二人目", 1), &id), 0);
  info = manager->GetFileInfo();
  EXPECT_EQ(info.lastDate, "2027年11月30日");
  EXPECT_EQ(info.appointments, 2);
}

TEST_F(PlanDataManager, NewDatabaseFilesComeFromTheTemplate) {
  int id = 0;
  // This record tells the two databases apart later: APPOINT.GET 1 finds it while the first
  // database is open and finds nothing once the new one has replaced it.
  ASSERT_EQ(manager->AppointTable().Add(Appointment(OleDateTime(2026, 3, 4, 9, 0, 0), "残る", 1), &id), 0);
  // Without the template the open database stays open and answering.
  const char* data = std::getenv("ORLO_DATA_DIR");
  // The value is copied before setenv runs, because changing the variable can invalidate the
  // pointer getenv returned.
  const std::string shipped = data ? data : "";
  // The test's own folder holds no file under the template's name, so the copy fails before the
  // open database is given up.
  setenv("ORLO_DATA_DIR", dir.c_str(), 1);
  EXPECT_EQ(manager->CreateDBFile(dir + "/new.sch"), CServerDataManager::kErrCopy);
  setenv("ORLO_DATA_DIR", shipped.c_str(), 1);
  EXPECT_TRUE(manager->IsConnected());
  EXPECT_EQ(Ask("APPOINT.GET 1").substr(0, 7), "OK 0000");

  // Over an existing file: a fresh copy of the template, opened.
  ASSERT_TRUE(testsupport::writeFile(dir + "/new.sch", "not a database"));
  EXPECT_EQ(manager->CreateDBFile(dir + "/new.sch"), 0);
  EXPECT_EQ(manager->Connection().GetDataSource(), dir + "/new.sch");
  // The code is hexadecimal: 001A is 26, the "no such record" entry of the message table. The
  // fresh copy has no appointment 1.
  EXPECT_EQ(Ask("APPOINT.GET 1").substr(0, 7), "NG 001A");
  EXPECT_EQ(ini::GetProfileString(dir + "/PlanServer4.ini", "Setup", "DBFilePath", ""), dir + "/new.sch");

  // The list starts with three foreign entries to show that the call replaces its contents instead
  // of appending to them.
  std::vector<std::string> tables = {"x", "y", "z"};
  EXPECT_TRUE(manager->GetAllTableList(tables));
  EXPECT_EQ(tables, (std::vector<std::string>{"予約", "休診日"}));
}

TEST_F(PlanDataManager, TheAppointmentTablesMakeTheCsvRoundTrip) {
  int id = 0;
  // The texts carry what a CSV field can break on: double quotes, a comma and, in the next record,
  // a line break. The apostrophe and the midnight time are further edge cases.
  ASSERT_EQ(manager->AppointTable().Add(Appointment(OleDateTime(2026, 3, 4, 9, 30, 0), "山田 \"太郎\"", 1, "a,b"), &id), 0);
  ASSERT_EQ(manager->AppointTable().Add(Appointment(OleDateTime(2026, 3, 5, 0, 0, 0), "O'Neil", 1, "改行\n後"), &id), 0);
  // 46085 is the day number of 2026-03-04, counted from 1899-12-30.
  CKyusinData rule = Rule(4, 1, 46085, 0);
  ASSERT_EQ(manager->KyusinTable().AddRule(rule), 0);
  const std::string before = AppointmentsText(*manager);
  const std::string folder = dir + "/export";
  fs::create_directory(folder);
  ASSERT_EQ(manager->ExportDBFile(folder), 0);
  EXPECT_TRUE(fs::exists(folder + "/予約.csv"));
  EXPECT_TRUE(fs::exists(folder + "/休診日.csv"));

  // The import goes into an empty copy of the template, so whatever is read back below can only
  // have come from the CSV files.
  ASSERT_TRUE(CopyShipped(SCH_SvrDataManager::kDbTemplate, dir + "/restored.sch"));
  ASSERT_TRUE(manager->ConnectTo(dir + "/restored.sch"));
  ASSERT_EQ(manager->ImportDBFile(folder, dir + "/restored.sch"), 0);
  EXPECT_EQ(AppointmentsText(*manager), before);
  CKyusinData back;
  EXPECT_EQ(manager->KyusinTable().Get(1, back), 0);
  EXPECT_EQ(back.nValue1, 46085);
}

// Each database has its own key setting: the appointment and holiday
// databases the server's own, the chart database the chart server's.
TEST_F(PlanDataManager, EachDatabaseOpensWithItsOwnKey) {
  // The setting changes after the appointment database was opened with its earlier key, so the
  // holiday connection must read the key when it connects. Neither the "keyed" folder nor the file
  // exists yet; connecting makes them.
  ini.WriteString("Setup", "DBPassword", "praxis-key");
  const std::string holidays = dir + "/keyed/HOLIDAYDB.sch";
  ASSERT_TRUE(manager->ConnectToHolidayDB(holidays));
  EXPECT_EQ(CDBConnection("praxis-key").Connect(holidays), 0) << "the made file has the setting's key";
  EXPECT_NE(CDBConnection(CPlanSvrIniFile::kDefaultDBPassword).Connect(holidays), 0);

  const std::string chart = dir + "/chart.dov";
  ASSERT_TRUE(MakeChartDatabase(chart, {{1, "山田太郎", "ヤマダタロウ"}}));
  {
    // MakeChartDatabase applies the default key, so the file is opened with that one and then
    // changed. The block ends this connection before the manager tries the file.
    CDBConnection rekey(CPlanSvrIniFile::kDefaultDBPassword);
    ASSERT_EQ(rekey.Connect(chart), 0);
    ASSERT_TRUE(rekey.ChangePassword("chart-key"));
  }
  EXPECT_FALSE(manager->ConnectToDovraDB(chart)) << "the chart server's settings do not name the key yet";
  EXPECT_EQ(messages.back(), "ソラベルデータベースへの接続に失敗しました。");
  const std::string chartSettings = CPlanSvrIniFile::DovraIniPath();
  fs::create_directories(fs::path(chartSettings).parent_path());
  ASSERT_TRUE(ini::WriteProfileString(chartSettings, "Setup", "DBPassword", "chart-key"));
  ASSERT_TRUE(ini::WriteProfileString(chartSettings, "Setup", "DBFilePath", chart));
  EXPECT_EQ(CPlanSvrIniFile::GetDovraDBPath(), chart);
  EXPECT_TRUE(manager->ConnectToDovraDB(chart));
  EXPECT_EQ(Ask("PERSON.GETPLIST 山").substr(0, 7), "OK 0000");
  fs::remove(chartSettings);
  EXPECT_EQ(CPlanSvrIniFile::GetDovraDBPath(), "") << "no chart server settings, no chart database";
}

TEST_F(PlanDataManager, AHolidayDatabaseThatDoesNotOpenIsReported) {
  ASSERT_TRUE(testsupport::writeFile(dir + "/broken.sch", "not a database"));
  EXPECT_FALSE(manager->ConnectToHolidayDB(dir + "/broken.sch"));
  EXPECT_EQ(messages.back(), "祝日データベースへの接続に失敗しました。");
  // The answer's header is 32 bytes long, so the rest is the body: a count of 0. The verb is still
  // answered without a holiday database.
  EXPECT_EQ(Ask("HOLYDAY.GETYEARALL 2026").substr(32), IntToBytes(0));
}

TEST(PlanServerErrors, TextsOfTheTable) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{0, ""},
               {1, "サーバーのデータベース処理でエラーがありました。"},
               {7, "ファイルコピーに失敗しました。"},
               {11, "CSVファイルへのエクスポートに失敗しました。"},
               {26, "該当レコードが見つかりません。"},
               {3, "コード 3 のエラーが発生しました。"},
               {27, "コード 27 のエラーが発生しました。"},
               {-5, "コード -5 のエラーが発生しました。"}};
  // Codes without an entry of their own, such as 3, 27 and -5, get a general sentence containing
  // the number.
  for (const Case& c : cases) EXPECT_EQ(PlanServerErrorMessage(c.code), c.text) << c.code;
  // The general sentence begins with "コード ", so this prefix would reveal a shared code that has no
  // text of its own.
  for (const int code : servertest::kSharedResultCodes)
    EXPECT_FALSE(PlanServerErrorMessage(code).starts_with("コード ")) << code;
}
