// The chart server's main dialog: the shared server dialog with the
// data-file information window.
#pragma once

#include "ServerDlgBase.h"

class CDovraServerApp;

class CDovraSvrDlg : public CServerDlgBase {
  Q_OBJECT
 public:
  explicit CDovraSvrDlg(CDovraServerApp& app);
  void OnFileInfo() override;

 private:
  CDovraServerApp& m_dovraApp;
};
