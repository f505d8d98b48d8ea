/*
 * Supplies the words for CVoiceReader::ReadControlWithLabel, which takes the tab item before a
 * control as its label and joins both texts.
 */
#include "WindowText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

// A null control gives an empty string. Spin box text includes its prefix and suffix.
std::string WindowText(const QWidget* control) {
  if (!control) return {};
  QString text;
  if (auto* edit = qobject_cast<const QLineEdit*>(control))
    text = edit->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(control))
    text = button->text();
  else if (auto* combo = qobject_cast<const QComboBox*>(control))
    text = combo->currentText();
  else if (auto* label = qobject_cast<const QLabel*>(control))
    text = label->text();
  else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
    text = spin->text();
  else if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
    text = plain->toPlainText();
  else if (auto* rich = qobject_cast<const QTextEdit*>(control))
    text = rich->toPlainText();
  else if (auto* group = qobject_cast<const QGroupBox*>(control))
    text = group->title();
  else
    text = control->windowTitle();
  return text.toStdString();
}

QWidget* PreviousTabItem(const QWidget* control) {
  if (!control) return nullptr;
  const QWidget* window = control->window();
  // The focus chain is a ring through the widgets of the window.
  for (QWidget* w = control->previousInFocusChain(); w && w != control; w = w->previousInFocusChain()) {
    if (w->window() != window || w == window) continue;
    // TabFocus is one bit of the policy: StrongFocus (11) contains it (1), ClickFocus (2) does
    // not.
    if ((w->focusPolicy() & Qt::TabFocus) == 0) continue;
    // Visibility is asked relative to the window, so items still count before the window itself is
    // shown.
    if (!w->isEnabled() || !w->isVisibleTo(const_cast<QWidget*>(window))) continue;
    return w;
  }
  // The walk came back round to the control without finding another match.
  return nullptr;
}
