// The appointment server's main dialog: the shared server dialog whose start
// step opens the chart and holiday databases besides the appointment
// database and updates the holidays before it listens, and the data-file
// information window.
#pragma once

#include "ServerDlgBase.h"

class CPlanServerApp;

class CPlanServerDlg : public CServerDlgBase {
  Q_OBJECT
 public:
  explicit CPlanServerDlg(CPlanServerApp& app);
  int OnInitial(bool listen) override;
  void OnFileInfo() override;

 private:
  // Ends the start step early; without a screen the program ends.
  int StopInitial(const std::string& reason);
  CPlanServerApp& m_planApp;
};
