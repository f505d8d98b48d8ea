// DovraServer4, the chart server.
#include <QApplication>

#include "DesktopIdentity.h"
#include "DovraServerApp.h"

int main(int argc, char** argv) {
  // Qt's own event loop: the GLib one costs the server a system call each
  // time a socket's notifier is switched on or off, several per answer.
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("DovraServer4");
  SetDesktopIdentity();
  CDovraServerApp app;
  return app.Run(argc, argv);
}
