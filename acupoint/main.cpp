// Lirka4, the acupoint reference.
#include <QApplication>

#include "DesktopIdentity.h"
#include "LirkaApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Lirka4");
  SetDesktopIdentity();
  // Made after qtApp and so destroyed before it, while Qt is still usable.
  CLirkaApp app;
  return app.Run();
}
