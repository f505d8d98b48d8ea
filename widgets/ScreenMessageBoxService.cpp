#include "ScreenMessageBoxService.h"

#include "AppContext.h"
#include "ScreenSupport.h"
#include "Trace.h"
#include "ZvFocusReturn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

namespace {
// Runs a modal window; when it closes, the window that was active before
// gets the activation and the focus back, as a window manager gives it (the
// offscreen platform has none, and its keys would then reach no window).
int ExecRestoringActivation(QDialog& dialog) {
  const CZvFocusReturn back;
  return dialog.exec();
}

// A message box is one of the program's dialogs: the user's colours and the
// size the dialog layout gives a dialog at the program's zoom.
void ApplyDialogLook(QWidget* window) {
  ApplyAppColors(window);
  const double scale = AppContext().DialogScale();
  window->setFont(MakePointFont("MS UI Gothic", static_cast<int>((scale > 0 ? scale : 1.0) * 9)));
}
}  // namespace

int CScreenMessageBoxService::ShowBox(const MessageBoxRequest& request) {
  // A process without widgets (a server, a test of the client's requests)
  // has nobody to show a box to: the message goes to the trace and the box
  // answers as if its default button were pressed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const int answer = CZvMessageBoxService::ShowBox(request);
    WriteTrace("[CZvMessageBoxService::Show] <%s> %s (%d)\n", request.caption.c_str(), request.text.c_str(), answer);
    return answer;
  }
  // The trace tells what was asked, and the answer once given.
  WriteTrace("[CZvMessageBoxService::Show] <%s> %s\n", request.caption.c_str(), request.text.c_str());
  QMessageBox box(request.parent);
  box.setWindowTitle(QString::fromStdString(request.caption));
  box.setText(QString::fromStdString(request.text));
  switch (request.type & mb::kIconMask) {
    case mb::kIconError: box.setIcon(QMessageBox::Critical); break;
    case mb::kIconQuestion: box.setIcon(QMessageBox::Question); break;
    case mb::kIconWarning: box.setIcon(QMessageBox::Warning); break;
    case mb::kIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice { QMessageBox::StandardButton button; int answer; const char* caption; };
  Choice choices[3] = {};
  int count = 0;
  switch (request.type & mb::kButtonMask) {
    case mb::kOkCancel:
      choices[count++] = {QMessageBox::Ok, IDOK, "OK"};
      choices[count++] = {QMessageBox::Cancel, IDCANCEL, "キャンセル"};
      break;
    case mb::kYesNoCancel:
      choices[count++] = {QMessageBox::Yes, IDYES, "はい"};
      choices[count++] = {QMessageBox::No, IDNO, "いいえ"};
      choices[count++] = {QMessageBox::Cancel, IDCANCEL, "キャンセル"};
      break;
    case mb::kYesNo:
      choices[count++] = {QMessageBox::Yes, IDYES, "はい"};
      choices[count++] = {QMessageBox::No, IDNO, "いいえ"};
      break;
    default:
      choices[count++] = {QMessageBox::Ok, IDOK, "OK"};
      break;
  }
  QMessageBox::StandardButtons buttons;
  for (int i = 0; i < count; ++i) buttons |= choices[i].button;
  box.setStandardButtons(buttons);
  for (int i = 0; i < count; ++i) box.button(choices[i].button)->setText(QString::fromUtf8(choices[i].caption));
  box.setDefaultButton(choices[(request.type & mb::kDefButton2) && count > 1 ? 1 : 0].button);
  ApplyDialogLook(&box);
  const int pressed = ExecRestoringActivation(box);
  for (int i = 0; i < count; ++i)
    if (pressed == choices[i].button) return choices[i].answer;
  return ClosedAnswer(request.type);
}

int CScreenMessageBoxService::ExecModal(QDialog& dialog) { return ExecRestoringActivation(dialog); }
