/*
 * Runs a server program as a child process for tests, from preparing its folders to ending it.
 * MakeFolders has to come before Start, which passes the same root to the child through
 * environment variables; error capture and the open-file limit take effect only if set before
 * Start. Readiness is found by polling a connection attempt while watching that the child still
 * runs. Stop also runs from the destructor, so a test that returns early leaves no server behind.
 */
#include "ServerProcess.h"

#include "ClientSocket.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QUdpSocket>
#include <filesystem>
#include <sys/resource.h>
#include <thread>

namespace fs = std::filesystem;

namespace servertest {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "chart_server_tests";
  // QCoreApplication keeps references to argc and argv, so they are static and outlive this call.
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

int FreePortPair() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::Any, 0)) continue;
    const int port = probe.serverPort();
    probe.close();
    // The second port is port + 1 and must fit in 16 bits: 65533 is the highest port accepted
    // here, giving 65534 for datagrams.
    if (port >= 65534) continue;
    QUdpSocket udp;
    if (udp.bind(QHostAddress::AnyIPv4, static_cast<quint16>(port + 1))) return port;
  }
  return 0;
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::MakeFolders(const std::string& root) {
  for (const char* sub : {"/home/Documents", "/data", "/config", "/run"}) fs::create_directories(root + sub);
  // Replace drops the group and other bits left by the umask, because a runtime folder must belong
  // to its owner alone.
  fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
}

QProcessEnvironment ServerProcess::Environment(const std::string& root, int port, const std::string& shippedData,
                                               const std::string& portVariable) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(root + "/home"));
  env.insert("XDG_DOCUMENTS_DIR", QString::fromStdString(root + "/home/Documents"));
  env.insert("XDG_DATA_HOME", QString::fromStdString(root + "/data"));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "/config"));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root + "/run"));
  if (!shippedData.empty()) env.insert("ORLO_DATA_DIR", QString::fromStdString(shippedData));
  env.insert(QString::fromStdString(portVariable), QString::number(port));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

bool ServerProcess::Start(const std::string& exe, const std::string& root, int port, const std::string& shippedData,
                          const std::string& portVariable) {
  m_process.setProcessEnvironment(Environment(root, port, shippedData, portVariable));
  m_process.setProcessChannelMode(m_keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
  if (m_softFiles > 0) {
    const rlimit limit{static_cast<rlim_t>(m_softFiles), static_cast<rlim_t>(m_hardFiles)};
    // The modifier runs in the child between fork and exec, so the test program keeps its own
    // limit. With m_softFiles at 0 the child inherits the limit unchanged.
    m_process.setChildProcessModifier([limit] { ::setrlimit(RLIMIT_NOFILE, &limit); });
  }
  m_process.start(QString::fromStdString(exe), {"/i", "start"});
  return m_process.waitForStarted(10000);
}

std::string ServerProcess::WaitUntilListening(const std::function<bool()>& connects, std::chrono::milliseconds pause,
                                              std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (connects()) return std::string();
    if (m_process.state() != QProcess::Running) return "the server ended during its start";
    std::this_thread::sleep_for(pause);
  }
  return "the server did not listen within " + std::to_string(limit.count()) + " s";
}

std::string ServerProcess::ConnectWhenListening(CClientSocket& socket, int port) {
  socket.SetServer("127.0.0.1", port);
  socket.SetConnectTimeout(500);
  socket.SetResponseTimeout(20000);
  return WaitUntilListening(
      [&socket] {
        if (socket.Connect() == 0) return true;
        socket.Disonnect();
        return false;
      },
      std::chrono::milliseconds(200), std::chrono::seconds(25));
}

std::string ServerProcess::Errors() {
  // Reading drains the channel, so each piece is appended and repeated calls still return the
  // whole text.
  m_errors += m_process.readAllStandardError().toStdString();
  return m_errors;
}

int ServerProcess::WaitForExit(std::chrono::milliseconds limit) {
  // waitForFinished also returns false for a process that has already ended, hence the state check
  // before it.
  if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(static_cast<int>(limit.count())))
    return -1;
  if (m_keepErrors) Errors();
  return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ServerProcess::Stop() {
  if (m_process.state() == QProcess::NotRunning) return;
  // A polite stop first, so the server closes its files and shared names.
  m_process.terminate();
  // SIGKILL follows only after 5 seconds without an exit, so Stop can block for about 10 seconds.
  if (m_process.waitForFinished(5000)) return;
  m_process.kill();
  m_process.waitForFinished(5000);
}

}  // namespace servertest
