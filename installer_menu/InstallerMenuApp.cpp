#include "InstallerMenuApp.h"

#include "InstallerMenuDlg.h"
#include "KeyFeed.h"
#include "KnownFolders.h"
#include "MessageBoxService.h"
#include "TerminationSignals.h"
#include "WindowHelpers.h"

#include <QEventLoop>

CInstallerMenuApp::CInstallerMenuApp() { SetAppContext(this); }

CInstallerMenuApp::~CInstallerMenuApp() {
  m_voice.Destroy();
  SetAppContext(nullptr);
}

int CInstallerMenuApp::Run() {
  m_voice.Init();
  // The packages lie beside the program on the installation medium, not in
  // whatever folder the menu was started from.
  CInstallerMenuModel model(ExecutableFolder() + "/" + CInstallerMenuModel::kPackageFolder,
                            CInstallerMenuModel::InstallerFromEnvironment(), CInstallerMenuModel::BuiltPackages(),
                            m_installer);
  CInstallerMenuDlg dialog(model);
  std::unique_ptr<CKeyFeed> keys = CKeyFeed::FromEnvironment();
  CTerminationSignals stop([&dialog](int) {
    // A box over the menu runs a loop of its own that would hold the end.
    RejectOpenDialogs(&dialog);
    dialog.done(IDCANCEL);
  });
  dialog.DoModal();
  return 0;
}
