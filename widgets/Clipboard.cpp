/*
 * Carries plain text as UTF-8 between the system clipboard and std::string callers or a widget;
 * each entry point gets the clipboard from one helper and gives up quietly when that returns null.
 */
#include "Clipboard.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
QClipboard* clipboard() {
  // The cast gives null when there is no application object or only a QCoreApplication, so
  // QGuiApplication::clipboard() is not called without a GUI application.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
}  // namespace

bool SetClipboardText(const std::string& text) {
  QClipboard* c = clipboard();
  if (!c) return false;
  c->setText(QString::fromStdString(text));
  return true;
}

std::string GetClipboardText() {
  QClipboard* c = clipboard();
  return c ? c->text().toStdString() : std::string();
}

bool PasteClipboardText(QWidget* window) {
  QClipboard* c = clipboard();
  if (!window || !c) return false;
  const QString text = c->text();
  // An empty clipboard counts as success and leaves the widget's text as it was.
  if (text.isEmpty()) return true;
  if (auto* line = qobject_cast<QLineEdit*>(window)) line->setText(text);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(window)) plain->setPlainText(text);
  else if (auto* rich = qobject_cast<QTextEdit*>(window)) rich->setPlainText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(window)) {
    // A drop-down list has no text of its own to set.
    if (combo->isEditable()) combo->setEditText(text);
  } else if (auto* label = qobject_cast<QLabel*>(window)) label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(window)) button->setText(text);
  else window->setWindowTitle(text);
  return true;
}
