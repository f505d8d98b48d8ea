// Timing program of the chart client at the size of a busy practice. On two
// data sets (10,000 patients with 50,000 charts, and 40,000 with 200,000)
// seeded into a DovraServer4 it starts itself, it drives the client's own
// summary code in this process (offscreen) and prints, for each figure, the
// client's time beside its limit (the server requests the figure needs,
// timed in the same run) and the ratio:
// - F8 summary over all patients, by patient and years, to the grid filled
//   and painted;
// - the first Down in the grid after it (a key: no request, its goal in ms);
// and the client's memory (resident set) after the summary.
//
//   chart_client_bench
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppContext.h"
#include "BenchDataSet.h"
#include "ClientSocket.h"
#include "DovraSummaryView.h"
#include "DovraSvrIniFile.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "OleDate.h"
#include "ScreenAppContext.h"
#include "SearchRequest.h"
#include "SummaryModel.h"
#include "ZvVFlexGrid.h"
#include "../../chart_server/tests/ServerProcess.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const bench::DataSetSize kSmall{10000, 10000, 40000};
const bench::DataSetSize kLarge{40000, 40000, 160000};
// A key is answered within this, whatever the server's size.
constexpr double kKeyGoalMs = 50;
// A whole operation adds at most half its server time.
constexpr double kOperationGoal = 1.5;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

void PrintHeader() {
  std::printf("  %-40s %10s %10s %7s  %-8s %s\n", "figure", "ms", "limit ms", "ratio", "goal", "limit");
}

// A time against the server time it needs (ratio goal), or a key against its goal in ms (no limit).
void Print(const char* what, double ms, double limitMs, const char* limit) {
  if (limitMs > 0) {
    const double ratio = ms / limitMs;
    std::printf("  %-40s %10.1f %10.1f %7.2f  <=%-5.2f %-4s %s\n", what, ms, limitMs, ratio, kOperationGoal,
                ratio <= kOperationGoal ? "ok" : "MISS", limit);
  } else {
    std::printf("  %-40s %10.1f %10s %7s  <=%-3.0fms %-4s %s\n", what, ms, "-", "-", kKeyGoalMs,
                ms <= kKeyGoalMs ? "ok" : "MISS", limit);
  }
  std::fflush(stdout);
}

// The summary's host: the real request on the bench's socket, its time kept.
class BenchHost : public ISummaryHost {
 public:
  explicit BenchHost(CClientSocket& socket) : m_search(socket) {}
  std::vector<SearchFieldDef> UserItems() override { return {}; }
  int GetSummary(const CSummaryInfo& query, const CSearchConditions& conditions, CSummaryResult& result) override {
    const auto start = Clock::now();
    const int code = m_search.GetSummary(query, conditions, result);
    requestMs += MsSince(start);
    return code;
  }
  std::string LastErrorText() override { return "request failed"; }
  void Message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void Speak(const std::string&, bool) override {}

  double requestMs = 0;

 private:
  CSearchRequest m_search;
};

bool TimeDataSet(const std::string& root, const bench::DataSetSize& size) {
  // The server's own documents folder holds its settings and the database.
  const std::string docs = root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
  fs::create_directories(docs);
  const std::string db = docs + "/bench" + std::to_string(size.patients) + ".dov";
  std::error_code ec;
  fs::remove(db, ec);
  if (!fs::copy_file(ShippedDataFolder() + "/DEFAULT_DOVRADB.dov", db, ec)) {
    std::fprintf(stderr, "cannot copy the template: %s\n", ec.message().c_str());
    return false;
  }
  CDovraSvrIniFile settings;
  std::string problem;
  auto start = Clock::now();
  if (!bench::SeedDataSet(db, settings.LoadDBPassword(), size, problem)) {
    std::fprintf(stderr, "seeding failed: %s\n", problem.c_str());
    return false;
  }
  std::printf("\n%d patients, %d charts: seeded in %.1f s\n", size.patients, size.Charts(),
              std::chrono::duration<double>(Clock::now() - start).count());

  servertest::ServerProcess server;
  const int port = servertest::FreePortPair();
  ini::WriteProfileString(docs + "/DovraServer4.ini", "Setup", "DBFilePath", db);
  if (!server.Start(ExecutableFolder() + "/DovraServer4", root, port, std::string())) return false;
  CClientSocket socket;
  socket.SetServer("127.0.0.1", port);
  socket.SetConnectTimeout(2000);
  socket.SetResponseTimeout(120000);
  problem = server.WaitUntilListening(
      [&] {
        if (socket.Connect() == 0) return true;
        socket.Disonnect();
        return false;
      },
      std::chrono::milliseconds(200), std::chrono::seconds(60));
  if (!problem.empty()) {
    std::fprintf(stderr, "the server did not listen: %s\n", problem.c_str());
    return false;
  }

  PrintHeader();
  QWidget window;
  window.resize(1000, 700);
  CZvVFlexGrid grid(&window);
  grid.setGeometry(0, 0, 1000, 700);
  window.show();
  QApplication::processEvents();

  // F8 over all patients, one row per patient: the request, the grid built
  // from its answer, filled and painted.
  BenchHost host(socket);
  CSummaryModel model;
  model.Init(0, 2, 0, 1, OleDateTime::GetCurrentTime().GetYear());  // by patient, by years: every chart counts
  model.started = true;
  model.conditions.SetMatchAny(0);  // the search dialog left empty: every patient
  start = Clock::now();
  if (model.RunSummary(host) != 1) return false;
  const SummaryGrid shown = model.BuildGrid(OleDateTime::GetCurrentTime());
  CDovraSummaryView::FillGrid(grid, shown, model.query.nVert);
  grid.setCurrentCell(0, 0);
  grid.setFocus();
  window.repaint();
  QApplication::processEvents();
  const double summaryMs = MsSince(start);
  std::printf("  (the summary answers %d patients; the grid has %ld rows of %ld cells)\n", model.result.nPersonCount,
              grid.GetRows(), grid.GetCols());
  Print("F8 summary to the grid filled", summaryMs, host.requestMs, "SRCH.SUMMARY as the client receives it");

  start = Clock::now();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  window.repaint();
  QApplication::processEvents();
  Print("then the first Down in the grid", MsSince(start), 0, "a key: no request");
  std::printf("  client memory after the summary: %.0f MB (goal under 200 MB)\n", ResidentMb());
  socket.Disonnect();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string root = fs::temp_directory_path().string() + "/chart_client_bench." + std::to_string(getpid());
  servertest::ServerProcess::MakeFolders(root);
  // Our own settings and documents stay in the run's folders too.
  qputenv("HOME", (root + "/home").c_str());
  qputenv("XDG_CONFIG_HOME", (root + "/config").c_str());
  qputenv("XDG_DATA_HOME", (root + "/data").c_str());
  qputenv("XDG_DOCUMENTS_DIR", (root + "/home/Documents").c_str());
  QApplication app(argc, argv);
  CScreenAppContext context;
  SetAppContext(&context);
  bool ok = TimeDataSet(root, kSmall) && TimeDataSet(root, kLarge);
  SetAppContext(nullptr);
  std::error_code ec;
  fs::remove_all(root, ec);
  return ok ? 0 : 1;
}
