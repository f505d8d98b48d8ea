// The chart client itself, started in this process (offscreen) on a seeded
// server, driven through its document hints and keys, each figure timed
// until what the user sees is there, beside the same requests sent on the
// timing program's own connection.
#pragma once

#include <memory>
#include <string>

#include "BenchDataSet.h"
#include "RequestLimits.h"

class CDovraApp;
class CLeftView;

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
  bool ConditionSearch();
  bool Summary();
  void Memory();

 private:
  CLeftView* Tree() const;
  TreeSettings Settings() const;
  // Presses a key where the keyboard is, and lets the client take it up.
  static void Press(int key);
  // Until the data pane shows another record than `before` (the patient
  // under the caret).
  bool WaitShownOtherThan(int before, int limitMs = 30000);
  bool NameSearch(const char* what, const std::string& search, bool select);

  bench::DataSetSize m_size;
  std::string m_work;
  std::unique_ptr<CDovraApp> m_app;
  RequestLimits m_limits;
};

}  // namespace clientbench
