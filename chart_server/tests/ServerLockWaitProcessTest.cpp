// The chart server program while another program holds its database or the
// cash book locked: the request that needs the file waits, every other
// client is answered meanwhile, and the waiting request is answered (and
// stored once) when the lock ends, or as before once its wait is over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ByteImage.h"
#include "DBConnection.h"
#include "DovraSvrIniFile.h"
#include "RendoKey.h"
#include "RequestBase.h"
#include "ServerProcessFixture.h"
#include "tests/ChartDbFixture.h"
#include "tests/DatabaseLock.h"

using testsupport::DatabaseLock;
using testsupport::RawClient;
using testsupport::RequestFrame;

namespace {
using Clock = std::chrono::steady_clock;

std::string Head(const std::string& answer) { return answer.substr(0, 7); }
// The echo of the request in an answer, blanks behind it dropped.
std::string Echo(const std::string& answer) {
  if (answer.size() < 28) return std::string();
  const std::string echo = answer.substr(8, 20);
  return echo.substr(0, echo.find_last_not_of(' ') + 1);
}
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
// Rows of a query's first column, read the way another program reads the file.
long long CountRows(const std::string& path, const std::string& key, const std::string& sql) {
  CDBConnection db(key);
  db.SetUseWriteAheadLog(false);
  if (db.Connect(path) != 0) return -1;
  return db.Execute(sql).GetInt64(0);
}
}  // namespace

class ServerLockWait : public ServerProcessTest {
 protected:
  void SetUp() override {
    ServerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    // The real database template: the patients and charts stored here are
    // those of a practice.
    std::filesystem::copy_file(ProgramFolder() + "/data/DEFAULT_DOVRADB.dov", Shipped() + "/DEFAULT_DOVRADB.dov",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(StartListening(server), "");
  }
  void TearDown() override { server.Stop(); }

  std::string Database() const { return DocumentsFolder() + "/DovraDB.dov"; }
  long long Patients(const std::string& name) const {
    return CountRows(Database(), CDovraSvrIniFile::kDefaultDBPassword,
                     "SELECT count(*) FROM \"個人情報\" WHERE \"名前\" = '" + name + "'");
  }
  static std::string PatientBlock(const std::string& name) {
    return LengthAndImage(chartdb::Patient(name, "カンジャ", 1970, 1));
  }
  // While the writer waits: another client's version request is answered
  // at once, and the writer has no answer yet.
  void OthersAreAnsweredWhileTheWriterWaits(RawClient& writer) {
    // Meanwhile the server has taken up the writer's request.
    EXPECT_EQ(writer.Read(1, 200), "") << "answered before the lock ended";
    RawClient other(port);
    ASSERT_TRUE(other.Connected());
    const auto start = Clock::now();
    ASSERT_TRUE(other.Send(RequestFrame("REQ.VERSION")));
    EXPECT_EQ(Head(other.ReadAnswer(500)), "OK 0000") << "another client waits for the lock";
    EXPECT_LT(MsSince(start), 500);
    EXPECT_EQ(writer.Read(1, 0), "") << "answered before the lock ended";
  }

  servertest::ServerProcess server;
};

TEST_F(ServerLockWait, OtherClientsAreAnsweredWhileAWriteWaitsForTheDatabaseLock) {
  DatabaseLock lock(Database(), CDovraSvrIniFile::kDefaultDBPassword);
  ASSERT_TRUE(lock.Held());
  RawClient writer(port);
  ASSERT_TRUE(writer.Connected());
  // The writer's next request comes right behind: it is answered after the first.
  ASSERT_TRUE(writer.Send(RequestFrame("PERSON.ADD", PatientBlock("待機太郎")) + RequestFrame("REQ.STATUS")));
  OthersAreAnsweredWhileTheWriterWaits(writer);
  lock.Release();
  const std::string added = writer.ReadAnswer(3000);
  EXPECT_EQ(Head(added), "OK 0000");
  EXPECT_EQ(Echo(added), "PERSON.ADD");
  const std::string status = writer.ReadAnswer(3000);
  EXPECT_EQ(Echo(status), "REQ.STATUS") << "the writer's requests are answered in order";
  EXPECT_EQ(Patients("待機太郎"), 1) << "stored once";
}

TEST_F(ServerLockWait, ALockThatOutlastsTheWaitGivesTheFailureAsBeforeAndStoresNothing) {
  DatabaseLock lock(Database(), CDovraSvrIniFile::kDefaultDBPassword);
  ASSERT_TRUE(lock.Held());
  RawClient writer(port);
  const auto start = Clock::now();
  ASSERT_TRUE(writer.Send(RequestFrame("PERSON.ADD", PatientBlock("時間切"))));
  OthersAreAnsweredWhileTheWriterWaits(writer);
  const std::string answer = writer.ReadAnswer(10000);
  const long long waited = MsSince(start);
  EXPECT_EQ(answer.substr(0, 3), "NG ");
  EXPECT_EQ(Echo(answer), "PERSON.ADD");
  EXPECT_GE(waited, CDBConnection::kBusyTimeoutMs - 200) << "the failure comes once the wait is over";
  EXPECT_LT(waited, CDBConnection::kBusyTimeoutMs + 2000) << "the wait is not made twice";
  lock.Release();
  EXPECT_EQ(Patients("時間切"), 0);
  // The server goes on serving the file once the lock is gone.
  ASSERT_TRUE(writer.Send(RequestFrame("PERSON.ADD", PatientBlock("時間切"))));
  EXPECT_EQ(Head(writer.ReadAnswer(3000)), "OK 0000");
  EXPECT_EQ(Patients("時間切"), 1);
}

// A client that leaves while its request waits: the request is still
// carried out once the lock ends, and once only.
TEST_F(ServerLockWait, ARequestWhoseClientLeftWhileItWaitedIsStillCarriedOut) {
  DatabaseLock lock(Database(), CDovraSvrIniFile::kDefaultDBPassword);
  ASSERT_TRUE(lock.Held());
  {
    RawClient writer(port);
    ASSERT_TRUE(writer.Send(RequestFrame("PERSON.ADD", PatientBlock("退出次郎"))));
    EXPECT_EQ(writer.Read(1, 200), "");
  }
  lock.Release();
  const auto start = Clock::now();
  while (Patients("退出次郎") == 0 && MsSince(start) < 3000)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Patients("退出次郎"), 1);
  RawClient after(port);
  ASSERT_TRUE(after.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(Head(after.ReadAnswer()), "OK 0000") << "the server goes on";
}

// The chart is stored before the cash book is written: a cash book its
// program holds locked makes only the posting wait, and the chart and its
// entries are stored once each.
TEST_F(ServerLockWait, OtherClientsAreAnsweredWhileAPostingWaitsForTheCashBook) {
  const std::string book = root + "/rendo.db";
  std::filesystem::copy_file(ProgramFolder() + "/data/RENDO_STANDIN.db", book);
  RendoKey key;
  key.IsLinked = 1;
  key.sValueName = {"初診料", "治療代", "往診料", "雑費"};
  key.bFlag = {1, 1, 0, 0};
  key.sDBFilePath = book;
  RawClient writer(port);
  ASSERT_TRUE(writer.Connected());
  ASSERT_TRUE(writer.Send(RequestFrame("RENDO.SETPARAM", Serialize(key))));
  ASSERT_EQ(Head(writer.ReadAnswer()), "OK 0000");
  ASSERT_TRUE(writer.Send(RequestFrame("PERSON.ADD", PatientBlock("帳簿花子"))));
  const std::string patient = writer.ReadAnswer();
  ASSERT_EQ(Head(patient), "OK 0000");
  const int patientId = BytesToInt(patient, 32);

  DatabaseLock lock(book, "");
  ASSERT_TRUE(lock.Held());
  CIniDovraData chart = chartdb::FirstVisit(patientId, 2024, 5, 1, "腰痛", 1200);
  chart.feeItems["初診料"] = chartdb::Long("初診料", 3000);
  ASSERT_TRUE(writer.Send(RequestFrame("INIDOV.ADD 帳簿花子", LengthAndImage(chart))));
  OthersAreAnsweredWhileTheWriterWaits(writer);
  lock.Release();
  const std::string added = writer.ReadAnswer(3000);
  EXPECT_EQ(Head(added), "OK 0000");
  ASSERT_EQ(added.size(), 36u);
  const int chartId = BytesToInt(added, 32);
  EXPECT_EQ(CountRows(Database(), CDovraSvrIniFile::kDefaultDBPassword,
                      "SELECT count(*) FROM \"初診カルテ\" WHERE \"顧客ID\" = " + std::to_string(patientId)),
            1);
  EXPECT_EQ(CountRows(book, "", "SELECT count(*) FROM \"出納簿\" WHERE \"カルテID\" = " + std::to_string(chartId)), 2)
      << "one entry per fee, written once";
}
