// The chart client itself, started in this process (offscreen) on a seeded
// server, driven through its document hints and keys, each figure timed
// until what the user sees is there, beside the same requests sent on the
// timing program's own connection.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "BenchDataSet.h"
#include "RequestLimits.h"

class CDovraApp;
class CLeftView;
class QDialog;

namespace clientbench {

class ClientFigures {
 public:
  ClientFigures(const bench::DataSetSize& size, int port, const std::string& workFolder);
  ~ClientFigures();

  // Each prints its rows; false when the client could not go on.
  bool Start(int argc, char** argv);
  bool TreeKeys();
  bool NameSearches();
  bool BusyPatient();
  bool ChartKeys();
  bool NewCharts();
  bool ConditionSearch();
  bool Summary();
  bool Receipt();
  bool Postcards();
  void Memory();

 private:
  CLeftView* Tree() const;
  TreeSettings Settings() const;
  // Presses a key where the keyboard is, and lets the client take it up.
  static void Press(int key, int modifiers = 0);
  // Until the data pane shows another record than `before` (the patient
  // under the caret).
  bool WaitShownOtherThan(int before, int limitMs = 30000);
  // Until the data pane shows a node of the kind.
  bool WaitShownKind(int kind, int limitMs = 30000);
  bool NameSearch(const char* what, const std::string& search, bool select);
  // From the selected node: F3 or F4 twice, Enter in the template choice,
  // then Ctrl+C in the new chart back to the tree.
  bool NewChart(int kind);
  // The caret from the patient under it onto its first first-visit chart.
  bool DownToFirstVisit();

  // What answers the modal windows of the client (cancelled when unset).
  std::function<int(QDialog&)> m_modal;

  bench::DataSetSize m_size;
  std::string m_work;
  std::unique_ptr<CDovraApp> m_app;
  RequestLimits m_limits;
};

}  // namespace clientbench
