/*
 * Asks for a month through the shared month dialog and filters its keys by where the focus is.
 */
#include "SummaryMonthDlg.h"

#include <QKeyEvent>

CSummaryMonthDlg::CSummaryMonthDlg(QWidget* parent)
    : CMonthDlgBase(kTemplateId, "集計する月を入力してください", "集計月(&1)", parent) {}

bool CSummaryMonthDlg::PreTranslateKey(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (event->type() != QEvent::KeyPress) return CMonthDlgBase::PreTranslateKey(event);
  // Returning true swallows the key, so away from the box even Escape does nothing.
  if (!m_editMonth.hasFocus() && !tab) return true;
  // Enter in the month box confirms it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    return true;
  }
  return CMonthDlgBase::PreTranslateKey(event);
}
