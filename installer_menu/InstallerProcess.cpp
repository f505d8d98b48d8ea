#include "InstallerProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringList>

namespace {

QStringList Arguments(const std::vector<std::string>& argv) {
  QStringList args;
  for (std::size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  return args;
}

}  // namespace

bool CInstallerProcess::Run(const std::vector<std::string>& argv, int& status) {
  if (argv.empty()) return false;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  QEventLoop loop;
  bool failed = false;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      failed = true;
      loop.quit();
    }
  });
  process.start(QString::fromStdString(argv[0]), Arguments(argv));
  // An install takes as long as it takes (and the user may be asked for a
  // password on the way); the loop ends with the process.
  if (!failed && process.state() != QProcess::NotRunning) loop.exec();
  if (failed) return false;
  status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return true;
}
