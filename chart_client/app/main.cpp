// Dovra4, the chart client.
#include <QApplication>

#include "DesktopIdentity.h"
#include "DovraApp.h"
#include "MainFrame.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Dovra4");
  SetDesktopIdentity();
  // Message boxes come and go before the main window exists; the program
  // ends when its main window closes, not with the last box.
  QApplication::setQuitOnLastWindowClosed(false);
  CDovraApp app(&CMainFrame::Make);
  return app.Run(argc, argv);
}
