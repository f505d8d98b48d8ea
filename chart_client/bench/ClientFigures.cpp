#include "ClientFigures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "BenchPractice.h"
#include "Condition.h"
#include "Cp932.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "DovraSummaryView.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "MessageBoxService.h"
#include "OleDate.h"
#include "SearchConditions.h"
#include "SearchRequest.h"
#include "SummaryModel.h"
#include "ZvVFlexGrid.h"

namespace clientbench {
namespace {

constexpr int kDownKeys = 200;

bool PumpUntil(const std::function<bool()>& done, int limitMs = 30000) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return true;
}

// What is left over after a step: posted calls and layouts, then a paint.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The summary's host: the real request on the timing program's connection,
// its time kept.
class SummaryHost : public ISummaryHost {
 public:
  explicit SummaryHost(CSearchRequest& search) : m_search(search) {}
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
  CSearchRequest& m_search;
};

}  // namespace

ClientFigures::ClientFigures(const bench::DataSetSize& size, int port, const std::string& workFolder)
    : m_size(size), m_work(workFolder), m_limits("127.0.0.1", port) {}

ClientFigures::~ClientFigures() {
  if (!m_app) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_app->m_bClosing = true;
  m_app->ExitInstance();
  m_app.reset();
}

CLeftView* ClientFigures::Tree() const { return m_app && m_app->MainFrame() ? m_app->MainFrame()->GetTreePane() : nullptr; }

TreeSettings ClientFigures::Settings() const {
  TreeSettings s;
  if (CLeftView* tree = Tree()) {
    s.sortKind = tree->SortKind();
    s.sortDirection = tree->SortDirection();
    s.expandLevel = tree->ExpandLevel();
    s.visibleRows = tree->VisibleRows();
  }
  return s;
}

void ClientFigures::Press(int key) {
  QWidget* target = QApplication::focusWidget();
  if (!target) return;
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QWidget* now = QApplication::focusWidget();
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(now ? now : target, &up);
}

bool ClientFigures::WaitShownOtherThan(int before, int limitMs) {
  return PumpUntil(
      [&] {
        const TreeNodeInfo& shown = m_app->ShownNode();
        return shown.personId != 0 && shown.personId != before && shown.personId == m_app->CurrentSelection().personId;
      },
      limitMs);
}

bool ClientFigures::Start(int argc, char** argv) {
  const auto start = Clock::now();
  m_app = std::make_unique<CDovraApp>(&CMainFrame::Make);
  m_app->MessageBoxes().SetHandler([](const MessageBoxRequest& request) {
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return IDOK;
  });
  m_app->MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  int status = 0;
  if (!m_app->InitInstance(argc, argv, &status) || m_app->m_nLastConnect != 0 || !Tree()) {
    std::fprintf(stderr, "the client did not start and connect (%d, %d)\n", status, m_app->m_nLastConnect);
    return false;
  }
  const double connectedMs = MsSince(start);
  // F1 with no name: every patient, then Down onto the first of them.
  m_app->Document()->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME);
  Tree()->setFocus();
  Press(Qt::Key_Down);
  if (!WaitShownOtherThan(0)) return false;
  const double ms = MsSince(start);
  const double connectMs = m_limits.Connect();
  if (!m_limits.Connected()) return false;
  const double loadMs = m_limits.LoadTree(Settings(), std::string(), true);
  PrintOperation("start to the first patient shown", ms, connectMs + loadMs,
                 "connect and its requests; ids, window, patient");
  PrintNote("(connected after %.0f ms; the tree shows %d rows)", connectedMs, Settings().visibleRows);
  return true;
}

bool ClientFigures::TreeKeys() {
  std::vector<double> keys;
  const int downs = std::min(kDownKeys, m_size.patients - 1);
  for (int k = 0; k < downs; ++k) {
    const int before = m_app->ShownNode().personId;
    const auto start = Clock::now();
    Press(Qt::Key_Down);
    if (!WaitShownOtherThan(before)) {
      std::fprintf(stderr, "Down %d was not taken up\n", k + 1);
      return false;
    }
    keys.push_back(MsSince(start));
  }
  const std::vector<double> requests = m_limits.Downs(downs);
  PrintKey("Down through 200 patients, p50", Percentile(keys, 50), Percentile(requests, 50),
           "PERSON.GETBYID, INIDOVRA list");
  PrintKey("Down through 200 patients, p99", Percentile(keys, 99), Percentile(requests, 99),
           "PERSON.GETBYID, INIDOVRA list");
  // Home, then End: over every patient the Downs gave a node.
  Press(Qt::Key_Home);
  if (!WaitShownOtherThan(m_app->ShownNode().personId)) return false;
  const int before = m_app->ShownNode().personId;
  const auto start = Clock::now();
  Press(Qt::Key_End);
  if (!WaitShownOtherThan(before)) return false;
  PrintKey("Home, then End", MsSince(start), Percentile(requests, 50), "as one Down");
  return true;
}

bool ClientFigures::NameSearch(const char* what, const std::string& search, bool select) {
  const auto start = Clock::now();
  m_app->Document()->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME, search);
  Settle();
  if (select) {
    Press(Qt::Key_Down);
    if (!WaitShownOtherThan(0)) return false;
  }
  const double ms = MsSince(start);
  const TreeSettings settings = Settings();
  const double limit = select ? m_limits.LoadTree(settings, search, false) +
                                    m_limits.SelectPatient(settings, m_app->ShownNode().personId)
                              : m_limits.LoadTree(settings, search, false);
  PrintOperation(what, ms, limit, select ? "ids, window, patient and its charts" : "PERSON.GETIDLIST2, window");
  return true;
}

bool ClientFigures::NameSearches() {
  return NameSearch("F1 name search, 1 hit, to the tree rebuilt", std::string("フリガナ=") + kSingleMark, false) &&
         NameSearch("F1 name search, 500 hits, to the tree rebuilt", std::string("フリガナ=") + kRegularMark, false);
}

bool ClientFigures::BusyPatient() {
  return NameSearch("patient with 50 charts into the data pane", "ID=" + std::to_string(kBusyPatient), true);
}

bool ClientFigures::ConditionSearch() {
  CSearchConditions conditions;
  conditions.m_iniDovraConditions.Add(CCondition(1, "", "主訴・病名", "経過", CCondition::kText, CCondition::kLike));
  const auto start = Clock::now();
  m_app->Document()->OnConditionSearch(conditions);
  Settle();
  const double ms = MsSince(start);
  const double limit = m_limits.LoadConditionTree(Settings(), conditions);
  PrintOperation("F7 condition search, every patient", ms, limit, "SRCH.LIST, window");
  m_limits.Release();
  PrintNote("(client memory with the search's tree: %.0f MB)", LiveMb());
  return true;
}

bool ClientFigures::Summary() {
  QWidget window;
  window.resize(1000, 700);
  CZvVFlexGrid grid(&window);
  grid.setGeometry(0, 0, 1000, 700);
  window.show();
  Settle();
  // F8 over all patients, one row per patient and a column per year: the
  // request, the grid built from its answer, filled and painted.
  SummaryHost host(m_limits.Doc().Search());
  CSummaryModel model;
  model.Init(0, 1, 0, 1, OleDateTime::GetCurrentTime().GetYear());
  model.started = true;
  model.conditions.SetMatchAny(0);  // the search dialog left empty: every patient
  auto start = Clock::now();
  if (model.RunSummary(host) != 1) return false;
  const SummaryGrid shown = model.BuildGrid(OleDateTime::GetCurrentTime());
  CDovraSummaryView::FillGrid(grid, shown, model.query.nVert);
  grid.setCurrentCell(0, 0);
  grid.setFocus();
  window.repaint();
  Settle();
  PrintOperation("F8 summary to the grid filled", MsSince(start), host.requestMs, "SRCH.SUMMARY");
  PrintNote("(the summary answers %d patients; the grid has %ld rows of %ld cells)", model.result.nPersonCount,
            grid.GetRows(), grid.GetCols());

  start = Clock::now();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  window.repaint();
  Settle();
  PrintKey("then the first Down in the grid", MsSince(start), 0, "a key: no request");

  // The CSV file as the summary view writes it.
  start = Clock::now();
  {
    std::ofstream out(m_work + "/summary.csv", std::ios::binary | std::ios::trunc);
    out << cp932::fromUtf8(CSummaryModel::GridText(shown, "\r"));
  }
  PrintOperation("its CSV file written", MsSince(start), host.requestMs, "the summary's SRCH.SUMMARY");
  PrintNote("(client memory with the summary shown: %.0f MB)", LiveMb());
  return true;
}

void ClientFigures::Memory() {
  m_limits.Release();
  const double resident = ResidentMb();
  PrintNote("client memory after the figures: %.0f MB (goal under 200 MB; %.0f MB before freed pages went back)",
            LiveMb(), resident);
}

}  // namespace clientbench
