// Timing program of the chart server. On two data sets (10,000 patients with
// 50,000 charts, and 40,000 with 200,000) it times, each beside the limit it
// is compared with and measured in the same run:
// - PERSON.GETBYID answered in this process by the data manager, against the
//   same row read through one reused prepared statement on the same file;
// - PERSON.GETBYID through DovraServer4 with one client, against that read
//   plus a loopback round trip of an answer of the same size;
// - PERSON.GETIDLIST in this process, against the same IDs read in SQL;
// - SRCH.LIST by name and by a first-visit chart condition, in this process,
//   against a plain scan of the tables they read;
// - through DovraServer4, a client that connects while another's
//   SRCH.SUMMARY of every patient runs and reads one patient, against the
//   longest any answer may hold the others (100 ms), and the server's
//   memory a second after the summary, against its memory before;
// and how the searches grow from the first data set to the second. A figure
// that misses its goal makes the run end with 3 (1: it could not go on).
// With --load it starts the server on the first data set and runs many
// clients at once, each sending a mix of reads and writes back to back.
//
//   chart_server_bench [seconds per figure, default 2]
//   chart_server_bench load [seconds, default 60] [clients, default 200]
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchDataSet.h"
#include "BenchLimits.h"
#include "DOV_SvrDataManager.h"
#include "DovraSvrIniFile.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "LoadClient.h"
#include "LoadRun.h"
#include "MsPerCall.h"
#include "PracticeLoad.h"
#include "RequestBase.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "../tests/ServerProcess.h"

namespace fs = std::filesystem;
using namespace bench;
using serverload::BlockingClient;
using Clock = std::chrono::steady_clock;

namespace {

const DataSetSize kSmall{10000, 10000, 40000};
const DataSetSize kLarge{40000, 40000, 160000};

const char* const kReadById = "SELECT * FROM \"個人情報\" WHERE ID=?1";
const char* const kScanPatients = "SELECT \"ID\", \"名前\", \"フリガナ\" FROM \"個人情報\"";
const char* const kScanFirstVisits = "SELECT \"ID\", \"顧客ID\", \"初診日\", \"主訴・病名\" FROM \"初診カルテ\"";
const char* const kIdList = "SELECT \"ID\" FROM \"個人情報\" ORDER BY \"ID\"";

// Whether every figure printed so far met its goal: a miss makes the run fail.
bool g_allMet = true;

// The folders of one run: the server's documents folder holds its settings
// and the database files.
struct Run {
  std::string root;
  std::string docs;
  CDovraSvrIniFile settings;
  std::string Settings() const { return docs + "/DovraServer4.ini"; }
};

struct Row {
  const char* what;
  double ms;
  double limitMs;
  bool faster;  // the figure is a speed (limit / time), else a time (time / limit)
  double goal;
  const char* limit;
};

void PrintHeader() {
  std::printf("  %-34s %10s %10s %7s  %-8s %s\n", "figure", "ms", "limit ms", "ratio", "goal", "limit");
}

void Print(const Row& r) {
  const double ratio = r.faster ? r.limitMs / r.ms : r.ms / r.limitMs;
  const bool met = r.faster ? ratio >= r.goal : ratio <= r.goal;
  if (!met) g_allMet = false;
  std::printf("  %-34s %10.4f %10.4f %7.2f  %s%-5.2f %-4s %s\n", r.what, r.ms, r.limitMs, ratio, r.faster ? ">=" : "<=",
              r.goal, met ? "ok" : "MISS", r.limit);
  std::fflush(stdout);
}

std::string MakeDataSet(Run& run, const DataSetSize& size, const std::string& name) {
  const std::string db = run.docs + "/" + name;
  const std::string templ = ShippedDataFolder() + "/DEFAULT_DOVRADB.dov";
  std::error_code ec;
  fs::remove(db, ec);
  if (!fs::copy_file(templ, db, ec)) {
    std::fprintf(stderr, "cannot copy %s: %s\n", templ.c_str(), ec.message().c_str());
    return std::string();
  }
  const auto start = Clock::now();
  std::string problem;
  if (!SeedDataSet(db, run.settings.LoadDBPassword(), size, problem)) {
    std::fprintf(stderr, "seeding failed: %s\n", problem.c_str());
    return std::string();
  }
  std::printf("\n%d patients, %d first-visit and %d return-visit charts: seeded in %.1f s, %.1f MB\n", size.patients,
              size.firstVisits, size.returnVisits, std::chrono::duration<double>(Clock::now() - start).count(),
              static_cast<double>(fs::file_size(db)) / 1e6);
  return db;
}

// A server on the database, on a free port; 0 when it does not listen.
int StartServer(Run& run, servertest::ServerProcess& server, const std::string& db) {
  const int port = servertest::FreePortPair();
  ini::WriteProfileString(run.Settings(), "Setup", "DBFilePath", db);
  if (!server.Start(ExecutableFolder() + "/DovraServer4", run.root, port, std::string())) return 0;
  const std::string problem = server.WaitUntilListening([port] { return BlockingClient(port).Ok(); },
                                                        std::chrono::milliseconds(200), std::chrono::seconds(60));
  if (!problem.empty()) {
    std::fprintf(stderr, "the server did not listen: %s\n", problem.c_str());
    return 0;
  }
  return port;
}

struct SearchTimes {
  double nameMs = 0;
  double chartMs = 0;
};

// The searches' answers, so that a search that finds nothing is not timed as fast.
void PrintMatches(DOV_SvrDataManager& manager) {
  const std::string text = "SRCH.LIST フリガナ";
  const std::string name = NameSearchBlock(123), chart = ChartSearchBlock(123);
  const std::string a = manager.BuildResponse(nullptr, false, text, &name);
  const std::string b = manager.BuildResponse(nullptr, false, text, &chart);
  std::printf("  (searches answer %.7s with %d and %.7s with %d patients)\n", a.c_str(),
              a.size() >= 36 ? BytesToInt(a, 32) : -1, b.c_str(), b.size() >= 36 ? BytesToInt(b, 32) : -1);
}

// The resident set of a process in MB, as ps shows it; -1 when unknown.
double ResidentMb(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

// The summary of every patient by year of their visits, as F8 asks it.
std::string SummaryFrame() {
  CSummaryInfo info;
  info.nVert = 0;
  info.nHorz = 1;
  info.infoKind = 2;
  info.keyType = 2;
  info.sName = "来院数";
  CSearchConditions none;
  return serverload::Frame("SRCH.SUMMARY", LengthAndImage(info) + LengthAndImage(none));
}

// SRCH.SUMMARY of every patient through the server: its time; a client that
// connects while it runs and reads one patient, against the longest any
// answer may hold the others; the server's memory after it, against its
// memory before.
bool TimeSummary(servertest::ServerProcess& server, int port, const std::string& readFrame) {
  const qint64 pid = server.Process().processId();
  const double startMb = ResidentMb(pid);
  const std::string frame = SummaryFrame();
  BlockingClient client(port);
  std::string answer;
  auto start = Clock::now();
  if (!client.Exchange(frame, &answer)) {
    std::fprintf(stderr, "the server does not answer SRCH.SUMMARY\n");
    return false;
  }
  const double summaryMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("  (SRCH.SUMMARY answers %zu bytes in %.0f ms)\n", answer.size(), summaryMs);
  answer = std::string();
  // Again, with a client coming a quarter of the way in.
  double otherMs = -1;
  bool ok = true;
  std::thread summary([&] { ok = client.Exchange(frame); });
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(summaryMs / 4));
  start = Clock::now();
  BlockingClient other(port);
  if (other.Ok() && other.Exchange(readFrame))
    otherMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  summary.join();
  if (!ok || otherMs < 0) {
    std::fprintf(stderr, "a summary or the read beside it failed\n");
    return false;
  }
  Print({"new client's read during SRCH.SUMMARY", otherMs, 100, false, 1.0, "the most an answer holds others"});
  // Idle a moment, as a practice's server is between summaries.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double afterMb = ResidentMb(pid);
  Print({"server MB after SRCH.SUMMARY", afterMb, startMb, false, 2.0, "the server's MB before it"});
  return true;
}

bool TimeDataSet(Run& run, const DataSetSize& size, const std::string& name, double seconds, SearchTimes& times) {
  const std::string db = MakeDataSet(run, size, name);
  if (db.empty()) return false;
  RawDatabase raw(db, run.settings.LoadDBPassword());
  if (!raw.Ok()) {
    std::fprintf(stderr, "cannot read %s\n", db.c_str());
    return false;
  }
  std::mt19937 random(7);
  std::vector<int> ids(4096);
  for (int& id : ids) id = 1 + static_cast<int>(random() % static_cast<unsigned>(size.patients));
  std::vector<std::string> texts, nameBlocks, chartBlocks;
  for (int id : ids) texts.push_back("PERSON.GETBYID " + std::to_string(id));
  for (int i = 0; i < 64; ++i) {
    nameBlocks.push_back(NameSearchBlock(static_cast<int>(random() % kSearchPeriod)));
    chartBlocks.push_back(ChartSearchBlock(static_cast<int>(random() % kSearchPeriod)));
  }
  std::size_t k = 0;
  auto readRaw = [&] { raw.Run(kReadById, ids[k++ % ids.size()]); };
  {
    ChartServerContext context;
    context.settings = &run.settings;
    DOV_SvrDataManager manager(0, context);
    if (!manager.ConnectTo(db)) {
      std::fprintf(stderr, "cannot open %s\n", db.c_str());
      return false;
    }
    PrintMatches(manager);
    PrintHeader();
    const auto read = MsPerCall(
        {[&] { manager.BuildResponse(nullptr, false, texts[k++ % texts.size()], nullptr); }, readRaw}, seconds);
    Print({"PERSON.GETBYID in process", read[0], read[1], true, 0.6, "reused prepared statement"});
    const auto idList = MsPerCall({[&] { manager.BuildResponse(nullptr, false, "PERSON.GETIDLIST ID", nullptr); },
                                   [&] { raw.Run(kIdList); }},
                                  seconds);
    Print({"PERSON.GETIDLIST in process", idList[0], idList[1], false, 3.0, "the same IDs in SQL"});
    const std::string search = "SRCH.LIST フリガナ";
    const auto byName = MsPerCall(
        {[&] { manager.BuildResponse(nullptr, false, search, &nameBlocks[k++ % nameBlocks.size()]); },
         [&] { raw.Run(kScanPatients); }},
        seconds);
    times.nameMs = byName[0];
    Print({"SRCH.LIST by name", byName[0], byName[1], false, 1.5, "scan of 個人情報"});
    const auto byChart = MsPerCall(
        {[&] { manager.BuildResponse(nullptr, false, search, &chartBlocks[k++ % chartBlocks.size()]); },
         [&] {
           raw.Run(kScanPatients);
           raw.Run(kScanFirstVisits);
         }},
        seconds);
    times.chartMs = byChart[0];
    Print({"SRCH.LIST by first-visit chart", byChart[0], byChart[1], false, 1.5, "scan of 個人情報 + 初診カルテ"});
  }

  servertest::ServerProcess server;
  const int port = StartServer(run, server, db);
  if (port == 0) return false;
  BlockingClient client(port);
  std::string answer;
  if (!client.Exchange(serverload::Frame(texts[0]), &answer)) {
    std::fprintf(stderr, "the server does not answer PERSON.GETBYID\n");
    return false;
  }
  std::vector<std::string> frames;
  for (const std::string& text : texts) frames.push_back(serverload::Frame(text));
  EchoServer echo(answer);
  BlockingClient echoClient(echo.Port());
  const auto served = MsPerCall({[&] { client.Exchange(frames[k++ % frames.size()]); }, readRaw,
                                 [&] { echoClient.Exchange(frames[k++ % frames.size()]); }},
                                seconds);
  Print({"PERSON.GETBYID through the server", served[0], served[1] + served[2], true, 0.6,
         "reused statement + loopback echo"});
  const bool summarized = TimeSummary(server, port, frames[0]);
  server.Stop();
  return summarized;
}

int TimeLoad(Run& run, double seconds, int clients) {
  const std::string db = MakeDataSet(run, kSmall, "load.dov");
  if (db.empty()) return 1;
  servertest::ServerProcess server;
  const int port = StartServer(run, server, db);
  if (port == 0) return 1;
  const serverload::LoadFigures f = serverload::RunClients(port, clients, seconds, PracticeStep(kSmall));
  server.Stop();
  std::printf("  %d clients, mixed reads and writes, %.0f s: %ld answers (%.0f/s), %ld failures\n", clients,
              f.seconds, f.requests, f.PerSecond(), f.failures);
  std::printf("  p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", f.p50Ms, f.p99Ms, f.maxMs);
  const double spread = f.p50Ms > 0 ? f.p99Ms / f.p50Ms : 0;
  std::printf("  p99 / p50 %7.2f  <=10    %s\n", spread, spread <= 10 ? "ok" : "MISS");
  std::printf("  connects over 1 s %d (longest %.1f ms)  goal 0  %s\n", f.slowConnects, f.longestConnectMs,
              f.slowConnects == 0 ? "ok" : "MISS");
  return f.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool load = argc > 1 && (std::strcmp(argv[1], "load") == 0 || std::strcmp(argv[1], "--load") == 0);
  const int first = load ? 2 : 1;
  const double seconds = argc > first ? std::max(0.2, std::atof(argv[first])) : (load ? 60.0 : 2.0);
  const int clients = load && argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;

  Run run;
  run.root = (fs::temp_directory_path() / ("chart_server_bench." + std::to_string(::getpid()))).string();
  run.docs = run.root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
  servertest::ServerProcess::MakeFolders(run.root);
  fs::create_directories(run.docs);
  // The server started later reads its key from this settings file.
  run.settings.SetFilePath(run.Settings());

  int status = 0;
  if (load) {
    status = TimeLoad(run, seconds, clients);
  } else {
    SearchTimes small, large;
    if (!TimeDataSet(run, kSmall, "small.dov", seconds, small) ||
        !TimeDataSet(run, kLarge, "large.dov", seconds, large)) {
      status = 1;
    } else {
      std::printf("\ngrowth from %d to %d patients\n", kSmall.patients, kLarge.patients);
      PrintHeader();
      Print({"SRCH.LIST by name", large.nameMs, small.nameMs, false, 5.0, "the same at 10,000"});
      Print({"SRCH.LIST by first-visit chart", large.chartMs, small.chartMs, false, 5.0, "the same at 10,000"});
    }
  }
  std::error_code ec;
  fs::remove_all(run.root, ec);
  if (status == 0 && !g_allMet) {
    std::printf("\nsome figures missed their goals\n");
    status = 3;
  }
  return status;
}
