/*
 * Runs the chart client inside this process and times it: a step sends keys to the focus widget or
 * commands to the main frame, then pumps the event loop until the client's state shows the result.
 * The matching requests are timed on m_limits, a separate connection, and printed beside the
 * client's time. Start must come first because it makes m_app, and steps build on the selection
 * left by earlier ones. Modal dialogs are answered by m_modal, set only by the steps that expect
 * one; without it they are cancelled. Summary differs in filling a grid of its own rather than
 * driving the client's windows.
 */
#include "ClientFigures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BenchPractice.h"
#include "ChartViewBase.h"
#include "ChildFrame.h"
#include "Condition.h"
#include "Cp932.h"
#include "DovraApp.h"
#include "DovraConnector.h"
#include "DovraIds.h"
#include "DovraSummaryView.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "MessageBoxService.h"
#include "OleDate.h"
#include "PrintReceiptDlg.h"
#include "ZvFocusReturn.h"
#include "SearchConditions.h"
#include "SearchRequest.h"
#include "SummaryModel.h"
#include "ZvVFlexGrid.h"

namespace clientbench {
namespace {

constexpr int kDownKeys = 200;

// Polls without sleeping, so no wait interval is added to a measured time. The condition is tested
// first, so if it already holds no event is handled; the time limit is checked only between rounds
// of events.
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
  // Several rounds, because handling one batch of events can post further ones.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs a modal window as the user answers it with Enter on the row it
// starts on; shownAt is when it is up and has the keyboard.
int EnterIn(QDialog& dialog, Clock::time_point& shownAt) {
  // The timer with interval 0 ticks inside the event loop that exec starts, which lets it answer a
  // dialog that blocks its caller. It keeps ticking until the dialog is active and the focus is in
  // it, since keys sent earlier would miss the row.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&dialog, &shownAt, &poll] {
    QWidget* focus = QApplication::focusWidget();
    if (!dialog.isActiveWindow() || !focus || focus->window() != &dialog) return;
    // Stopped before the key goes out: a later tick would send a second Enter.
    poll.stop();
    // This moment ends the wait for the dialog and begins the time of what Enter does; NewChart
    // splits its figures here.
    shownAt = Clock::now();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(focus, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    // The press may have closed the dialog or moved the focus, so the release goes to the widget
    // that has the focus by then.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : focus, &up);
  });
  poll.start(0);
  const CZvFocusReturn back;
  return dialog.exec();
}

// A print dialog answered with the PDF file as its printer.
int PrintToPdf(QDialog& dialog, const std::string& pdf) {
  auto* print = qobject_cast<QPrintDialog*>(&dialog);
  if (!print) return IDCANCEL;
  // The print dialog itself is not run: its printer gets the file name, and the caller sees it as
  // accepted. QPrinter writes PDF when the name ends in .pdf.
  print->printer()->setOutputFileName(QString::fromStdString(pdf));
  return QDialog::Accepted;
}

// The chart view of a window of its own that has the keyboard.
CChartViewBase* ChartWindowWithFocus() {
  // Climbs from the focus widget to the nearest CChildFrame. With the focus outside such a frame,
  // or in one whose view is no chart, the result is null.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<CChildFrame*>(w)) return dynamic_cast<CChartViewBase*>(frame->View());
  return nullptr;
}

long long FileBytes(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A missing file gives -1, so the callers' test for <= 0 covers both a missing and an empty
  // file.
  return ec ? -1 : static_cast<long long>(size);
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
    // Adds up over all calls, so that the figure's limit holds the whole request time of one
    // RunSummary.
    requestMs += MsSince(start);
    return code;
  }
  std::string LastErrorText() override { return "request failed"; }
  void Message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  // Does nothing, so speech takes no part in the measured time.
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
  // Views replaced in a pane are only queued for deletion. Sending the deferred deletes here
  // destroys them while the application object still exists; after the reset below they could
  // outlive what they refer to.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_app->m_bClosing = true;
  m_app->ExitInstance();
  m_app.reset();
}

CLeftView* ClientFigures::Tree() const { return m_app && m_app->MainFrame() ? m_app->MainFrame()->GetTreePane() : nullptr; }

// Read from the live tree, so that the limit's requests can ask for the same order, depth and
// number of rows as the client did. Without a tree the defaults of TreeSettings stand.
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

void ClientFigures::Press(int key, int modifiers) {
  QWidget* target = QApplication::focusWidget();
  // Without a focus widget nothing is sent; the caller notices when the wait that follows runs
  // out.
  if (!target) return;
  const auto mods = Qt::KeyboardModifiers(modifiers);
  QKeyEvent down(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &down);
  // The press may have moved the focus or closed its window, so the release goes to the widget
  // that has the focus now.
  QWidget* now = QApplication::focusWidget();
  QKeyEvent up(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(now ? now : target, &up);
}

bool ClientFigures::WaitShownOtherThan(int before, int limitMs) {
  return PumpUntil(
      [&] {
        const TreeNodeInfo& shown = m_app->ShownNode();
        // Two things must hold: the pane shows another patient than before, and that patient is
        // the current selection, so the pane has caught up with the tree. With before 0 any
        // patient will do.
        return shown.personId != 0 && shown.personId != before && shown.personId == m_app->CurrentSelection().personId;
      },
      limitMs);
}

bool ClientFigures::WaitShownKind(int kind, int limitMs) {
  return PumpUntil(
      [&] {
        const TreeNodeInfo& shown = m_app->ShownNode();
        // The record ID is compared too, because the pane may still show another chart of the same
        // kind.
        return shown.kind == kind && shown.recordId == m_app->CurrentSelection().recordId;
      },
      limitMs);
}

bool ClientFigures::Start(int argc, char** argv) {
  // A practice's server has served clients before this one starts. Its
  // first answers after its own start read a cold database and take several
  // times as long (the list of 10,000 IDs 180 ms, then 40 ms): one start's
  // requests on the timing program's own connection come first, so that the
  // client and its limit both meet a server in use.
  m_limits.Connect();
  if (!m_limits.Connected()) return false;
  const double coldMs = m_limits.LoadTree(TreeSettings(), std::string(), true);
  m_limits.Release();
  // The clock starts after the warming requests and runs through construction, connecting and the
  // first Down until the patient is shown.
  const auto start = Clock::now();
  m_app = std::make_unique<CDovraApp>(&CMainFrame::Make);
  // Questions answered yes, but a new chart's "save?" on closing: no.
  m_app->MessageBoxes().SetHandler([](const MessageBoxRequest& request) {
    if ((request.type & mb::kButtonMask) == mb::kYesNoCancel) return IDNO;
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return CZvMessageBoxService::DefaultAnswer(request.type);
  });
  // The handler looks at m_modal when a dialog comes up, so a step can set and clear its answer
  // without registering a handler again.
  m_app->MessageBoxes().SetModalHandler([this](QDialog& dialog) { return m_modal ? m_modal(dialog) : IDCANCEL; });
  int status = 0;
  // The client can start and still have no connection, so the connect result and the tree are
  // tested as well.
  if (!m_app->InitInstance(argc, argv, &status) || m_app->m_nLastConnect != 0 || !Tree()) {
    std::fprintf(stderr, "the client did not start and connect (%d, %d)\n", status, m_app->m_nLastConnect);
    return false;
  }
  const double connectedMs = MsSince(start);
  // F1 with no name: every patient, then Down onto the first of them.
  m_app->Document()->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME);
  // Press sends to the focus widget, so the tree must have the focus before the Down.
  Tree()->setFocus();
  Press(Qt::Key_Down);
  if (!WaitShownOtherThan(0)) return false;
  const double ms = MsSince(start);
  // The limit is measured after the client's time is taken and consists of a connect and a tree
  // load, both on the separate connection.
  const double connectMs = m_limits.Connect();
  if (!m_limits.Connected()) return false;
  const double loadMs = m_limits.LoadTree(Settings(), std::string(), true);
  PrintOperation("start to the first patient shown", ms, connectMs + loadMs,
                 "connect and its requests; ids, window, patient");
  PrintNote("(connected after %.0f ms, of which %d ms are the connection's set pauses; the tree shows %d rows;"
            " the server's first tree after its own start took %.0f ms)",
            connectedMs, CDovraConnector::kAttemptPauseMs + CDovraConnector::kSettlePauseMs, Settings().visibleRows,
            coldMs);
  return true;
}

bool ClientFigures::TreeKeys() {
  std::vector<double> keys;
  // The first patient is already selected, so one fewer remains below it: 10 patients allow 9
  // Downs. A further one would change nothing and let the wait run out.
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
  // As many Downs as the client made, so that both percentiles come from lists of the same length.
  const std::vector<double> requests = m_limits.Downs(downs);
  PrintKey("Down through 200 patients, p50", Percentile(keys, 50), Percentile(requests, 50),
           "PERSON.GETBYID, INIDOVRA list");
  PrintKey("Down through 200 patients, p99", Percentile(keys, 99), Percentile(requests, 99),
           "PERSON.GETBYID, INIDOVRA list");
  // Home, then End: over every patient the Downs gave a node.
  Press(Qt::Key_Home);
  if (!WaitShownOtherThan(m_app->ShownNode().personId)) return false;
  const int before = m_app->ShownNode().personId;
  // Only End is timed; Home has already put the selection back at the top.
  const auto start = Clock::now();
  Press(Qt::Key_End);
  if (!WaitShownOtherThan(before)) return false;
  PrintKey("Home, then End", MsSince(start), Percentile(requests, 50), "as one Down");
  return true;
}

// With select the time runs on until the first patient found is shown in the data pane; without
// it, it ends with the tree rebuilt. The step selects no patient in the second case.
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
  // Measured after the client's time, since SelectPatient needs the ID of the patient the client
  // ended up on.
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
  // An ID finds a single patient, so the first Down lands on it. It stays selected and is where
  // NewCharts begins.
  return NameSearch("patient with 50 charts into the data pane", "ID=" + std::to_string(kBusyPatient), true);
}

bool ClientFigures::ChartKeys() {
  // The tree opened to every visit: Down through patients, their first-visit
  // charts and their return visits, each shown in the data pane (the pane
  // changes its kind of view at most rows).
  const int level = Tree()->ExpandLevel();
  Tree()->ExpandTree(3);
  Tree()->setFocus();
  Press(Qt::Key_Home);
  Settle();
  // Read while the tree is open to level 3: OpenedDowns gets these settings below, when the tree
  // is back at its old level.
  const TreeSettings settings = Settings();
  // All four fields count, because the chart rows of one patient share its personId.
  const auto same = [](const TreeNodeInfo& a, const TreeNodeInfo& b) {
    return a.kind == b.kind && a.personId == b.personId && a.iniDovraId == b.iniDovraId && a.recordId == b.recordId;
  };
  std::vector<double> keys;
  int kinds[4] = {};
  for (int k = 0; k < kDownKeys; ++k) {
    const TreeNodeInfo before = m_app->ShownNode();
    const auto start = Clock::now();
    Press(Qt::Key_Down);
    // The short limit also serves to find the end of a small tree: the wait runs out, the
    // selection has not moved and the loop ends without adding a time. On the very first Down the
    // same outcome is an error.
    if (!PumpUntil(
            [&] {
              const TreeNodeInfo& shown = m_app->ShownNode();
              return shown.kind != 0 && !same(shown, before) && same(shown, m_app->CurrentSelection());
            },
            2000)) {
      // A small practice's tree can end before 200 rows: there Down moves
      // nothing.
      if (same(m_app->CurrentSelection(), before) && k > 0) break;
      std::fprintf(stderr, "Down %d in the opened tree was not taken up\n", k + 1);
      return false;
    }
    keys.push_back(MsSince(start));
    ++kinds[std::clamp(m_app->ShownNode().kind, 0, 3)];
  }
  // The former level comes back because later steps read it: DownToFirstVisit decides by it
  // whether the patient must be opened first.
  Tree()->ExpandTree(level);
  Press(Qt::Key_Home);
  Settle();
  // The loop may have ended early, so the number of keys really timed is passed on.
  const std::vector<double> requests = m_limits.OpenedDowns(settings, static_cast<int>(keys.size()));
  PrintKey("Down over 200 patient and chart rows, p50", Percentile(keys, 50), Percentile(requests, 50),
           "the row's record and its owners");
  PrintKey("Down over 200 patient and chart rows, p99", Percentile(keys, 99), Percentile(requests, 99),
           "the row's record and its owners");
  PrintNote("(%d patients, %d first-visit and %d return-visit charts)", kinds[dovra::kKindPerson],
            kinds[dovra::kKindIniDovra], kinds[dovra::kKindReDovra]);
  return true;
}

// Expects a patient's row to be selected. When the tree already shows charts, the first chart is
// the next row and Down alone reaches it.
bool ClientFigures::DownToFirstVisit() {
  // Patients alone: the patient opens first.
  if (Settings().expandLevel == 1) Press(Qt::Key_Right);
  Press(Qt::Key_Down);
  return WaitShownKind(dovra::kKindIniDovra);
}

bool ClientFigures::NewChart(int kind) {
  const bool first = kind == dovra::kKindIniDovra;
  const int key = first ? Qt::Key_F3 : Qt::Key_F4;
  // Kept from before the key, because the limit's requests below need the patient and chart the
  // new chart was started from.
  const TreeNodeInfo from = m_app->CurrentSelection();
  // The zero time stands for a dialog that never came up; the test after the wait relies on it.
  Clock::time_point shownAt{};
  m_modal = [&shownAt](QDialog& dialog) { return EnterIn(dialog, shownAt); };
  Press(key);  // says what the key does
  Settle();
  const auto start = Clock::now();
  Press(key);  // and now does it
  const bool opened = PumpUntil([&] {
    CChartViewBase* chart = ChartWindowWithFocus();
    // Only a chart of the requested kind ends the wait: for F3 a first-visit chart, for F4 one
    // that is not.
    return chart && (chart->Model().GetKind() == ChartFormModel::kFirstVisit) == first;
  });
  const auto openedAt = Clock::now();
  // The handler refers to the local shownAt, so it must be gone before any return from here on.
  m_modal = nullptr;
  if (!opened || shownAt == Clock::time_point{}) {
    std::fprintf(stderr, "the new chart did not open\n");
    return false;
  }
  Settle();
  // Taken after Settle, so that work left over from opening the chart does not count as closing
  // time.
  const auto closing = Clock::now();
  Press(Qt::Key_C, Qt::ControlModifier);
  // Closed once the keyboard is back in the main window's panes.
  QWidget* panes = Tree()->parentWidget();
  if (!PumpUntil([&] {
        QWidget* focus = QApplication::focusWidget();
        return !ChartWindowWithFocus() && focus && panes->isAncestorOf(focus);
      })) {
    std::fprintf(stderr, "the new chart did not close\n");
    return false;
  }
  const auto back = Clock::now();
  const bool inTree = Tree()->hasFocus();
  // F5 toggles between the panes, so it is sent only when the tree lacks the focus; otherwise it
  // would move the focus away. The closing time is already taken and does not include it.
  if (!inTree) {
    // F5 takes the keyboard from the data pane to the tree.
    Press(Qt::Key_F5);
    if (!PumpUntil([&] { return Tree()->hasFocus(); })) return false;
  }
  const TwoParts limit = m_limits.NewChart(kind, from.personId, from.iniDovraId);
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  PrintKey(first ? "F3 again: the template choice up" : "F4 again: the template choice up", ms(start, shownAt),
           limit.first, "TEMPLATE list");
  PrintKey(first ? "Enter: the new first-visit chart up" : "Enter: the new return-visit chart up",
           ms(shownAt, openedAt), limit.second, "patient (first visit), TEMPLATE");
  PrintKey("Ctrl+C: the chart closed, the main window back", ms(closing, back), 0, "a key: no request");
  // The sum of the two spans leaves out the Settle between opening and closing.
  PrintOperation(first ? "F3 into a new first-visit chart and back" : "F4 into a new return-visit chart and back",
                 ms(start, openedAt) + ms(closing, back), limit.Total(), "the requests of the keys above");
  if (!inTree) PrintNote("(after Ctrl+C the keyboard was in the data pane, not the tree)");
  return true;
}

bool ClientFigures::NewCharts() {
  // From the patient with 50 charts: F3 from the patient, F4 from its
  // first chart.
  if (!NewChart(dovra::kKindIniDovra)) return false;
  if (!DownToFirstVisit()) {
    std::fprintf(stderr, "no first-visit chart was selected\n");
    return false;
  }
  return NewChart(dovra::kKindReDovra);
}

bool ClientFigures::ConditionSearch() {
  CSearchConditions conditions;
  // The text also occurs in the charts AddPracticeRecords adds for the busy patient, so the search
  // has hits in a data set of any size.
  conditions.m_iniDovraConditions.Add(CCondition(1, "", "主訴・病名", "経過", CCondition::kText, CCondition::kLike));
  const auto start = Clock::now();
  m_app->Document()->OnConditionSearch(conditions);
  Settle();
  const double ms = MsSince(start);
  const double limit = m_limits.LoadConditionTree(Settings(), conditions);
  PrintOperation("F7 condition search, every patient", ms, limit, "SRCH.LIST, window");
  // The limit's connection lives in this same process, so it is released before the resident
  // memory is read.
  m_limits.Release();
  PrintNote("(client memory with the search's tree: %.0f MB)", ResidentMb());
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
  // Set directly because no search dialog runs here; otherwise the dialog's conditions would fill
  // this in.
  model.started = true;
  model.conditions.SetMatchAny(0);  // the search dialog left empty: every patient
  auto start = Clock::now();
  if (model.RunSummary(host) != 1) return false;
  const SummaryGrid shown = model.BuildGrid(OleDateTime::GetCurrentTime());
  CDovraSummaryView::FillGrid(grid, shown, model.query.nVert);
  grid.setCurrentCell(0, 0);
  grid.setFocus();
  // repaint paints before it returns, so the painting falls within the measured time.
  window.repaint();
  Settle();
  // The limit is no second request: requestMs is the part of this very time spent in GetSummary.
  // The ratio therefore cannot fall below 1, and what exceeds 1 is the model's and the grid's own
  // work.
  PrintOperation("F8 summary to the grid filled", MsSince(start), host.requestMs, "SRCH.SUMMARY");
  PrintNote("(the summary answers %d patients; the grid has %ld rows of %ld cells)", model.result.nPersonCount,
            grid.GetRows(), grid.GetCols());

  start = Clock::now();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  window.repaint();
  Settle();
  PrintKey("then the first Down in the grid", MsSince(start), 0, "a key: no request");

  // The CSV file as the summary view writes it, against writing the same
  // bytes, made beforehand, to a file of their own.
  start = Clock::now();
  std::size_t csvBytes = 0;
  {
    // The block closes the file at its end, so the final write to it is counted; the comparison
    // below does the same. Building the text and converting it to CP932 count towards the client's
    // time only.
    std::ofstream out(m_work + "/summary.csv", std::ios::binary | std::ios::trunc);
    const std::string bytes = cp932::fromUtf8(CSummaryModel::GridText(shown, "\r"));
    out << bytes;
    csvBytes = bytes.size();
  }
  const double csvMs = MsSince(start);
  const std::string same(csvBytes, 'x');
  start = Clock::now();
  {
    std::ofstream out(m_work + "/same.csv", std::ios::binary | std::ios::trunc);
    out << same;
  }
  PrintOperation("its CSV file written", csvMs, MsSince(start), "the same bytes written");
  PrintMemory("client memory with the summary shown", ResidentMb());
  return true;
}

bool ClientFigures::Receipt() {
  // The patient's first-visit chart selected in the tree.
  // The main window active again after the summary's window.
  QWidget* main = m_app->MainFrame()->Widget();
  main->activateWindow();
  // Qt reports a focus widget only while a window of the application is active, and Press needs
  // one.
  if (!PumpUntil([main] { return main->isActiveWindow(); }, 5000)) return false;
  m_app->Document()->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME, "ID=" + std::to_string(kReceiptPatient));
  Settle();
  Tree()->setFocus();
  Press(Qt::Key_Down);
  if (!WaitShownOtherThan(0) || !DownToFirstVisit()) {
    std::fprintf(stderr, "the receipt's chart was not selected (%d)\n", m_app->ShownNode().kind);
    return false;
  }
  const TreeNodeInfo node = m_app->CurrentSelection();
  const std::string year = std::to_string(kReceiptYear);
  const std::string start[3] = {year, "1", "1"};
  const std::string end[3] = {year, "12", "31"};
  const std::string pdf = m_work + "/receipt.pdf";
  int rows = 0;
  // The dialog: the period of the year, its visits listed, printed to the
  // PDF file, every question answered yes.
  m_modal = [&](QDialog& dialog) {
    // The handler is entered twice, the second time from within the first: OnPrint brings up the
    // print dialog, which is no receipt dialog and so falls through to PrintToPdf.
    if (auto* receipt = dynamic_cast<CPrintReceiptDlg*>(&dialog)) {
      receipt->show();
      for (int i = 0; i < 3; ++i) {
        receipt->m_editStart[i].SetText(start[i]);
        receipt->m_editEnd[i].SetText(end[i]);
      }
      // Clicked after the six date fields are filled, so that the period is complete when it is
      // chosen; the rows are counted after that.
      receipt->m_radioPeriod.click();
      rows = receipt->m_list.GetItemCount();
      receipt->OnPrint();
      const int result = receipt->result();
      receipt->hide();
      return result;
    }
    return PrintToPdf(dialog, pdf);
  };
  const auto begin = Clock::now();
  // Nothing is pumped afterwards and the handler is cleared next, so the dialog must be answered
  // and the file written within this call.
  m_app->MainFrame()->OnCommand(dovra::ID_PRINT_ISSUED);
  const double ms = MsSince(begin);
  m_modal = nullptr;
  if (FileBytes(pdf) <= 0) {
    std::fprintf(stderr, "the receipt was not printed\n");
    return false;
  }
  // Filled by the limit's requests and printed beside the dialog's own row count, so a difference
  // in the work done shows in the note.
  int limitRows = 0;
  const double limit = m_limits.Receipt(node.personId, node.iniDovraId, start, end, limitRows);
  PrintOperation("receipt of a year's visits to a PDF file", ms, limit, "chart, patient, visits, layouts, clinic");
  PrintNote("(%d visits listed and printed, %d listed by the limit's requests; PDF %lld bytes)", rows, limitRows,
            FileBytes(pdf));
  return true;
}

bool ClientFigures::Postcards() {
  m_app->Document()->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME, std::string("フリガナ=") + kPostcardMark);
  Settle();
  std::vector<int> ids;
  // Collected before the command runs, so that the limit asks for the same patients the postcards
  // are made for.
  for (const PatientTreeModel::IdEntry& entry : Tree()->Model().PersonIds()) ids.push_back(entry.id);
  const std::string pdf = m_work + "/postcards.pdf";
  Clock::time_point shownAt{};
  m_modal = [&](QDialog& dialog) {
    // Two kinds of dialog come up: the print dialog gets the PDF file, any other one Enter on its
    // starting row.
    if (qobject_cast<QPrintDialog*>(&dialog)) return PrintToPdf(dialog, pdf);
    return EnterIn(dialog, shownAt);
  };
  // The postcard command from the menu: the template choice, then the
  // patients of the tree listed.
  const auto begin = Clock::now();
  m_app->MainFrame()->OnCommand(dovra::ID_PRINT_POSTCARD);
  Settle();
  const double listMs = MsSince(begin);
  // A second clock: listing and printing are separate figures, each set against its own part of
  // the limit.
  const auto printing = Clock::now();
  m_app->MainFrame()->OnCommand(dovra::ID_POSTCARD_PRINT);
  const double printMs = MsSince(printing);
  m_modal = nullptr;
  Settle();
  if (FileBytes(pdf) <= 0) {
    std::fprintf(stderr, "the postcards were not printed\n");
    return false;
  }
  const TwoParts limit = m_limits.Postcards(ids);
  PrintOperation("postcard view listing the tree's patients", listMs, limit.first,
                 "template list, clinic, each patient");
  PrintOperation("their postcards laid out to a PDF file", printMs, limit.second,
                 "layout, template values, each patient");
  PrintNote("(%zu postcards; PDF %lld bytes)", ids.size(), FileBytes(pdf));
  return true;
}

void ClientFigures::Memory() {
  // What the limit's connection holds must not count as the client's memory.
  m_limits.Release();
  PrintMemory("client memory after the figures", ResidentMb());
}

}  // namespace clientbench
