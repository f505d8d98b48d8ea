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
  // Ended by the system (log-out) or by a start with Ctrl held: the window
  // closes as on "終了". A signal that comes while the viewer starts is
  // taken once the start is over.
  CTerminationSignals stop([&app](int) {
    if (CMainFrame* frame = app.Frame())
      frame->close();
    else
      QApplication::quit();
  });
  if (!app.InitInstance(argc, argv)) return 0;
  const std::unique_ptr<CKeyFeed> keys = CKeyFeed::FromEnvironment();
  return QApplication::exec();
}
