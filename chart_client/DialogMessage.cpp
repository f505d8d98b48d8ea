/*
 * Traces the text before the box opens, then returns the answer of the context's message box
 * service.
 */
#include "DialogMessage.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "Trace.h"

int DialogMessage(QWidget* owner, const std::string& text, unsigned type) {
  WriteTrace("[CDovraApp::Message] %s\n", text.c_str());
  return AppContext().MessageBoxes().Show(owner, text, AppContext().ProductName(), type);
}
