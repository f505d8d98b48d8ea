// OrloHelp4, the help viewer: shows the manual whose path is its argument.
#include <QApplication>

#include "KeyFeed.h"
#include "MainFrame.h"
#include "OrloHelpApp.h"
#include "TerminationSignals.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("OrloHelp4");
  COrloHelpApp app;
  if (!app.InitInstance(argc, argv)) return 0;
  // Ended by the system (log-out) or by a start with Ctrl held: the window
  // closes as on "終了".
  CTerminationSignals stop([&app](int) { app.Frame()->close(); });
  const std::unique_ptr<CKeyFeed> keys = CKeyFeed::FromEnvironment();
  return QApplication::exec();
}
