// PlanServer4, the appointment server.
#include <QApplication>

#include "DesktopIdentity.h"
#include "PlanServerApp.h"

// Sets the application's name and desktop identity before the server object runs; its result is
// the exit code.
int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("PlanServer4");
  SetDesktopIdentity();
  CPlanServerApp app;
  return app.Run(argc, argv);
}
