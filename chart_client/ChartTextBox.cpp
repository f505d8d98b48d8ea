/*
 * A plain text field that cuts its content to a length limit after a change, can refuse non-digits
 * at the keyboard, and on focus sets its input mode and has its name and text spoken.
 */
#include "ChartTextBox.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>

#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "ZvEdit.h"
#include "ZvInputScope.h"

CChartTextBox::CChartTextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { CutToLimit(); });
}

void CChartTextBox::SetSpeechName(const std::string& name) {
  m_strName = name;
  setAccessibleName(QString::fromStdString(name));
}

void CChartTextBox::CutToLimit() {
  // Zero or less means no limit.
  if (m_nMaxChars <= 0) return;
  const QString text = toPlainText();
  if (text.size() <= m_nMaxChars) return;
  // Typing, pasting and dropping all end here: the excess goes.
  const QSignalBlocker block(this);
  QTextCursor cursor = textCursor();
  // setPlainText resets the caret, so its place is kept, held within the shortened text: 12 with a
  // limit of 10 becomes 10.
  const int position = std::min(cursor.position(), m_nMaxChars);
  setPlainText(text.left(m_nMaxChars));
  cursor = textCursor();
  cursor.setPosition(position);
  setTextCursor(cursor);
}

void CChartTextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  CVoiceReader* voice = ZvVoice();
  // The input mode changes quietly.
  const int previous = voice ? voice->SetReadIME(0) : 0;
  ApplyInputMode(this, m_nInputMode);
  if (voice) voice->SetReadIME(previous);
  ZvSpeakFocus(FieldSpeechText(m_strName, Text()));
}

void CChartTextBox::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Control characters and keys without text pass, so Backspace and Enter still work. isDigit also
  // accepts full-width digits.
  if (m_bDigitsOnly && typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit()) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
