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
  CPlanServerApp& m_planApp;
};
