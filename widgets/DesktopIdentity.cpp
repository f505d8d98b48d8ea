#include "DesktopIdentity.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

std::string DesktopEntryName() {
  return "orlo-" + QCoreApplication::applicationName().toLower().toStdString();
}

void SetDesktopIdentity() {
  const QString entry = QString::fromStdString(DesktopEntryName());
  QGuiApplication::setDesktopFileName(entry);
  // A program run from the build has no installed icon and keeps Qt's.
  if (const QIcon icon = QIcon::fromTheme(entry); !icon.isNull()) QGuiApplication::setWindowIcon(icon);
}
