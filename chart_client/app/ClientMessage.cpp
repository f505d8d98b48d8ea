#include "ClientMessage.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "AppContext.h"
#include "MessageBoxService.h"
#include "Trace.h"

int ClientMessage(QWidget* owner, const std::string& text, unsigned type) {
  WriteTrace("[CDovraApp::Message] %s\n", text.c_str());
  const QPointer<QWidget> focus = QApplication::focusWidget();
  // The box stands over the owner's window, which gives it the keyboard.
  const int answer =
      AppContext().MessageBoxes().Show(owner ? owner->window() : nullptr, text, AppContext().ProductName(), type);
  // The keyboard goes back to the window the box stood over, and to the
  // control it was in before the box.
  if (QWidget* top = owner ? owner->window() : focus ? focus->window() : nullptr) top->activateWindow();
  if (focus && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
  return answer;
}
