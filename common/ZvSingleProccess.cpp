#include "ZvSingleProccess.h"

#include "ProgramStart.h"

#include "KnownFolders.h"
#include "ProcessList.h"
#include "Trace.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kRaiseRequest = "RAISE\n";
constexpr const char* kRaiseAnswer = "OK\n";
constexpr int kAnswerWaitMs = 3000;
constexpr int kRetryPauseMs = 100;

// Names hold Japanese text and blanks; a short digest keeps the file names
// plain and within the length a socket path allows.
std::string runtimeName(const char* kind, const std::string& name) {
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1);
  return std::string("orlo-") + kind + "-" + digest.toHex().left(24).toStdString();
}

std::string runtimePath(const char* kind, const std::string& name, const char* suffix) {
  const std::string dir = RuntimeFolder();
  if (dir.empty()) return {};
  return dir + "/" + runtimeName(kind, name) + suffix;
}

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

CZvSingleProccess::CZvSingleProccess() = default;

CZvSingleProccess::~CZvSingleProccess() {
  if (m_server) m_server->close();
  CloseMutex();
}

std::string CZvSingleProccess::LockFilePath() const { return runtimePath("lock", m_strMutexName, ".lock"); }
// The same socket a starting program waits for, so that marking a window also
// tells a starter that this program is ready.
std::string CZvSingleProccess::SocketPath() const { return ProgramMarkSocketPath(MarkName()); }

bool CZvSingleProccess::Check(const std::string& appName, const std::string& exeName, const std::string& extra) {
  m_strAppName = appName;
  m_strExeName = exeName;
  m_strExtra = extra;
  m_strMutexName = "_MUTEX_" + appName + "_" + exeName + "_" + extra;
  return takeLock();
}

bool CZvSingleProccess::CheckMutexName(const std::string& name) {
  m_strAppName = name;
  m_strMutexName = name;
  return takeLock();
}

bool CZvSingleProccess::takeLock() {
  CloseMutex();
  const std::string path = LockFilePath();
  if (path.empty()) return false;
  m_lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_lockFd < 0) return false;
  if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
    m_bOwner = true;
    return false;
  }
  if (errno == EWOULDBLOCK) return true;
  CloseMutex();
  return false;
}

void CZvSingleProccess::CloseMutex() {
  if (m_lockFd >= 0) ::close(m_lockFd);
  m_lockFd = -1;
  m_bOwner = false;
}

bool CZvSingleProccess::Mark(RaiseHandler raise, int value) {
  m_raise = std::move(raise);
  m_nMark = value;
  const std::string path = SocketPath();
  if (path.empty()) return false;
  // Only the lock holder may clear a socket left by a dead instance; anyone
  // else could be removing a live one.
  if (m_bOwner) QLocalServer::removeServer(QString::fromStdString(path));
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(QString::fromStdString(path))) {
    WriteTrace("[CZvSingleProccess::Mark] listen failed: %s", m_server->errorString().toUtf8().constData());
    m_server.reset();
    return false;
  }
  QLocalServer* server = m_server.get();
  QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      auto answer = [this, socket] {
        if (!socket->canReadLine()) return;
        const QByteArray line = socket->readLine(64);
        if (line == kRaiseRequest) {
          if (m_raise) m_raise();
          socket->write(kRaiseAnswer);
          socket->flush();
        }
        socket->disconnectFromServer();
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
      answer();
    }
  });
  return true;
}

bool CZvSingleProccess::askToRaise() const {
  const std::string path = SocketPath();
  sockaddr_un addr{};
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  const std::string request = kRaiseRequest;
  if (ok) ok = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  std::string reply;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  while (ok && reply.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, msLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[16];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return reply == kRaiseAnswer;
}

bool CZvSingleProccess::ActivatePrevious() {
  if (m_bOwner) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(m_nWaitMs);
  for (;;) {
    // The lock dies with its holder: when we get it, nobody else runs.
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
      m_bOwner = true;
      WriteTrace("[CZvSingleProccess::ActivatePrevious] previous instance gone, lock taken over");
      return false;
    }
    if (askToRaise()) return true;
    if (msLeft(deadline) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kRetryPauseMs, msLeft(deadline))));
  }
  // Alive but not answering (still starting, or hanging): it is left alone
  // and this start ends, rather than ending a program that may hold data.
  WriteTrace("[CZvSingleProccess::ActivatePrevious] previous instance does not answer");
  return true;
}

bool CZvSingleProccess::KillOtherProcess(const std::string& exeName) {
  std::string target = exeName;
  if (target.size() > 4 && target.compare(target.size() - 4, 4, ".exe") == 0) target.resize(target.size() - 4);
  const pid_t self = ::getpid();
  const uid_t uid = ::getuid();
  for (const ProcessInfo& p : ListProcesses()) {
    if (p.pid == self || p.uid != uid) continue;
    const std::string name = p.exe.empty() ? p.name : BaseName(p.exe);
    if (name != target) continue;
    if (::kill(p.pid, SIGTERM) == 0) return true;
  }
  return false;
}
