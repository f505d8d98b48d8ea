/*
 * Answers message box and modal dialog requests, giving an installed handler the first say before
 * a Qt window opens. ZvMessageBox reaches Show through the process's context; Show asks the
 * handler or has ShowQtBox build a QMessageBox from the type bits, and RunModal makes the same
 * choice for a ready dialog. Answers are the ID constants, not Qt's button values, except that
 * RunModal passes on what the dialog returns.
 */
#include "MessageBoxService.h"

#include "AppContext.h"
#include "Trace.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>

int CZvMessageBoxService::Show(QWidget* parent, const std::string& text, const std::string& caption,
                               unsigned type) {
  const MessageBoxRequest request{parent, text, caption, type};
  if (m_handler) return m_handler(request);
  return ShowQtBox(request);
}

int CZvMessageBoxService::RunModal(QDialog& dialog) {
  if (m_modalHandler) return m_modalHandler(dialog);
  return dialog.exec();
}

CZvMessageBoxService::Handler CZvMessageBoxService::SetHandler(Handler handler) {
  Handler previous = std::move(m_handler);
  // An empty handler brings the Qt box back; the returned one lets a caller restore what was set
  // before.
  m_handler = std::move(handler);
  return previous;
}

CZvMessageBoxService::ModalHandler CZvMessageBoxService::SetModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(m_modalHandler);
  m_modalHandler = std::move(handler);
  return previous;
}

// Yes/No with kDefButton2 gives IDNO, without it IDYES. Button bits not listed count as a lone OK,
// as in ShowQtBox, and the two switches must stay in step.
int CZvMessageBoxService::DefaultAnswer(unsigned type) {
  switch (type & mb::kButtonMask) {
    case mb::kOkCancel: return (type & mb::kDefButton2) ? IDCANCEL : IDOK;
    case mb::kYesNoCancel:
    case mb::kYesNo: return (type & mb::kDefButton2) ? IDNO : IDYES;
    default: return IDOK;
  }
}

int CZvMessageBoxService::ShowQtBox(const MessageBoxRequest& request) {
  // A process without widgets (a server, a test of the client's requests)
  // has nobody to show a box to: the message goes to the trace and the box
  // answers as if its default button were pressed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const int answer = DefaultAnswer(request.type);
    WriteTrace("[CZvMessageBoxService::Show] <%s> %s (%d)\n", request.caption.c_str(), request.text.c_str(), answer);
    return answer;
  }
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
  // Pairs each Qt button with its answer. The order matters: index 1 is the button that
  // kDefButton2 picks.
  struct Choice { QMessageBox::StandardButton button; int answer; };
  Choice choices[3] = {};
  int count = 0;
  switch (request.type & mb::kButtonMask) {
    case mb::kOkCancel:
      choices[count++] = {QMessageBox::Ok, IDOK};
      choices[count++] = {QMessageBox::Cancel, IDCANCEL};
      break;
    case mb::kYesNoCancel:
      choices[count++] = {QMessageBox::Yes, IDYES};
      choices[count++] = {QMessageBox::No, IDNO};
      choices[count++] = {QMessageBox::Cancel, IDCANCEL};
      break;
    case mb::kYesNo:
      choices[count++] = {QMessageBox::Yes, IDYES};
      choices[count++] = {QMessageBox::No, IDNO};
      break;
    default:
      choices[count++] = {QMessageBox::Ok, IDOK};
      break;
  }
  QMessageBox::StandardButtons buttons;
  for (int i = 0; i < count; ++i) buttons |= choices[i].button;
  box.setStandardButtons(buttons);
  // The count check keeps a lone OK button as the default even when kDefButton2 is set, since
  // choices[1] is then an unfilled entry.
  box.setDefaultButton(choices[(request.type & mb::kDefButton2) && count > 1 ? 1 : 0].button);
  const int pressed = box.exec();
  for (int i = 0; i < count; ++i)
    if (pressed == choices[i].button) return choices[i].answer;
  // Closed without a button: the box's cancel answer, or its only answer.
  for (int i = 0; i < count; ++i)
    if (choices[i].answer == IDCANCEL) return IDCANCEL;
  // Only boxes without a cancel button get here: Yes/No answers IDNO, a lone OK answers IDOK.
  return (request.type & mb::kButtonMask) == mb::kYesNo ? IDNO : IDOK;
}

int ZvMessageBox(QWidget* parent, const std::string& text, const std::string& caption, unsigned type) {
  return AppContext().MessageBoxes().Show(parent, text, caption, type);
}
