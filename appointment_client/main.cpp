// Ruriveda4, the appointment client.
#include <QApplication>

#include "ZezidiruApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Ruriveda4");
  QApplication::setQuitOnLastWindowClosed(false);
  CZezidiruApp app;
  return app.Run(argc, argv);
}
