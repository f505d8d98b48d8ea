/*
 * Builds the surroundings the appointment server's tests run in: database files copied from the
 * build's data folder, sample records, expected answer headers and a running server. The fixture's
 * StartServer puts a data manager on a temporary folder, opens the databases asked for, starts
 * listening and connects a client to the port. Server and client share one process and thread of
 * control, so the client is given Pump to let the server work while it waits. TearDown undoes this
 * in reverse, ending with the message box handler that was set before.
 */
#include "PlanTestDb.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "AppContext.h"
#include "ByteImage.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace plantest {

std::string BinDir() {
  // Without a configured folder the path is derived from the running program: /build/tests/t gives
  // /build/bin. If the link cannot be read the result is empty.
  if (!testsupport::binDir().empty()) return testsupport::binDir();
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (exe.parent_path().parent_path() / "bin").string();
}

bool CopyShipped(const std::string& name, const std::string& to) {
  std::error_code ec;
  fs::copy_file(BinDir() + "/data/" + name, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool MakeChartDatabase(const std::string& path, const std::vector<Patient>& patients) {
  if (!CopyShipped("DEFAULT_DOVRADB.dov", path)) return false;
  sqlite3* db = nullptr;
  // A failed open can still leave a handle that has to be closed. The flags do not include
  // creation, so a missing file is an error.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  const std::string key = CPlanSvrIniFile::kDefaultDBPassword;
  // The key must be set before the first statement, since preparing the insert already reads the
  // encrypted schema.
  bool ok = sqlite3_key(db, key.data(), static_cast<int>(key.size())) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO \"個人情報\" (\"ID\", \"名前\", \"フリガナ\") VALUES (?, ?, ?)", -1,
                                &insert, nullptr) == SQLITE_OK;
  for (const Patient& p : patients) {
    if (!ok) break;
    sqlite3_bind_int(insert, 1, p.id);
    sqlite3_bind_text(insert, 2, p.name, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, p.kana, -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    // A statement that has been stepped must be reset before new values can be bound for the next
    // patient.
    sqlite3_reset(insert);
  }
  // Finalizing a null statement does nothing, so failed preparation may pass here too. It comes
  // before the close because an open statement would keep the connection from closing.
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return ok;
}

CAppointData Appointment(const OleDateTime& when, const std::string& name, int personId, const std::string& remarks) {
  CAppointData a;
  a.date = when;
  a.sName = name;
  a.sYomi = name + "よみ";
  a.nPersonID = personId;
  a.sCategory = "再診";
  a.sTelephone = "03-0000-0000";
  a.sBikou = remarks;
  return a;
}

CKyusinData Rule(int pattern, int kind, int value1, int value2) {
  CKyusinData r;
  r.nPattern = pattern;
  r.nKind = kind;
  r.nValue1 = value1;
  r.nValue2 = value2;
  return r;
}

// Builds 32 bytes: 7 of status, a space, the request's first 20 bytes padded with spaces, and a
// 4-byte body size. Code 26 gives "NG 001A". The cut counts bytes, so it may split a Japanese
// character.
std::string Header(bool ok, int code, const std::string& text, std::size_t size) {
  char head[8];
  std::snprintf(head, sizeof head, "%s %04X", ok ? "OK" : "NG", code);
  std::string echo = text.substr(0, 20);
  echo.resize(20, ' ');
  return std::string(head) + " " + echo + IntToBytes(static_cast<int>(size));
}

QCoreApplication& App() {
  // QCoreApplication keeps references to these arguments, so they must live as long as the
  // application.
  static int argc = 1;
  static char name[] = "appointment_server_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

void PlanServerFixture::StartServer(Databases open) {
  App();
  // The templates the manager copies come from the build's data folder.
  setenv("ORLO_DATA_DIR", (BinDir() + "/data").c_str(), 1);
  // The handler captures this fixture and answers each box at once, keeping its text for the tests
  // to check.
  previousHandler = AppContext().MessageBoxes().SetHandler([this](const MessageBoxRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  dir = testsupport::makeTempDir("plan");
  ini.SetFilePath(dir + "/PlanServer4.ini");
  PlanServerContext context;
  context.settings = &ini;
  context.serverState = [] { return 2; };
  context.version = "4.0.0";
  manager = std::make_unique<SCH_SvrDataManager>(0, std::move(context));
  if (open.appointments) {
    ASSERT_TRUE(CopyShipped(SCH_SvrDataManager::kDbTemplate, dir + "/appoint.sch"));
    ASSERT_TRUE(manager->ConnectTo(dir + "/appoint.sch"));
  }
  if (open.holidays) {
    ASSERT_TRUE(manager->ConnectToHolidayDB(dir + "/HOLIDAYDB.sch"));
  }
  if (open.chart) {
    ASSERT_TRUE(MakeChartDatabase(dir + "/chart.dov", {{1, "山田太郎", "ヤマダタロウ"},
                                                       {2, "小山花子", "コヤマハナコ"},
                                                       {3, "O'Neil", "オニール"},
                                                       {4, "佐藤一郎", "サトウイチロウ"}}));
    ASSERT_TRUE(manager->ConnectToDovraDB(dir + "/chart.dov"));
  }
  ASSERT_TRUE(manager->ListenStart(16));
  // The port is asked for only after ListenStart, when the listener has one.
  client = std::make_unique<testsupport::RawClient>(manager->ListeningPort(), Pump);
  ASSERT_TRUE(client->Connected());
}

void PlanServerFixture::TearDown() {
  client.reset();
  // StartServer may have stopped at a failed assertion before there was a manager.
  if (manager) manager->Terminate();
  manager.reset();
  AppContext().MessageBoxes().SetHandler(previousHandler);
}

std::string PlanServerFixture::Ask(const std::string& text, const std::string* block) {
  if (!client->Send(testsupport::RequestFrame(text, block ? *block : std::string()))) return "(not sent)";
  return client->ReadAnswer(10000);
}

}  // namespace plantest
