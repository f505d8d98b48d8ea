// PlanServer4, the appointment server.
#include <QApplication>

#include "PlanServerApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("PlanServer4");
  CPlanServerApp app;
  return app.Run(argc, argv);
}
