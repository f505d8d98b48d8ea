// The message-box service of a program with screens: a box no handler answers
// is shown as a Qt message box (without a widget application it is traced and
// answered as without a screen), and a modal dialog runs its own loop.
#pragma once

#include "MessageBoxService.h"

class CScreenMessageBoxService : public CZvMessageBoxService {
 protected:
  int ShowBox(const MessageBoxRequest& request) override;
  int ExecModal(QDialog& dialog) override;
};
