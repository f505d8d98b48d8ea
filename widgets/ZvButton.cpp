/*
 * Draws a push button with a bold caption and adds speech and Enter handling. On focus the normal
 * QPushButton handling runs first, then FocusSpeech picks a text, which is spoken unless empty.
 * Keys come in through PreTranslateKey, which returns true for those it takes.
 */
#include "ZvButton.h"

#include "ControlSpeech.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "WindowText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

CZvButton::CZvButton(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoDefault(false);
  CZvKeyRouter::Ensure();
}

CZvButton::CZvButton(const std::string& caption, QWidget* parent) : CZvButton(parent) {
  setText(QString::fromStdString(caption));
}

void CZvButton::SetSpeechText(const std::string& text) {
  m_strSpeech = text;
  setAccessibleDescription(QString::fromStdString(text));
}

// Enter returns true even on a disabled button, though only an enabled one is clicked. Ctrl+Enter
// is not taken.
bool CZvButton::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & Qt::ControlModifier)) {
    if (isEnabled()) click();
    return true;
  }
  return false;
}

// A set speech text wins whichever reader runs, even none. The caption is turned into speech only
// under PC-Talker, and only when a control precedes this one in the tab order.
std::string CZvButton::FocusSpeech() const {
  if (!m_strSpeech.empty()) return m_strSpeech;
  CVoiceReader* voice = ZvVoice();
  if (!voice || !voice->IsPCTalker()) return std::string();
  const QWidget* previous = PreviousTabItem(this);
  if (!previous) return std::string();
  if (!m_bOwnerDraw && qobject_cast<const QAbstractButton*>(previous)) return std::string();
  return ButtonSpeechText(text().toStdString());
}

void CZvButton::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  const std::string speech = FocusSpeech();
  if (!speech.empty()) ZvSpeakFocus(speech);
}

void CZvButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  if (isDown()) option.state |= QStyle::State_Sunken;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect inner = rect().adjusted(2, 2, -2, -2);
  // The fill covers the bevel's middle and leaves a 2-pixel edge of it visible.
  painter.fillRect(inner, palette().brush(QPalette::Button));
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = inner.adjusted(2, 2, -2, -2);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
