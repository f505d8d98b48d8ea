// The chart server's main dialog: the shared server dialog with the
// data-file information window and the listen-at-start step.
#pragma once

#include "ServerDlgBase.h"

class CDovraServerApp;

class CDovraSvrDlg : public CServerDlgBase {
  Q_OBJECT
 public:
  explicit CDovraSvrDlg(CDovraServerApp& app);
  int OnInitial(bool listen) override;
  void OnFileInfo() override;

 private:
  CDovraServerApp& m_dovraApp;
};
