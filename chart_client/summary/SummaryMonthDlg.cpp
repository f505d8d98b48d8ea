/*
 * Asks for the month and lets OK and Cancel act only after a mouse click or while the month box
 * has the focus. m_bMouse carries the click from eventFilter to Allowed, which uses it up; a key
 * press clears it, so an old click cannot count for a later key.
 */
#include "SummaryMonthDlg.h"

#include <QKeyEvent>

CSummaryMonthDlg::CSummaryMonthDlg(QWidget* parent)
    : CMonthDlgBase(kTemplateId, "集計する月を入力してください", "集計月(&1)", parent) {
  m_btnOK.installEventFilter(this);
  m_btnCancel.installEventFilter(this);
}

bool CSummaryMonthDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) m_bMouse = true;
  return CMonthDlgBase::eventFilter(watched, event);
}

bool CSummaryMonthDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) m_bMouse = false;
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (event->type() != QEvent::KeyPress) return CMonthDlgBase::PreTranslateKey(event);
  // With the focus outside the box only Tab goes on, which leaves a way back to it.
  if (!m_editMonth.hasFocus() && !tab) return true;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    return true;
  }
  return CMonthDlgBase::PreTranslateKey(event);
}

// A button's own key (Enter, Space) reaches it before the dialog sees the key.
bool CSummaryMonthDlg::Allowed() {
  // A key that triggers a button directly finds the focus on that button and no mouse flag, so it
  // is refused.
  const bool allowed = m_bMouse || m_editMonth.hasFocus();
  m_bMouse = false;
  return allowed;
}

void CSummaryMonthDlg::OnOK() {
  if (Allowed()) CMonthDlgBase::OnOK();
}

void CSummaryMonthDlg::OnCancel() {
  if (Allowed()) CMonthDlgBase::OnCancel();
}
