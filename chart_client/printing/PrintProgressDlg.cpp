/*
 * Shows a running print and lets the user stop it between pages. PrintWithProgress hands the
 * window to the engine, which reports pages through OnPage; OnCancel only sets m_bStop, and the
 * next OnPage returns false because of it.
 */
#include "PrintProgressDlg.h"

#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "ZvFocusReturn.h"

#include <QCoreApplication>
#include <QLabel>

CPrintProgressDlg::CPrintProgressDlg(QWidget* parent) : CZvVDialogBase(0, parent) {
  setWindowTitle(CPrintProgressModel::kTitle);
  setWindowModality(Qt::ApplicationModal);
  SetTemplateSize(200, 56);
  AddControl(new QLabel("状況"), kStaticId, 7, 9, 24, 10);
  AddControl(&m_editPage, kIdPageText, 33, 7, 160, 12);
  m_editPage.setReadOnly(true);
  AddControl(&m_btnCancel, kIdCancel, 74, 34, 52, 14);
  m_btnCancel.setText("中止(&C)");
  m_clock.start();
}

bool CPrintProgressDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_btnCancel.setFocus();
  // False, by the MFC convention, says that the focus has already been set, here on the stop
  // button.
  return false;
}

void CPrintProgressDlg::OnCancel() { m_bStop = true; }

bool CPrintProgressDlg::OnPage(int page, int pageCount) {
  // Keys pressed while the last page was drawn arrive now.
  QCoreApplication::processEvents();
  if (m_bStop) {
    ZvSpeak(CPrintProgressModel::kStoppedText);
    return false;
  }
  const std::string text = CPrintProgressModel::PageText(page, pageCount);
  const qint64 now = m_clock.elapsed();
  if (m_model.ShouldSpeak(page, pageCount, now)) ZvSpeak(text);
  if (m_model.ShouldShow(page, pageCount, now)) {
    m_editPage.SetText(text);
    // User input is held back here: a key pressed now waits for the next page's call, where
    // m_bStop is checked.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return true;
}

bool PrintWithProgress(CFormatPrint& engine, const PrintDialogData& data, QWidget* parent) {
  // Made first, gone last: once the progress window has closed, the control
  // the print was started from has the focus again.
  const CZvFocusReturn back;
  CZvWaitCursor wait;
  CPrintProgressDlg progress(parent);
  progress.show();
  engine.SetProgress(&progress);
  const bool printed = engine.DoPrint(data);
  // progress is local, so the engine must not keep a pointer to it after this function.
  engine.SetProgress(nullptr);
  progress.done(printed ? IDOK : IDCANCEL);
  return printed;
}
