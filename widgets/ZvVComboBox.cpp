#include "ZvVComboBox.h"

#include "ControlSpeech.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "ZvComboAccessible.h"
#include "ZvEdit.h"
#include "ZvInputScope.h"

#include <QAbstractItemView>
#include <QLineEdit>

CZvVComboBox::CZvVComboBox(QWidget* parent) : QComboBox(parent) {
  CZvKeyRouter::Ensure();
  CZvComboAccessible::Install();
  connect(this, &QComboBox::currentIndexChanged, this, [this] { SayChangedValue(); });
}

void CZvVComboBox::SayChangedValue() {
  // Orca reads a box's value as the focus lands on it, but Qt gives it
  // nothing to read when Up or Down changes the value in place, in the
  // edit field of an editable box as in a drop-down box.
  if (!hasFocus() || (view() && view()->isVisible())) return;
  CVoiceReader* voice = ZvVoice();
  if (voice && voice->IsOrca() && !currentText().isEmpty()) ZvSpeak(currentText().toStdString());
}

void CZvVComboBox::SetSpeechInfo(const std::string& name, int inputMode, int maxChars) {
  SetName(name);
  m_nInputMode = inputMode;
  if (!isEditable() || !lineEdit()) return;
  DropInlineCompletion();
  const QValidator* old = lineEdit()->validator();
  lineEdit()->setValidator(maxChars > 0 ? new CZvByteLimitValidator(maxChars, lineEdit()) : nullptr);  // owned by the field
  if (old && old->parent() == lineEdit()) delete old;
}

void CZvVComboBox::DropInlineCompletion() {
  if (lineEdit() && lineEdit()->completer()) lineEdit()->setCompleter(nullptr);
}

void CZvVComboBox::SetName(const std::string& name) {
  m_strName = name;
  if (name.empty()) return;
  setAccessibleName(QString::fromStdString(name));
  CZvComboAccessible::NameParts(this);
}

std::string CZvVComboBox::AnnouncementText() const {
  if (!isEditable()) return std::string();
  return ComboSpeechText(m_strName, currentText().toStdString());
}

void CZvVComboBox::Announce() {
  const std::string text = AnnouncementText();
  if (!text.empty()) ZvSpeakFocus(text);
}

void CZvVComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (!isEditable()) return;
  DropInlineCompletion();
  QWidget* field = lineEdit() ? static_cast<QWidget*>(lineEdit()) : this;
  if (CVoiceReader* voice = ZvVoice()) {
    const int previous = voice->SetReadIME(0);
    ApplyInputMode(field, m_nInputMode);
    voice->SetReadIME(previous);
    Announce();
  } else {
    ApplyInputMode(field, m_nInputMode);
  }
}
