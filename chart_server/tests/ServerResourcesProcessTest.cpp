// The chart server program under clients that take more than their share:
// many idle connections against a small limit of open files, and a client
// that pipelines long answers and never reads them.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "ByteImage.h"
#include "tests/ChartDbFixture.h"
#include "DovraSvrIniFile.h"
#include "PersonTable.h"
#include "ServerApp.h"
#include "ServerDataManager.h"
#include "ServerProcessFixture.h"

using testsupport::RawClient;
using testsupport::RequestFrame;

namespace {
// A value of /proc/<pid>/status or /proc/<pid>/limits: the first number
// after the label; -1 when missing.
long long ProcValue(long long pid, const char* file, const std::string& label, int skip = 0) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(label, 0) != 0) continue;
    std::istringstream rest(line.substr(label.size()));
    std::string word;
    long long value = -1;
    for (int i = 0; i <= skip && rest >> word;) {
      if (word.find_first_not_of("0123456789") != std::string::npos) continue;
      value = std::stoll(word);
      ++i;
    }
    return value;
  }
  return -1;
}

// Patients with their addresses and notes filled, as a practice has them.
bool SeedPatients(const std::string& path, int count) {
  CDBConnection conn{CDovraSvrIniFile::kDefaultDBPassword};
  if (conn.Connect(path) != 0) return false;
  CPersonTable persons(&conn);
  persons.SetCounterTableName("個人情報カウンタ");
  CTransaction tx(conn);
  std::string street;
  for (int i = 0; i < 20; ++i) street += "東京都千代田区";
  for (int i = 0; i < count; ++i) {
    CPerson p = chartdb::Patient("患者" + std::to_string(i), "カンジャ", 1950 + i % 50, 1 + i % 2);
    chartdb::Put(p, chartdb::Text("住所１", street.substr(0, 180)));
    chartdb::Put(p, chartdb::Text("住所２", street.substr(0, 180)));
    chartdb::Put(p, chartdb::Text("備考", street.substr(0, 240)));
    int id = -1;
    if (persons.AddWithID(p, &id) != 0) return false;
  }
  tx.Commit();
  return true;
}
}  // namespace

class ServerResources : public ServerProcessTest {
 protected:
  void TearDown() override { server.Stop(); }
  long long Pid() { return server.Process().processId(); }
  servertest::ServerProcess server;
};

TEST_F(ServerResources, TheOpenFileLimitIsRaisedToWhatTheSystemAllows) {
  rlimit own{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
  const long long hard = std::min<long long>(static_cast<long long>(own.rlim_max), 4096);
  if (hard <= 256) GTEST_SKIP() << "the system allows no more than 256 open files";
  server.LimitOpenFiles(256, hard);
  ASSERT_EQ(StartListening(server), "");
  EXPECT_EQ(ProcValue(Pid(), "limits", "Max open files"), hard);
}

TEST_F(ServerResources, ClientsBeyondWhatTheDescriptorsAllowAreRefusedAndTheServerLives) {
  // This test's own connections need room too.
  RaiseOpenFileLimit();
  WriteSettings("[Setup]\nLog=1\n");
  // All from this one address: its own share must not be what refuses them.
  testsupport::writeFile(DocumentsFolder() + "/TcpipSettings.ini", "[TCPIP]\nMaxClientsPerAddress=1000\n");
  server.LimitOpenFiles(256, 256);
  ASSERT_EQ(StartListening(server), "");
  const int served = CServerDataManager::MaxClientsForDescriptors(256);
  // More connections than the server has descriptors.
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 300; ++i) {
    idle.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(idle.back()->Connected()) << "connection " << i;
  }
  int refused = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (refused < 300 - served && std::chrono::steady_clock::now() < end) {
    refused = 0;
    for (auto& client : idle) refused += client->WaitClosed(0) ? 1 : 0;
  }
  // None more than that.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  refused = 0;
  for (auto& client : idle) refused += client->WaitClosed(0) ? 1 : 0;
  // The connections that probed for the server's start may still count.
  EXPECT_GE(refused, 300 - served);
  EXPECT_LE(refused, 300 - served + 2);
  EXPECT_NE(TraceText().find("接続数が上限"), std::string::npos) << "no trace line for the refused clients";
  // Places that free up are taken again, and the server keeps serving.
  idle.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RawClient next(port);
  ASSERT_TRUE(next.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(next.ReadAnswer().substr(0, 7), "OK 0000");
  EXPECT_EQ(server.Process().state(), QProcess::Running);
}

TEST_F(ServerResources, AnswersAClientDoesNotReadNeitherPileUpNorKeepOthersWaiting) {
  // Every patient-list answer then takes some hundreds of kilobytes.
  std::filesystem::remove(Shipped() + "/DEFAULT_DOVRADB.dov");
  ASSERT_TRUE(chartdb::MakeChartDatabase(Shipped() + "/DEFAULT_DOVRADB.dov"));
  ASSERT_TRUE(SeedPatients(Shipped() + "/DEFAULT_DOVRADB.dov", 1000));
  ASSERT_EQ(StartListening(server), "");
  RawClient reader(port);
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += RequestFrame("PERSON.GETALL ID");
  ASSERT_TRUE(reader.Send(flood));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RawClient other(port);
  ASSERT_TRUE(other.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(other.ReadAnswer(10000).substr(0, 7), "OK 0000") << "another client waited for the unread answers";
  const long long rssKb = ProcValue(Pid(), "status", "VmRSS:");
  EXPECT_LT(rssKb, 300 * 1024) << "answers nobody reads are piling up";
  // The client that starts reading gets its answers, whole and in order.
  for (int i = 0; i < 5; ++i) {
    const std::string answer = reader.ReadAnswer(10000);
    ASSERT_GE(answer.size(), 36u) << i;
    EXPECT_EQ(answer.substr(0, 21), "OK 0000 PERSON.GETALL") << i;
    EXPECT_EQ(BytesToInt(answer, 32), 1000) << i;
  }
}

// Connections that hold an unfinished frame are closed after the set time;
// one address holds no more than its share of the connections; a client
// that holds nothing unfinished stays connected however long it is quiet.
TEST_F(ServerResources, HalfSentFramesAreClosedAndOneAddressTakesOnlyItsShare) {
  WriteSettings("[Setup]\nLog=1\n");
  testsupport::writeFile(DocumentsFolder() + "/TcpipSettings.ini",
                         "[TCPIP]\nFrameTimeout=2\nMaxClientsPerAddress=3\n");
  ASSERT_EQ(StartListening(server), "");
  // The probes of the start may still be counted for a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RawClient quiet(port);
  ASSERT_TRUE(quiet.Connected());
  ASSERT_TRUE(quiet.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(quiet.ReadAnswer().substr(0, 7), "OK 0000");
  std::vector<std::unique_ptr<RawClient>> halfSent;
  for (int i = 0; i < 2; ++i) {
    halfSent.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(halfSent.back()->Send(RequestFrame("REQ.STATUS").substr(0, 2)));
  }
  // The address's share is taken: one more is refused at once.
  RawClient beyond(port);
  EXPECT_TRUE(beyond.WaitClosed(2000)) << "a fourth connection from one address was kept";
  for (auto& client : halfSent) EXPECT_FALSE(client->WaitClosed(0)) << "closed before its time";
  for (auto& client : halfSent) EXPECT_TRUE(client->WaitClosed(6000)) << "a half-sent frame kept its connection";
  EXPECT_NE(TraceText().find("未完の電文"), std::string::npos);
  // The quiet client is still served, and places are free again.
  EXPECT_FALSE(quiet.Closed());
  ASSERT_TRUE(quiet.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(quiet.ReadAnswer().substr(0, 7), "OK 0000");
  RawClient next(port);
  ASSERT_TRUE(next.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(next.ReadAnswer().substr(0, 7), "OK 0000");
}
