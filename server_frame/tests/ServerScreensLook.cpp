#include "ServerScreensLook.h"

#include <QAction>

#include "MessageBoxService.h"
#include "PasswordStore.h"
#include "ServerApp.h"
#include "ServerDlgBase.h"
#include "ZvVLoginDlg.h"
#include "tests/LookCheck.h"

namespace servertest {

std::vector<std::string> ServerScreensLookFaults(CServerApp& app, CServerDlgBase& dialog, const std::string& prefix) {
  std::vector<std::string> faults;
  std::string screen;
  int opened = 0;
  app.MessageBoxes().SetModalHandler([&](QDialog& d) {
    const std::string name = prefix + "-" + screen + (opened > 0 ? "-" + std::to_string(opened + 1) : "");
    ++opened;
    if (auto* shown = dynamic_cast<CZvVDialogBase*>(&d))
      for (const std::string& f : looktest::FaultsAtEveryZoom(*shown, name)) faults.push_back(name + ": " + f);
    else
      for (const std::string& f : looktest::FaultsAtEveryZoom(d, name, [] {})) faults.push_back(name + ": " + f);
    d.hide();
    // The current password is taken, so that the new one is asked for.
    return dynamic_cast<CZvVLoginDlg*>(&d) ? IDOK : IDCANCEL;
  });
  const ServerMenuIds& ids = dialog.Config().ids;
  const std::string& key = app.Config().registryKey;
  SetPasswordON(key, 0);
  const struct {
    const char* name;
    int id;
    bool withPassword;  // the command needs a start-up password set
  } screens[] = {
      {"file-info", ids.fileInfo, false},
      {"startup-settings", ids.startupSettings, false},
      {"about", ids.about, false},
      {"colours", ids.colorSetting, false},
      {"password-setting", ids.passwordSetting, false},
      {"password-change", ids.passwordChange, true},
  };
  for (const auto& s : screens) {
    if (s.withPassword) {
      SetPasswordON(key, 1);
      SetPersonKey(key, "abcd");
    }
    screen = s.name;
    opened = 0;
    dialog.UpdateMenuState();
    QAction* action = dialog.Action(static_cast<unsigned>(s.id));
    if (!action || !action->isEnabled()) {
      faults.push_back(screen + ": its menu command is missing or disabled");
      continue;
    }
    action->trigger();
    if (opened == 0) faults.push_back(screen + ": no dialog opened");
  }
  SetPasswordON(key, 0);
  SetPersonKey(key, "");
  app.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  for (const std::string& f : looktest::FaultsAtEveryZoom(dialog, prefix)) faults.push_back("main dialog: " + f);
  return faults;
}

}  // namespace servertest
