/*
 * Answers message boxes and modal dialogs through handlers instead of a user. The two handler
 * slots are treated separately, and one already filled is left as it was.
 */
#include "UnseenBoxes.h"

#include <QDialog>

#include <cstdio>

#include "MessageBoxService.h"
#include "Trace.h"

void AnswerUnseenBoxes(CZvMessageBoxService& boxes, const std::string& productName, const std::string& traceName) {
  // The previous handler is seen only by replacing it, so one that is found must be put back.
  if (auto previous = boxes.SetHandler({})) {
    boxes.SetHandler(std::move(previous));
  } else {
    // The names are captured by value because the handler outlives this call.
    boxes.SetHandler([productName, traceName](const MessageBoxRequest& request) {
      WriteTrace("[%s::Message] ▲ 画面なし: %s\n", traceName.c_str(), request.text.c_str());
      std::fprintf(stderr, "%s: %s\n", productName.c_str(), request.text.c_str());
      std::fflush(stderr);
      // The answer that changes nothing.
      switch (request.type & mb::kButtonMask) {
        case mb::kOkCancel:
        case mb::kYesNoCancel: return IDCANCEL;
        case mb::kYesNo: return IDNO;
        default: return IDOK;
      }
    });
  }
  if (auto previous = boxes.SetModalHandler({})) {
    boxes.SetModalHandler(std::move(previous));
  } else {
    boxes.SetModalHandler([traceName](QDialog& dialog) {
      WriteTrace("[%s::DoModal] ▲ 画面なし: %s\n", traceName.c_str(), dialog.windowTitle().toStdString().c_str());
      return IDCANCEL;
    });
  }
}
