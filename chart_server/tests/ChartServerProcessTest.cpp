// The chart server program itself: started on a free port with its own
// folders and a fresh database, spoken to with the client classes and with
// raw request frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "ByteImage.h"
#include "ClientSocket.h"
#include "DBConnection.h"
#include "DovraSvrIniFile.h"
#include "GeneralRequest.h"
#include "IniFile.h"
#include "ServerProcessFixture.h"
#include "TemplateRequest.h"

namespace fs = std::filesystem;
using testsupport::RawClient;
using testsupport::RequestFrame;

// Starts the real server program for each test and talks to it over TCP. SetUp first lets the base
// class prepare folders and port, then calls PrepareShippedData, and only then starts the server,
// so a derived fixture can change what the first start finds. Tests use either the client's
// request classes on a CClientSocket or a RawClient, which sends frames byte by byte, joined or
// broken. Besides the answers, they check the files that the server leaves in its documents
// folder.
class ChartServerProcess : public ServerProcessTest {
 protected:
  void SetUp() override {
    ServerProcessTest::SetUp();
    // A fatal failure in the base SetUp ends only that function, so without this check the server
    // would be started on a half-made setup.
    if (HasFatalFailure()) return;
    PrepareShippedData(Shipped());
    // StartListening returns an empty text on success; anything else is the problem, and the
    // failed comparison prints it.
    ASSERT_EQ(StartListening(server), "");
  }
  void TearDown() override { server.Stop(); }
  // Changes to the shipped data before the server starts.
  virtual void PrepareShippedData(const std::string&) {}
  // A client of the server with time limits on every wait; 0 once connected.
  int ConnectClient(CClientSocket& socket) const {
    socket.SetServer("127.0.0.1", port);
    socket.SetConnectTimeout(5000);
    socket.SetResponseTimeout(5000);
    return socket.Connect();
  }
  // A write request: a patient template without items.
  static int AddPersonTemplate(CClientSocket& socket, const std::string& name) {
    CTemplate templ;
    templ.name = name;
    templ.kind = CTemplate::kPerson;
    int id = 0;
    return CTemplateRequest(socket).Add(templ, id);
  }

  servertest::ServerProcess server;
};

TEST_F(ChartServerProcess, FirstStartMakesTheDatabaseAndAnswersTheClient) {
  const std::string db = DocumentsFolder() + "/DovraDB.dov";
  EXPECT_TRUE(fs::exists(db));
  // The server also writes the path of the database it made into its settings file.
  EXPECT_EQ(ini::GetProfileString(DocumentsFolder() + "/DovraServer4.ini", "Setup", "DBFilePath", ""), db);
  CClientSocket socket;
  socket.SetServer("127.0.0.1", port);
  socket.SetConnectTimeout(5000);
  socket.SetResponseTimeout(5000);
  ASSERT_EQ(socket.Connect(), 0);
  CGeneralRequest general(socket);
  std::string version;
  EXPECT_EQ(general.GetVersion(version), 0);
  EXPECT_EQ(version, "4.0.0.0");
  int status = 0;
  EXPECT_EQ(general.GetStatus(status), 0);
  EXPECT_EQ(status, 2);
  socket.Disonnect();
}

TEST_F(ChartServerProcess, RequestSentInOneBytePiecesIsAnsweredOnce) {
  RawClient client(port);
  ASSERT_TRUE(client.Connected());
  const std::string frame = RequestFrame("REQ.STATUS");
  for (char c : frame) {
    ASSERT_TRUE(client.Send(std::string(1, c)));
    // The pause makes it likely that the bytes arrive in separate reads, so the server has to
    // gather the frame before it may answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::string answer = client.ReadAnswer();
  // 36 bytes are the 32-byte header and a 4-byte integer body.
  ASSERT_EQ(answer.size(), 36u);
  // The head takes 8 characters with its space and the command is padded to 20, which makes the 28
  // compared here.
  EXPECT_EQ(answer.substr(0, 28), "OK 0000 REQ.STATUS          ");
  EXPECT_EQ(BytesToInt(answer, 32), 2);
  // An answer given to a partial frame would leave at least one more byte to read.
  EXPECT_EQ(client.Read(1, 300), "") << "nothing more is sent";
}

TEST_F(ChartServerProcess, PipelinedRequestsAreAnsweredOneByOneInOrder) {
  RawClient client(port);
  ASSERT_TRUE(client.Connected());
  // One send carries three whole frames, so the server must cut them apart itself. The commands
  // differ, and the echoed names show that the answers keep the order.
  ASSERT_TRUE(client.Send(RequestFrame("REQ.VERSION") + RequestFrame("GEN.GETCOUNT 初診カルテ 雛型ID=3") +
                          RequestFrame("FOO")));
  const std::string first = client.ReadAnswer();
  const std::string second = client.ReadAnswer();
  const std::string third = client.ReadAnswer();
  EXPECT_EQ(first.substr(0, 19), "OK 0000 REQ.VERSION");
  EXPECT_EQ(first.substr(32), "4.0.0.0");
  EXPECT_EQ(second.substr(0, 20), "OK 0000 GEN.GETCOUNT");
  EXPECT_EQ(second.substr(32), " 2");
  EXPECT_EQ(third.substr(0, 11), "OK 0000 FOO");
}

TEST_F(ChartServerProcess, MalformedFrameClosesOnlyItsOwnConnection) {
  // Both connections are open before the bad bytes are sent, so the later answer proves that an
  // existing neighbour survives.
  RawClient good(port);
  RawClient bad(port);
  ASSERT_TRUE(good.Connected());
  ASSERT_TRUE(bad.Connected());
  // A command text without the header: its first bytes cannot be a length.
  ASSERT_TRUE(bad.Send("REQ.VERSION"));
  // Not even an NG answer comes back. An empty read alone could also be a timeout, which is why
  // Closed is asked too.
  EXPECT_EQ(bad.Read(1, 5000), "");
  EXPECT_TRUE(bad.Closed()) << "the broken connection is closed";
  ASSERT_TRUE(good.Send(RequestFrame("REQ.STATUS")));
  const std::string answer = good.ReadAnswer();
  ASSERT_EQ(answer.size(), 36u);
  EXPECT_EQ(answer.substr(0, 7), "OK 0000");
  EXPECT_EQ(server.Process().state(), QProcess::Running);
}

TEST_F(ChartServerProcess, WritesAreRefusedOnceTheDatabaseFileIsGone) {
  const std::string db = DocumentsFolder() + "/DovraDB.dov";
  CClientSocket socket;
  ASSERT_EQ(ConnectClient(socket), 0);
  int added = 0;
  // Each call counts up to a new name, so a refusal cannot come from a duplicate template.
  auto addTemplate = [&] { return AddPersonTemplate(socket, "P\\問診" + std::to_string(++added)); };
  EXPECT_EQ(addTemplate(), 0) << "a write while the file is there";
  // The steps build on each other: the file is removed, then a different database appears at the
  // same path. A check that only asks whether the path exists would let the second write through.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"file deleted", [&] { fs::remove(db); }},
      {"another database put at its path", [&] { ASSERT_TRUE(MakeChartTestDatabase(db)); }},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(addTemplate(), 1) << s.what << ": refused as a failed database operation";
    // Only the write is refused; the same connection still gets its status.
    CGeneralRequest general(socket);
    int status = 0;
    EXPECT_EQ(general.GetStatus(status), 0) << s.what << ": the server goes on answering";
  }
  socket.Disonnect();
  EXPECT_EQ(server.Process().state(), QProcess::Running);
}

// A first start with the trace on and a database key of the practice's own.
class ChartServerPrivateFiles : public ChartServerProcess {
 protected:
  // Differs from the default key, so the test can tell which of the two the new database was made
  // with.
  static constexpr const char* kKey = "praxis-key-7";
  void PrepareShippedData(const std::string& shipped) override {
    // The settings of a first start come from this shipped default, so values written here are in
    // force from the beginning.
    const std::string settings = shipped + "/DEFAULT_DovraServer4.ini";
    ini::WriteProfileString(settings, "Setup", "Log", "1");
    ini::WriteProfileString(settings, "Setup", "DBPassword", kKey);
    // Shipped files are readable by all; what is made from them must not be.
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.is_regular_file())
        fs::permissions(entry.path(), fs::perms(0644), fs::perm_options::replace);
  }
};

TEST_F(ChartServerPrivateFiles, DatabaseSettingsAndTraceAreTheUsersOwnAndTheKeyIsNeverWritten) {
  const std::string db = DocumentsFolder() + "/DovraDB.dov";
  {
    CClientSocket socket;
    ASSERT_EQ(ConnectClient(socket), 0);
    EXPECT_EQ(AddPersonTemplate(socket, "P\\問診"), 0) << "a write, so that the log beside the database is there";
    socket.Disonnect();
  }
  const std::string trace = DocumentsFolder() + "/RERODUVADARAZA.txt";
  // The server is still running. SQLite removes the -wal and -shm files when the last connection
  // closes, so they can be checked only now.
  for (const std::string& path : {db, db + "-wal", db + "-shm", DocumentsFolder() + "/DovraServer4.ini",
                                  DocumentsFolder() + "/TcpipSettings.ini", trace}) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The shipped files were set to 0644, so a copy that merely kept its source's mode would fail
    // here.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
  }
  // Finding the database name proves that the trace is written; without that, the missing key
  // below would prove nothing.
  EXPECT_NE(testsupport::readFile(trace).find("DovraDB.dov"), std::string::npos) << "the trace is on";
  EXPECT_EQ(testsupport::readFile(trace).find(kKey), std::string::npos) << "the key is never traced";
  EXPECT_EQ(CDBConnection(kKey).Connect(db), 0) << "the new database has the settings' key";
  EXPECT_NE(CDBConnection(CDovraSvrIniFile::kDefaultDBPassword).Connect(db), 0);
}
