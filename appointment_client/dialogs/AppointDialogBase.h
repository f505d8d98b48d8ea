// The base of the appointment client's dialogs: the suite's speaking dialog,
// where Enter in a one-line box runs the default button, and message boxes
// over the dialog with the program's caption.
#pragma once

#include <string>

#include "MessageBoxService.h"
#include "ZvVDialogBase.h"

class QComboBox;

class CAppointDialogBase : public CZvVDialogBase {
 public:
  using CZvVDialogBase::CZvVDialogBase;

  bool PreTranslateKey(QKeyEvent* event) override;
  // A box over this dialog; the keyboard comes back to the control it left.
  int Message(const std::string& text, unsigned type = mb::kOk | mb::kIconWarning);

  // Whether the box's text is an entry of its list that the user picked.
  static bool Picked(const QComboBox& box);
  // Fills a box with a list and sets its text.
  static void Fill(QComboBox& box, const std::vector<std::string>& list, const std::string& text);

 protected:
  // Enter on a control of the dialog: true when the dialog handled it;
  // otherwise Enter in a one-line box runs the default button.
  virtual bool OnEnter(QWidget*) { return false; }
};
