// The installer menu of the suite's packages.
#include <QApplication>

#include "InstallerMenuApp.h"
#include "InstallerMenuModel.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(CInstallerMenuModel::kCaption));
  CInstallerMenuApp app;
  return app.Run();
}
