#include "SummaryMonthDlg.h"

#include <QKeyEvent>

CSummaryMonthDlg::CSummaryMonthDlg(QWidget* parent)
    : CMonthDlgBase(kTemplateId, "集計する月を入力してください", "集計月(&1)", parent) {}

bool CSummaryMonthDlg::PreTranslateKey(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (event->type() == QEvent::KeyPress && !m_editMonth.hasFocus() && !tab) return true;
  return CMonthDlgBase::PreTranslateKey(event);
}
