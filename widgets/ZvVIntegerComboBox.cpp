/*
 * Keeps a combo box's text to an integer's characters by three means that share m_range: a filter
 * on typed keys, a validator and a length limit. Escape is noted as a flag, which stays set until
 * TakeEscape reads it or the field gets the focus again.
 */
#include "ZvVIntegerComboBox.h"

#include "ZvIntegerEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

CZvVIntegerComboBox::CZvVIntegerComboBox(QWidget* parent) : CZvVComboBox(parent) {
  m_range.m_nMaxDigits = 9;
  setEditable(true);
  DropInlineCompletion();
  // Keeps out what the key filter never sees: input-method commits, pastes
  // and drops. The length stays the edit field's own limit.
  setValidator(new CZvIntegerValidator(m_range, 0, this));
  ApplyDigitLimit();
}

void CZvVIntegerComboBox::ApplyDigitLimit() {
  if (lineEdit() && m_range.m_nMaxDigits > 0) lineEdit()->setMaxLength(m_range.m_nMaxDigits);
}

void CZvVIntegerComboBox::SetRangeInfo(const std::string& name, int allowNegative, int minimum, int maximum,
                                       int maxDigits) {
  SetName(name);
  m_range.SetRange(allowNegative != 0, minimum, maximum, maxDigits);
  ApplyDigitLimit();
}

bool CZvVIntegerComboBox::TakeEscape() {
  const bool escaped = m_bEscape;
  m_bEscape = false;
  return escaped;
}

bool CZvVIntegerComboBox::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) m_bEscape = true;
  // Escape is only noted here; false lets the key go on to its usual handling.
  return false;
}

void CZvVIntegerComboBox::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Keys without text, such as the arrows, skip the test and reach the base class.
  if (typed.size() == 1 && !m_range.AcceptsChar(typed.at(0).unicode())) {
    event->accept();
    return;
  }
  CZvVComboBox::keyPressEvent(event);
}

void CZvVIntegerComboBox::focusInEvent(QFocusEvent* event) {
  m_bEscape = false;
  CZvVComboBox::focusInEvent(event);
}
