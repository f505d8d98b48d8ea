// Ruriveda4, the appointment client.
#include <QApplication>

#include "DesktopIdentity.h"
#include "MainFrame.h"
#include "ZezidiruApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Ruriveda4");
  SetDesktopIdentity();
  // Boxes come and go before the main window exists; the program ends with
  // its main window, not with the last box.
  QApplication::setQuitOnLastWindowClosed(false);
  CZezidiruApp app(&CMainFrame::Make);
  return app.Run(argc, argv);
}
