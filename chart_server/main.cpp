// DovraServer4, the chart server.
#include <QApplication>

#include "DovraServerApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("DovraServer4");
  CDovraServerApp app;
  return app.Run(argc, argv);
}
