// Lirka4, the acupoint reference.
#include <QApplication>

#include "LirkaApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Lirka4");
  CLirkaApp app;
  return app.Run();
}
