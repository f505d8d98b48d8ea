#include "ZvIntegerEdit.h"

#include "MessageBoxService.h"
#include "QueuedCall.h"

#include <QKeyEvent>
#include <QPointer>

QValidator::State CZvIntegerValidator::validate(QString& input, int& pos) const {
  if (!m_range.AcceptsText(input.toStdString())) return Invalid;
  return CZvByteLimitValidator::validate(input, pos);
}

// The digit limit refuses typing beyond it, as a text limit does, but leaves
// a longer text put in by the program as it is. The validator also keeps out
// what the key filter never sees: input-method commits, pastes and drops.
CZvIntegerEdit::CZvIntegerEdit(QWidget* parent) : CZvEdit(parent) { SetLimitText(m_range.m_nMaxDigits); }

QValidator* CZvIntegerEdit::MakeValidator(int maxBytes) { return new CZvIntegerValidator(m_range, maxBytes, this); }

void CZvIntegerEdit::SetRange(int allowNegative, int minimum, int maximum, int maxDigits) {
  m_range.SetRange(allowNegative != 0, minimum, maximum, maxDigits);
  if (maxDigits > 0) SetLimitText(maxDigits);
  // The range, for a screen reader to tell along with the field.
  setAccessibleDescription(m_range.HasRange() ? QString::fromStdString(m_range.RangeMessage()) : QString());
}

bool CZvIntegerEdit::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) m_bEscape = true;
  return false;
}

void CZvIntegerEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (typed.size() == 1 && !m_range.AcceptsChar(typed.at(0).unicode())) {
    event->accept();  // swallowed
    return;
  }
  CZvEdit::keyPressEvent(event);
}

void CZvIntegerEdit::focusInEvent(QFocusEvent* event) {
  m_bRangeError = false;
  m_bEscape = false;
  CZvEdit::focusInEvent(event);
}

void CZvIntegerEdit::focusOutEvent(QFocusEvent* event) {
  CZvEdit::focusOutEvent(event);
  // Another window coming up (a message box) does not move the focus away
  // inside this one: nothing to check then.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  // An Escape spares the one focus loss that follows it, no more.
  const bool escaped = m_bEscape;
  m_bEscape = false;
  if (escaped || !m_range.IsOutOfRange(text().toStdString())) return;
  m_bRangeError = true;
  // The message and the refocus run once the focus change is over.
  QPointer<CZvIntegerEdit> self = this;
  const std::string message = m_range.RangeMessage();
  PostCall(this, [self, message] {
    if (!self) return;
    ZvMessageBox(self->window(), message);
    if (!self) return;
    self->setFocus(Qt::OtherFocusReason);
    self->selectAll();
  });
}
