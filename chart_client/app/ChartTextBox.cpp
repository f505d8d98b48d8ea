/*
 * A text field that lets a change happen, then measures the whole text and cuts it from the end.
 * On focus it sets the input mode with its announcement off, then speaks the label and text.
 */
#include "ChartTextBox.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>

#include "Cp932.h"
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

namespace {
// How many characters of the text fit into the byte limit.
int CharsWithinBytes(const QString& text, int maxBytes) {
  int bytes = 0;
  int chars = 0;
  while (chars < text.size()) {
    // A surrogate pair counts as one character, so a cut cannot split it.
    const int width = text.at(chars).isHighSurrogate() && chars + 1 < text.size() ? 2 : 1;
    const QString ch = text.mid(chars, width);
    const int size = ch == "\n" ? 2 : static_cast<int>(cp932::byteLength(ch.toStdString()));
    // With a limit of 5, "あ", a line break and "い" need 2 + 2 + 2 bytes: the third would make 6,
    // so 2 characters are kept.
    if (bytes + size > maxBytes) break;
    bytes += size;
    chars += width;
  }
  return chars;
}
}  // namespace

void CChartTextBox::CutToLimit() {
  if (m_nMaxChars <= 0 && m_nMaxBytes <= 0) return;
  const QString text = toPlainText();
  // A byte limit takes precedence over a character limit.
  const int keep = m_nMaxBytes > 0 ? CharsWithinBytes(text, m_nMaxBytes) : m_nMaxChars;
  if (text.size() <= keep) return;
  // Typing, pasting and dropping all end here: the excess goes.
  const QSignalBlocker block(this);
  QTextCursor cursor = textCursor();
  // setPlainText puts the caret at the start, so its old place is noted first, held within the
  // shortened text.
  const int position = std::min(static_cast<int>(cursor.position()), keep);
  setPlainText(text.left(keep));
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
  // Enter, Backspace and other control keys yield no printable character and pass through. isDigit
  // also accepts full-width digits.
  if (m_bDigitsOnly && typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit()) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
