// Timing program of the appointment server: seeds a copy of the appointment
// database template with 100,000 appointments (ten years of a busy
// practice), adds and lists appointments in this process through the data
// manager, then starts PlanServer4 on that file and sends the same requests
// from 1, 4 and 16 clients at once.
//
//   appointment_server_bench [seconds per run, default 3]
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "AppointTable.h"
#include "DBConnection.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "PlanServerApp.h"
#include "PlanSvrIniFile.h"
#include "SCH_SvrDataManager.h"
#include "../../chart_server/tests/ServerProcess.h"
#include "LoadClient.h"
#include "LoadRun.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Seeds a database from a fixed random sequence, times three kinds of request on a copy of it
// through a data manager in this process, then starts the server on the seeded file and times the
// same kinds over sockets. Both halves build their requests with the same function, so their
// printed lines can be compared. Settings and databases lie under one temporary folder named after
// the process, which is removed once the server has stopped.
void Print(const char* where, const char* what, int clients, const serverload::LoadFigures& f) {
  std::printf("%-10s %-17s clients %2d: %9.0f req/s  median %7.3f ms  p99 %7.3f ms%s\n", where, what, clients,
              f.PerSecond(), f.p50Ms, f.p99Ms, f.failures ? "  (failures!)" : "");
  std::fflush(stdout);
}

// Spread over 10 years of 12 months, 100,000 appointments give about 833 a month, which sets the
// size of a month's answer.
constexpr int kAppointments = 100000;
constexpr int kFirstYear = 2020;
constexpr int kYears = 10;
constexpr int kPatients = 5000;

CAppointData RandomAppointment(std::mt19937& rng) {
  CAppointData a;
  const int year = kFirstYear + static_cast<int>(rng() % kYears);
  const int month = 1 + static_cast<int>(rng() % 12);
  // Stops at 28 so that the day exists in every month, February included.
  const int day = 1 + static_cast<int>(rng() % 28);
  // Starts fall on quarter hours from 9:00 to 17:45.
  a.date = OleDateTime(year, month, day, 9 + static_cast<int>(rng() % 9), 15 * static_cast<int>(rng() % 4), 0);
  a.nPersonID = 1 + static_cast<int>(rng() % kPatients);
  a.sName = "患者" + std::to_string(a.nPersonID);
  a.sYomi = "カンジャ" + std::to_string(a.nPersonID);
  a.sCategory = "再診";
  a.sTelephone = "03-1234-5678";
  a.sBikou = "腰痛のため";
  return a;
}

// The key must be the one the server will use, since the server later opens this same file. The
// first failure ends the seeding with false.
bool Seed(const std::string& path, const std::string& key) {
  CDBConnection conn(key);
  if (conn.Connect(path) != 0) return false;
  CAppointTable table;
  table.SetConnection(&conn);
  // The fixed seed repeats the same sequence of draws on every run, so runs can be compared.
  std::mt19937 rng(3);
  // One transaction around all the rows spares a commit for each of the 100,000 inserts.
  CTransaction tx(conn);
  for (int i = 0; i < kAppointments; ++i) {
    int id = 0;
    if (table.Add(RandomAppointment(rng), &id) != 0) return false;
  }
  tx.Commit();
  // Gathers statistics for the query planner; it comes after the commit so that it sees all the
  // rows.
  conn.Execute("ANALYZE");
  return true;
}

// The three kinds of work: an appointment added, a day listed (about 27
// appointments), a month listed (about 830).
enum Work { kAdd, kDay, kMonth };
// Indexed by Work, so the order must follow the enum.
const char* const kWorkNames[] = {"APPOINT.ADD", "APPOINT.GETDAYALL", "APPOINT.GETMONALL"};

// The verb with its arguments, and the data block that goes with it, empty for the two list
// requests.
struct Request {
  std::string text;
  std::string block;
};
// An added appointment travels serialized in the block. The lists put their arguments in the text,
// a day as in "APPOINT.GETDAYALL 2023/4/17" and a month as in "APPOINT.GETMONALL 2023 4".
Request MakeRequest(Work work, std::mt19937& rng) {
  const int year = kFirstYear + static_cast<int>(rng() % kYears);
  const int month = 1 + static_cast<int>(rng() % 12);
  switch (work) {
    case kAdd: {
      CAppointData a = RandomAppointment(rng);
      return {"APPOINT.ADD", Serialize(a)};
    }
    case kDay:
      return {"APPOINT.GETDAYALL " + std::to_string(year) + "/" + std::to_string(month) + "/" +
                  std::to_string(1 + static_cast<int>(rng() % 28)),
              {}};
    default:
      return {"APPOINT.GETMONALL " + std::to_string(year) + " " + std::to_string(month), {}};
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Text that is no number reads as 0 and so becomes the shortest run, 0.5 seconds.
  const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
  const std::string root = (fs::temp_directory_path() / ("plan_server_bench." + std::to_string(::getpid()))).string();
  const std::string docs = root + "/home/Documents/Orlo/" + CPlanServerApp::kProductName;
  servertest::ServerProcess::MakeFolders(root);
  fs::create_directories(docs);
  const std::string db = docs + "/bench.sch";
  const std::string templ = ShippedDataFolder() + "/" + SCH_SvrDataManager::kDbTemplate;
  std::error_code ec;
  if (!fs::copy_file(templ, db, ec)) {
    std::fprintf(stderr, "cannot copy %s: %s\n", templ.c_str(), ec.message().c_str());
    return 1;
  }
  // The server started below reads its key and database from this file.
  CPlanSvrIniFile settings;
  settings.SetFilePath(docs + "/PlanServer4.ini");
  auto t0 = Clock::now();
  // The key is loaded after SetFilePath, so it belongs to the settings file that the server will
  // read.
  if (!Seed(db, settings.LoadDBPassword())) {
    std::fprintf(stderr, "seeding failed\n");
    return 1;
  }
  std::printf("seeded %d appointments in %.1f s\n", kAppointments,
              std::chrono::duration<double>(Clock::now() - t0).count());
  // Copied before any timed run, so the appointments added in this process never reach the file
  // the server gets.
  const std::string copy = docs + "/bench-in-process.sch";
  fs::copy_file(db, copy, ec);

  {
    PlanServerContext context;
    context.settings = &settings;
    SCH_SvrDataManager manager(0, context);
    if (!manager.ConnectTo(copy)) {
      std::fprintf(stderr, "cannot open %s\n", copy.c_str());
      return 1;
    }
    // The adds run first, so both lists work on a table already grown by them.
    for (Work work : {kAdd, kDay, kMonth}) {
      Print("in-process", kWorkNames[work], 1, serverload::RunInProcess(
                                                              [&](std::mt19937& rng) {
                                                                const Request r = MakeRequest(work, rng);
                                                                const std::string* block =
                                                                    r.block.empty() ? nullptr : &r.block;
                                                                // Called without a socket, so no network time is
                                                                // measured; an answer counts as good when it starts
                                                                // with "OK".
                                                                return manager.BuildResponse(nullptr, false, r.text, block)
                                                                           .compare(0, 2, "OK") == 0;
                                                              },
                                                              seconds));
    }
  }

  const int port = servertest::FreePortPair();
  // Must be saved before the start, because the server takes its database from the settings file.
  settings.SaveDBFileName(db);
  servertest::ServerProcess server;
  if (!server.Start(ExecutableFolder() + "/PlanServer4", root, port, std::string(), CPlanServerApp::kPortVariable)) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  // Listening is tested by opening a client connection; an empty result means that one succeeded.
  const bool listening = server.WaitUntilListening([port] { return serverload::BlockingClient(port).Ok(); },
                                                   std::chrono::milliseconds(200), std::chrono::seconds(30))
                             .empty();
  if (listening) {
    // All runs share one server and one database, so the runs with more clients also list a table
    // that earlier adds have enlarged.
    for (int clients : {1, 4, 16}) {
      for (Work work : {kAdd, kDay, kMonth}) {
        Print("server", kWorkNames[work], clients,
              serverload::RunClients(port, clients, seconds, [work](serverload::LoadSession& s) {
                const Request r = MakeRequest(work, s.Random());
                s.Send(serverload::Frame(r.text, r.block));
              }));
      }
    }
  } else {
    std::fprintf(stderr, "the server did not listen\n");
  }
  // The server is stopped before the folder holding its open database is removed, also when it
  // never listened.
  server.Stop();
  fs::remove_all(root, ec);
  return listening ? 0 : 1;
}
