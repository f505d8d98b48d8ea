#include "ZvEdit.h"

#include "AccessibleEvents.h"
#include "ControlSpeech.h"
#include "Cp932.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "ZvEditAccessible.h"
#include "ZvInputScope.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

QValidator::State CZvByteLimitValidator::validate(QString& input, int&) const {
  if (m_maxBytes <= 0) return Acceptable;
  return cp932::byteLength(input.toStdString()) <= static_cast<std::size_t>(m_maxBytes) ? Acceptable : Invalid;
}

QWidget* ControlLabel(const QWidget* control) {
  if (!control) return nullptr;
  const QWidget* parent = control->parentWidget();
  if (!parent) return nullptr;
  for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->buddy() == control) return label;
  QWidget* before = nullptr;
  for (QObject* child : parent->children()) {
    if (child == control) break;
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) before = w;
  }
  return qobject_cast<QLabel*>(before) || qobject_cast<QGroupBox*>(before) ? before : nullptr;
}

std::string ControlLabelText(const QWidget* control) {
  const QWidget* label = ControlLabel(control);
  if (auto* text = qobject_cast<const QLabel*>(label)) return StripAccessKeys(text->text().toStdString());
  if (auto* group = qobject_cast<const QGroupBox*>(label)) return StripAccessKeys(group->title().toStdString());
  return std::string();
}

std::string FieldSpeechText(const std::string& label, const std::string& value) {
  if (label.empty()) return value;
  return label + " " + value;
}

CZvEdit::CZvEdit(QWidget* parent) : QLineEdit(parent) {
  CZvKeyRouter::Ensure();
  CZvEditAccessible::Install();
}

void CZvEdit::focusOutEvent(QFocusEvent* event) {
  m_bFocusRead = false;
  QLineEdit::focusOutEvent(event);
}

QValidator* CZvEdit::MakeValidator(int maxBytes) {
  return maxBytes > 0 ? new CZvByteLimitValidator(maxBytes, this) : nullptr;
}

void CZvEdit::SetSpeechName(const std::string& name) {
  m_strSpeechName = name;
  setAccessibleName(QString::fromStdString(name));
}

void CZvEdit::SetLimitText(int maxBytes) {
  const QValidator* old = validator();
  setValidator(MakeValidator(maxBytes));
  if (old && old->parent() == this) delete old;
}

void CZvEdit::ApplyInputModeWithReaderOff() {
  if (CVoiceReader* voice = ZvVoice()) {
    const int previous = voice->SetReadIME(0);
    ApplyInputMode(this, m_nInputMode);
    voice->SetReadIME(previous);
  } else {
    ApplyInputMode(this, m_nInputMode);
  }
}

void CZvEdit::focusInEvent(QFocusEvent* event) {
  {
    // Qt tells screen readers of the focus only after the field has handled
    // it, and the field moves its caret and selects its text as it does:
    // Orca would take those for changes in a field it has not yet read, say
    // the selection and read the field no more. It reads the caret and the
    // selection with the field.
    const CHeldCaretEvents held(this);
    QLineEdit::focusInEvent(event);
  }
  ApplyInputModeWithReaderOff();
  if (m_bFocusRead) return;
  m_bFocusRead = true;
  // The reading a screen reader gives a field that gets the focus; a field
  // that hides what is typed says only its label, never its text.
  const std::string label = m_strSpeechName.empty() ? ControlLabelText(this) : m_strSpeechName;
  if (echoMode() != QLineEdit::Normal) {
    if (!label.empty()) ZvSpeakFocus(label);
    return;
  }
  ZvSpeakFocus(FieldSpeechText(label, text().toStdString()));
}
