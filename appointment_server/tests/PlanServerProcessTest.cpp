// The appointment server program itself: started on a free port with its
// own folders, the shipped data of the build and a chart database named by
// the chart server's settings; every verb spoken over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "Archive.h"
#include "ByteImage.h"
#include "ClientSocket.h"
#include "DatabaseLock.h"
#include "GeneralRequest.h"
#include "HolidayFiles.h"
#include "HolidayInfo.h"
#include "IniFile.h"
#include "PasswordStore.h"
#include "PlanServerApp.h"
#include "PlanSvrIniFile.h"
#include "PlanTestDb.h"
#include "RawClient.h"
#include "Registry.h"
#include "ServerProcess.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using namespace plantest;
using testsupport::RawClient;
using testsupport::RequestFrame;

namespace {
std::string Head(const std::string& answer) { return answer.substr(0, 7); }
std::string Body(const std::string& answer) { return answer.size() > 32 ? answer.substr(32) : std::string(); }

// "M/D name" of a holiday answer's map.
std::vector<std::string> HolidayDays(const std::string& body) {
  std::vector<std::string> out;
  if (body.size() < 8) return out;
  Archive ar(std::string_view(body).substr(4));
  std::int32_t count = 0;
  ar >> count;
  for (std::int32_t i = 0; i < count; ++i) {
    OleDateTime date;
    date.Read(ar);
    CHolidayInfo h;
    h.Serialize(ar);
    out.push_back(std::to_string(date.GetMonth()) + "/" + std::to_string(date.GetDay()) + " " + h.sName);
  }
  return out;
}
}  // namespace

class PlanServerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareRoot();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StartServer());
    // The start includes the 5-second same-server check.
    ASSERT_EQ(server.WaitUntilListening([this] { return RawClient(port).Connected(); },
                                        std::chrono::milliseconds(100), std::chrono::seconds(25)),
              "");
    client = std::make_unique<RawClient>(port);
    ASSERT_TRUE(client->Connected());
  }
  void TearDown() override {
    client.reset();
    server.Stop();
  }
  // The folders, shipped data and chart server settings of a run, and its port.
  void PrepareRoot() {
    App();
    ASSERT_TRUE(fs::exists(Exe())) << Exe();
    root = testsupport::makeTempDir("planserver");
    servertest::ServerProcess::MakeFolders(root);
    fs::create_directories(root + "/shipped");
    fs::copy(BinDir() + "/data", root + "/shipped", fs::copy_options::recursive);
    PrepareChartServer();
    port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
  }
  static std::string Exe() { return BinDir() + "/PlanServer4"; }
  bool StartServer() { return server.Start(Exe(), root, port, root + "/shipped", CPlanServerApp::kPortVariable); }
  // The chart server's settings name a chart database with patients.
  virtual void PrepareChartServer() {
    const std::string chart = root + "/chart/DovraDB.dov";
    fs::create_directories(root + "/chart");
    ASSERT_TRUE(MakeChartDatabase(chart, {{1, "山田太郎", "ヤマダタロウ"}, {2, "小山花子", "コヤマハナコ"}}));
    const std::string settings = root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
    fs::create_directories(settings);
    ASSERT_TRUE(ini::WriteProfileString(settings + "/DovraServer4.ini", "Setup", "DBFilePath", chart));
  }
  std::string Ask(const std::string& text, const std::string& block = std::string()) {
    if (!client->Send(RequestFrame(text, block))) return "(not sent)";
    return client->ReadAnswer(10000);
  }
  std::string DataFolder() const { return root + "/data/Orlo/" + CPlanServerApp::kProductName; }
  std::string DocumentsFolder() const { return root + "/home/Documents/Orlo/" + CPlanServerApp::kProductName; }

  std::string root;
  int port = 0;
  servertest::ServerProcess server;
  std::unique_ptr<RawClient> client;
};

TEST_F(PlanServerProcess, FirstStartMakesItsDatabasesAndLoadsTheShippedHolidays) {
  EXPECT_TRUE(fs::exists(DocumentsFolder() + "/" + CPlanServerApp::kFirstDbName));
  EXPECT_TRUE(fs::exists(DataFolder() + "/HOLIDAYDB.sch")) << "the missing holiday database is made";
  EXPECT_TRUE(fs::exists(DataFolder() + "/HolidayFiles/REG_Holiday_2026.txt")) << "delivered and loaded";
  EXPECT_FALSE(fs::exists(DataFolder() + "/HolidayFiles/Holiday_2026.txt"));
  // The registry of this run lives in its own config folder.
  const std::string registry = root + "/config/Orlo/" + RegistryFileName(kAppointmentServerRegistryKey);
  EXPECT_FALSE(ini::GetSectionNames(registry).empty()) << registry;

  const std::vector<std::string> official2026 = {
      "1/1 元日",         "1/12 成人の日",     "2/11 建国記念の日", "2/23 天皇誕生日",   "3/20 春分の日",
      "4/29 昭和の日",    "5/3 憲法記念日",    "5/4 みどりの日",    "5/5 こどもの日",    "5/6 振替休日",
      "7/20 海の日",      "8/11 山の日",       "9/21 敬老の日",     "9/22 国民の休日",   "9/23 秋分の日",
      "10/12 スポーツの日", "11/3 文化の日",   "11/23 勤労感謝の日"};
  const std::string answer = Ask("HOLYDAY.GETYEARALL 2026");
  EXPECT_EQ(Head(answer), "OK 0000");
  EXPECT_EQ(HolidayDays(Body(answer)), official2026);
  EXPECT_EQ(HolidayDays(Body(Ask("HOLYDAY.GETYEARALL 2000"))).size(), 15u) << "every shipped year is loaded";
}

TEST_F(PlanServerProcess, EveryVerbIsAnswered) {
  CClientSocket socket;
  socket.SetServer("127.0.0.1", port);
  socket.SetConnectTimeout(5000);
  socket.SetResponseTimeout(5000);
  ASSERT_EQ(socket.Connect(), 0);
  CGeneralRequest general(socket);
  std::string version;
  EXPECT_EQ(general.GetVersion(version), 0);
  EXPECT_EQ(version, "4.0.0");
  int status = 0;
  EXPECT_EQ(general.GetStatus(status), 0);
  EXPECT_EQ(status, 2) << "listening";
  EXPECT_TRUE(socket.DBExists("Zezidiru"));
  EXPECT_TRUE(socket.DBExists("Dovra"));
  socket.Disonnect();

  CAppointData appoint = Appointment(OleDateTime(2026, 9, 22, 10, 0, 0), "山田太郎", 1, "初回");
  const std::string added = Ask("APPOINT.ADD", Serialize(appoint));
  ASSERT_EQ(Head(added), "OK 0000");
  const int id = BytesToInt(Body(added), 0);
  EXPECT_EQ(id, 1);
  appoint.nID = id;
  CKyusinData rule = Rule(1, 0, 0, 1);
  const std::string ruleAnswer = Ask("KYUSIN.ADD", Serialize(rule));
  ASSERT_EQ(Head(ruleAnswer), "OK 0000");
  rule.nID = 1;
  const std::string ruleImage = Serialize(rule);
  EXPECT_EQ(Body(ruleAnswer), IntToBytes(static_cast<int>(ruleImage.size())) + ruleImage);

  struct Case {
    std::string text;
    std::string head;
    std::string body;  // "*": not compared
  } cases[] = {
      {"APPOINT.GET 1", "OK 0000", IntToBytes(static_cast<int>(Serialize(appoint).size())) + Serialize(appoint)},
      {"APPOINT.GETDAYALL 2026/09/22", "OK 0000", ListBody<CAppointData>({appoint})},
      {"APPOINT.GETMONALL 2026 9", "OK 0000", ListBody<CAppointData>({appoint})},
      {"APPOINT.GETPSNALL 1 2", "OK 0000", ListBody<CAppointData>({appoint})},
      {"KYUSIN.GET 1", "OK 0000", IntToBytes(static_cast<int>(ruleImage.size())) + ruleImage},
      {"KYUSIN.GETMONALL 2026 9", "OK 0000", ListBody<CKyusinData>({rule})},
      {"PERSON.GETPLIST 山", "OK 0000", "*"},
      {"PERSON.GETALL フリガナ", "OK 0000", "*"},
      {"REQ.STATUS", "OK 0000", IntToBytes(2)},
      {"APPOINT.UPD 1", "NG 0001", ""},
  };
  for (const Case& c : cases) {
    const std::string answer = Ask(c.text);
    EXPECT_EQ(Head(answer), c.head) << c.text;
    if (c.body != "*") {
      EXPECT_EQ(Body(answer), c.body) << c.text;
    }
  }
  EXPECT_EQ(BytesToInt(Body(Ask("PERSON.GETALL フリガナ")), 0), 2) << "both patients of the chart database";

  appoint.sBikou = "変更";
  EXPECT_EQ(Head(Ask("APPOINT.UPD 1", Serialize(appoint))), "OK 0000");
  EXPECT_EQ(Head(Ask("KYUSIN.DEL", Serialize(rule))), "OK 0000");
  EXPECT_EQ(Body(Ask("KYUSIN.GETMONALL 2026 9")), IntToBytes(0));
  EXPECT_EQ(Head(Ask("APPOINT.DEL 1")), "OK 0000");
  EXPECT_EQ(Head(Ask("APPOINT.GET 1")), "NG 001A");
  EXPECT_EQ(Head(Ask("REQ.TERMINATE 3000")), "OK 0000");
  EXPECT_EQ(server.Process().state(), QProcess::Running);
}

// Another program holds the appointment database locked: the appointment
// waits for the lock while other clients are answered, and is stored once
// when the lock ends.
TEST_F(PlanServerProcess, OtherClientsAreAnsweredWhileAnAppointmentWaitsForTheLock) {
  testsupport::DatabaseLock lock(DocumentsFolder() + "/" + CPlanServerApp::kFirstDbName,
                                 CPlanSvrIniFile::kDefaultDBPassword);
  ASSERT_TRUE(lock.Held());
  CAppointData appoint = Appointment(OleDateTime(2026, 9, 24, 10, 0, 0), "待機花子", 0, "");
  ASSERT_TRUE(client->Send(RequestFrame("APPOINT.ADD", Serialize(appoint))));
  EXPECT_EQ(client->Read(1, 200), "") << "answered before the lock ended";
  RawClient other(port);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(other.Send(RequestFrame("REQ.VERSION")));
  EXPECT_EQ(Head(other.ReadAnswer(500)), "OK 0000") << "another client waits for the lock";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(client->Read(1, 0), "") << "answered before the lock ended";
  lock.Release();
  EXPECT_EQ(Head(client->ReadAnswer(3000)), "OK 0000");
  EXPECT_EQ(BytesToInt(Body(Ask("APPOINT.GETDAYALL 2026/09/24")), 0), 1) << "stored once";
}

// No chart server on this computer: its database is skipped without a word
// and the appointments are served.
class PlanServerWithoutChartServer : public PlanServerProcess {
 protected:
  void PrepareChartServer() override {}
};

TEST_F(PlanServerWithoutChartServer, ListensAndAnswersPatientsWithNothing) {
  EXPECT_EQ(Ask("DB.EXISTS Dovra"), Header(true, 6, "DB.EXISTS Dovra", 0));
  EXPECT_EQ(Ask("PERSON.GETPLIST 山"), Header(true, 0, "PERSON.GETPLIST 山", 0));
  EXPECT_EQ(Ask("DB.EXISTS Zezidiru"), Header(true, 0, "DB.EXISTS Zezidiru", 0));
}

// A chart or holiday database that is named but cannot be opened stops the
// start before the holidays are loaded and before listening; without a
// screen the program ends with the status of a database that cannot be
// opened.
class PlanServerStart : public PlanServerProcess {
 protected:
  void SetUp() override { PrepareRoot(); }
  void TearDown() override {}
};

TEST_F(PlanServerStart, ADatabaseThatCannotBeOpenedStopsTheStart) {
  const struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* said;
  } cases[] = {
      {"chart database",
       [this] {
         fs::remove(root + "/chart/DovraDB.dov");
         testsupport::writeFile(root + "/chart/DovraDB.dov", std::string(4096, 'x'));
       },
       "ソラベルデータベースへの接続に失敗しました。"},
      {"holiday database",
       [this] {
         fs::create_directories(DataFolder());
         testsupport::writeFile(DataFolder() + "/HOLIDAYDB.sch", std::string(4096, 'x'));
       },
       "祝日データベースへの接続に失敗しました。"},
  };
  for (const Case& c : cases) {
    if (&c != cases) PrepareRoot();
    ASSERT_FALSE(HasFatalFailure());
    c.spoil();
    servertest::ServerProcess run;
    run.KeepErrors();
    ASSERT_TRUE(run.Start(Exe(), root, port, root + "/shipped", CPlanServerApp::kPortVariable)) << c.name;
    EXPECT_EQ(run.WaitForExit(std::chrono::seconds(20)), CPlanServerApp::kExitNoDatabase) << c.name << "\n"
                                                                                           << run.Errors();
    EXPECT_NE(run.Errors().find(c.said), std::string::npos) << c.name << "\n" << run.Errors();
    EXPECT_FALSE(fs::exists(DataFolder() + "/HolidayFiles/REG_Holiday_2026.txt"))
        << c.name << ": the holidays were loaded";
  }
}

// A first start on a fresh machine: both servers started at the same moment
// on one home, the appointment server first. The chart server makes its
// database and names it in its settings only after this server has read
// them; the chart database is found once it is there, without a restart.
class PlanServerBesideAFreshChartServer : public PlanServerProcess {
 protected:
  void SetUp() override { PrepareRoot(); }
  void TearDown() override {
    client.reset();
    server.Stop();
    chart.Stop();
  }
  void PrepareChartServer() override {}
  servertest::ServerProcess chart;
};

TEST_F(PlanServerBesideAFreshChartServer, FindsTheChartDatabaseOnceTheChartServerHasMadeIt) {
  int chartPort = servertest::FreePortPair();
  for (int i = 0; i < 20 && (chartPort == 0 || std::abs(chartPort - port) < 2); ++i)
    chartPort = servertest::FreePortPair();
  ASSERT_TRUE(chartPort != 0 && std::abs(chartPort - port) >= 2);
  const std::string chartExe = BinDir() + "/DovraServer4";
  ASSERT_TRUE(fs::exists(chartExe)) << chartExe;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(StartServer());
  ASSERT_TRUE(chart.Start(chartExe, root, chartPort, root + "/shipped"));
  ASSERT_EQ(server.WaitUntilListening([this] { return RawClient(port).Connected(); }, std::chrono::milliseconds(100),
                                      std::chrono::seconds(30)),
            "");
  client = std::make_unique<RawClient>(port);
  ASSERT_TRUE(client->Connected());
  const std::string there = Header(true, 0, "DB.EXISTS Dovra", 0);
  std::string answer;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    answer = Ask("DB.EXISTS Dovra");
    if (answer == there) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_EQ(answer, there) << "the chart database was not found within 30 s";
  const std::string settings = root + "/home/Documents/Orlo/ソラベルサーバー Ver4/DovraServer4.ini";
  EXPECT_FALSE(ini::GetProfileString(settings, "Setup", "DBFilePath", "").empty());
  // The customer list: the chart server's new database has no patients, and
  // says so with a list (no list at all stands for no chart database).
  EXPECT_EQ(Ask("PERSON.GETALL 名前"), Header(true, 0, "PERSON.GETALL 名前", 4) + IntToBytes(0));
}
