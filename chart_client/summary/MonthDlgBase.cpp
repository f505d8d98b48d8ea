/*
 * Asks for a month in a small dialog that derived classes give a title, a label and a way to keep
 * the answer. The caller sets month before DoModal and reads it after OK.
 */
#include "MonthDlgBase.h"

#include <QApplication>

#include "AppContext.h"
#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "MonthEntry.h"

CMonthDlgBase::CMonthDlgBase(unsigned templateId, const char* title, const char* label, QWidget* parent)
    : CZvVDialogBase(templateId, parent) {
  setWindowTitle(QString::fromUtf8(title));
  SetTemplateSize(150, 52);
  m_label.setText(QString::fromUtf8(label));
  m_label.setBuddy(&m_editMonth);
  AddControl(&m_label, -1, 10, 10, 40, 10);
  AddControl(&m_editMonth, kIdMonth, 55, 8, 30, 13);
  AddControl(&m_btnOK, kIdOk, 20, 31, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 80, 31, 50, 14);
}

bool CMonthDlgBase::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_editMonth.SetRange(0, 1, 12, 2);
  m_editMonth.setMaxLength(2);
  m_editMonth.SetText(std::to_string(month));
  m_editMonth.setFocus();
  m_editMonth.selectAll();
  return true;
}

void CMonthDlgBase::OnOK() {
  // Message and close are separate answers: a warning can appear even when the dialog goes on to
  // close. A refused entry leaves month unchanged and selects the text for retyping.
  const MonthEntry entry = ReadMonthEntry(m_editMonth.Text(), static_cast<int>(month));
  if (!entry.message.empty())
    ClientMessage(this, entry.message, mb::kOk | mb::kIconWarning);
  if (!entry.close) {
    QApplication::beep();
    m_editMonth.setFocus();
    m_editMonth.selectAll();
    return;
  }
  month = static_cast<unsigned>(entry.month);
  // KeepMonth runs before the dialog closes.
  KeepMonth(month);
  CZvVDialogBase::OnOK();
}
