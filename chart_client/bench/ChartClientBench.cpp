// Timing program of the chart client at the size of a busy practice. For two
// data sets (10,000 patients and 40,000, each with one first-visit chart and
// five return visits on a template with items, and a few patients the
// figures need) it seeds a DovraServer4 in folders of its own, starts the
// chart client itself in a process of its own (offscreen), drives it
// through its document hints and keys, and prints each figure with the
// client's time, the time of the server requests the figure needs (its
// limit, sent on a connection of its own in the same run) and the ratio:
// - the start to the first patient shown after connecting (with F1 for
//   every patient and one Down);
// - Down through 200 patients of the tree (per key p50 and p99), and End;
// - F1 name searches with 1 and with 500 hits, to the tree rebuilt;
// - a patient with 50 charts selected into the data pane;
// - F3 and F4 from the tree into a new first-visit and return-visit chart,
//   each key on its own, and Ctrl+C back to the tree;
// - F7 condition search over every patient, to the tree rebuilt;
// - F8 summary over every patient, to the grid filled, its first Down and
//   its CSV file;
// - a receipt of a year's 71 visits printed to a PDF file through the
//   receipt dialog;
// - the postcard view of 200 patients of the tree and their postcards
//   printed to a PDF file;
// and the client's memory at the end.
//
//   chart_client_bench                 both data sets, each in a run of its own
//   chart_client_bench --patients N    one data set of N patients
//   chart_client_bench --patients N --reach-only
//                                      the same, a miss not failing the run
// A run that cannot go on ends with 1, one whose figures miss a goal with 3.
#include <QApplication>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchDataSet.h"
#include "BenchPractice.h"
#include "BenchTable.h"
#include "ClientFigures.h"
#include "DovraApp.h"
#include "DovraSvrIniFile.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "../../chart_server/tests/ServerProcess.h"

namespace fs = std::filesystem;
using namespace clientbench;

namespace {

constexpr int kReturnVisitsPerChart = 5;
// The exit status of a run whose figures missed a goal (1: it could not go on).
constexpr int kMissed = 3;
const int kSizes[] = {10000, 40000};

bench::DataSetSize SizeOf(int patients) {
  return bench::DataSetSize{patients, patients, patients * kReturnVisitsPerChart, true};
}

bool Seed(const std::string& db, const bench::DataSetSize& size) {
  std::error_code ec;
  fs::remove(db, ec);
  if (!fs::copy_file(ShippedDataFolder() + "/DEFAULT_DOVRADB.dov", db, ec)) {
    std::fprintf(stderr, "cannot copy the template: %s\n", ec.message().c_str());
    return false;
  }
  CDovraSvrIniFile settings;
  std::string problem;
  const auto start = Clock::now();
  if (!bench::SeedDataSet(db, settings.LoadDBPassword(), size, problem) ||
      !AddPracticeRecords(db, settings.LoadDBPassword(), size, problem)) {
    std::fprintf(stderr, "seeding failed: %s\n", problem.c_str());
    return false;
  }
  std::printf("\n%d patients, %d charts: seeded in %.1f s\n", size.patients, size.Charts(), MsSince(start) / 1000);
  return true;
}

bool RunDataSet(int argc, char** argv, const std::string& root, int patients) {
  const bench::DataSetSize size = SizeOf(patients);
  // The server's own documents folder holds its settings and the database.
  const std::string docs = root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
  fs::create_directories(docs);
  const std::string db = docs + "/bench" + std::to_string(patients) + ".dov";
  if (!Seed(db, size)) return false;

  servertest::ServerProcess server;
  const int port = servertest::FreePortPair();
  ini::WriteProfileString(docs + "/DovraServer4.ini", "Setup", "DBFilePath", db);
  if (!server.Start(ExecutableFolder() + "/DovraServer4", root, port, std::string())) return false;
  RequestLimits probe("127.0.0.1", port);
  const std::string problem = server.WaitUntilListening(
      [&] {
        if (probe.Socket().Connect() == 0) return true;
        probe.Socket().Disonnect();
        return false;
      },
      std::chrono::milliseconds(200), std::chrono::seconds(60));
  if (!problem.empty()) {
    std::fprintf(stderr, "the server did not listen: %s\n", problem.c_str());
    return false;
  }
  probe.Socket().Disonnect();
  // The client takes the server on this computer, on the server's port.
  qputenv(CDovraApp::kPortVariable, QByteArray::number(port));

  PrintHeader();
  ClientFigures figures(size, port, root);
  const bool ok = figures.Start(argc, argv) && figures.TreeKeys() && figures.ChartKeys() && figures.NameSearches() &&
                  figures.BusyPatient() && figures.NewCharts() && figures.ConditionSearch() && figures.Summary() &&
                  figures.Receipt() && figures.Postcards();
  figures.Memory();
  return ok;
}

// Each data set in a process of its own, so that its memory is its own.
int RunAll(const char* self) {
  int status = 0;
  for (int patients : kSizes) {
    const int code = QProcess::execute(QString::fromLocal8Bit(self), {"--patients", QString::number(patients)});
    if (code != 0 && status == 0) status = code;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--patients") != 0) return RunAll(argv[0]);
  const int patients = std::atoi(argv[2]);
  // A run that only shows that every figure is reached: on a small data set
  // and a busy machine the figures say little, and a miss is no failure.
  const bool reachOnly = argc > 3 && std::strcmp(argv[3], "--reach-only") == 0;
  if (patients < 10) {
    std::fprintf(stderr, "at least 10 patients\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string root = fs::temp_directory_path().string() + "/chart_client_bench." + std::to_string(getpid());
  servertest::ServerProcess::MakeFolders(root);
  // The client's settings, documents and locks stay in the run's folders too.
  qputenv("HOME", (root + "/home").c_str());
  qputenv("XDG_CONFIG_HOME", (root + "/config").c_str());
  qputenv("XDG_DATA_HOME", (root + "/data").c_str());
  qputenv("XDG_DOCUMENTS_DIR", (root + "/home/Documents").c_str());
  qputenv("XDG_RUNTIME_DIR", (root + "/run").c_str());
  // Screen readers of other programs on this computer (stand-ins of tests
  // running beside the run) are not the client's: no reader speaks, so the
  // figures do not wait on someone else's speech.
  qputenv("ORLO_READER_SCOPE", ("chart_client_bench." + std::to_string(getpid())).c_str());
  int status = 1;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Dovra4");
    QApplication::setQuitOnLastWindowClosed(false);
    char* clientArgv[] = {argv[0], nullptr};
    status = RunDataSet(1, clientArgv, root, patients) ? 0 : 1;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  if (status == 0 && !AllMet() && !reachOnly) {
    std::printf("\nsome figures missed their goals\n");
    status = kMissed;
  }
  return status;
}
