#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
QClipboard* clipboard() {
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
