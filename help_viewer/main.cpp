// OrloHelp4, the help viewer: shows the manual whose path is its argument.
#include <QApplication>
#include <QTimer>

#include "DesktopIdentity.h"
#include "KeyFeed.h"
#include "MainFrame.h"
#include "OrloHelpApp.h"
#include "TerminationSignals.h"
#include "WindowHelpers.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("OrloHelp4");
  SetDesktopIdentity();
  COrloHelpApp app;
  // Ended by the system (log-out) or by a start with Ctrl held: the window
  // closes as on "終了". A signal that comes while the viewer starts (its
  // start message is waited for, and events are served meanwhile) is taken
  // once the start is over and the program's loop runs: a window closed
  // before that would leave the program running without one.
  const auto end = [&app] {
    // A box or dialog (the find dialog, a message) runs a loop of its own
    // that would hold the ending program until someone answered it.
    RejectOpenDialogs();
    if (CMainFrame* frame = app.Frame())
      frame->close();
    else
      QApplication::quit();
  };
  bool started = false;
  bool endAsked = false;
  CTerminationSignals stop([&](int) {
    if (started) {
      end();
      return;
    }
    // The start goes on once its box is closed, and ends after it.
    endAsked = true;
    RejectOpenDialogs();
  });
  if (!app.InitInstance(argc, argv)) return 0;
  started = true;
  if (endAsked) QTimer::singleShot(0, end);
  const std::unique_ptr<CKeyFeed> keys = CKeyFeed::FromEnvironment();
  return QApplication::exec();
}
