// The window of a running print: which page of how many is printing, said
// as well as shown in a read-only field the user can Tab to, and a stop that
// Escape or the button gives from the keyboard. The run goes on on the window's own thread; between pages the
// window takes its keys.
#pragma once

#include "FormatPrint.h"
#include "PrintProgressModel.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"

#include <QElapsedTimer>

class CPrintProgressDlg : public CZvVDialogBase, public IPrintProgress {
 public:
  static constexpr int kIdPageText = 1000;

  explicit CPrintProgressDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Asks the run to stop before its next page.
  void OnCancel() override;
  bool OnPage(int page, int pageCount) override;
  bool StopRequested() const { return m_bStop; }

  CZvEdit m_editPage;

 private:
  CPrintProgressModel m_model;
  QElapsedTimer m_clock;
  bool m_bStop = false;
};

// Prints the pages with the progress window over parent, under the wait
// cursor; the engine's result as DoPrint gives it.
bool PrintWithProgress(CFormatPrint& engine, const PrintDialogData& data, QWidget* parent);
