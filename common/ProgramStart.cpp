/*
 * Lets programs start, await and raise one another over a local socket whose path both sides
 * derive from the same mark. The started program calls SayProgramReady, which listens there and
 * answers raise requests on its event loop. The starter consults the process list to decide
 * whether to launch, then tries the socket until a connection succeeds, which counts as readiness.
 * The starter's side uses blocking calls, so it needs no event loop but holds up its thread. The
 * version and outline number helpers stand apart from this.
 */
#include "ProgramStart.h"

#include "FileHelpers.h"
#include "KnownFolders.h"
#include "ProgramHelpers.h"
#include "Registry.h"
#include "TextHelpers.h"
#include "VersionText.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr const char* kRaiseRequest = "RAISE\n";
constexpr const char* kRaiseAnswer = "OK\n";
constexpr int kRaiseAnswerMs = 3000;

using Clock = std::chrono::steady_clock;

// A connected socket to the mark, or -1 when nobody listens there.
int connectToMark(const std::string& mark) {
  const std::string path = ProgramMarkSocketPath(mark);
  sockaddr_un addr{};
  // A path as long as sun_path is refused too, since the copy below includes the terminating zero.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool raiseOver(int fd) {
  const std::string request = kRaiseRequest;
  // MSG_NOSIGNAL turns a peer that has already closed into a failed send; otherwise SIGPIPE could
  // end this process.
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
  std::string reply;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kRaiseAnswerMs);
  while (reply.find('\n') == std::string::npos) {
    // The time left is worked out anew each round from a fixed deadline, so interruptions and
    // partial replies cannot stretch the wait beyond 3 seconds.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    // A signal (the stop signals are caught) must not cut the wait short.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[16];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<std::size_t>(n));
  }
  return reply == kRaiseAnswer;
}

// Splits an outline code after dropping one trailing ".": the kept head
// (ending with "." or empty) and the last number.
void splitOutline(const std::string& code, std::string& head, int& last) {
  std::string c = code;
  // 1.2. becomes 1.2, which splits into head "1." and last 2; a plain 3 gives an empty head and 3,
  // and an empty code gives 0.
  if (!c.empty() && c.back() == '.') c.pop_back();
  const auto dot = c.find_last_of('.');
  head = dot == std::string::npos ? std::string() : c.substr(0, dot + 1);
  last = std::atoi(c.substr(dot == std::string::npos ? 0 : dot + 1).c_str());
}
}  // namespace

std::string RuntimeFileFor(const std::string& kind, const std::string& name, const std::string& suffix) {
  const std::string dir = RuntimeFolder();
  if (dir.empty()) return std::string();
  // Names hold Japanese text and blanks; a digest keeps the file name plain
  // and within the length a socket path allows.
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1);
  // The 40 hexadecimal digits of SHA-1 are cut to 24, so the name's part of the path has the same
  // length whatever the mark.
  return dir + "/orlo-" + kind + "-" + digest.toHex().left(24).toStdString() + suffix;
}

std::string ProgramMarkSocketPath(const std::string& mark) { return RuntimeFileFor("mark", mark, ".sock"); }

std::unique_ptr<QLocalServer> SayProgramReady(const std::string& mark, std::function<void()> raise) {
  const std::string path = ProgramMarkSocketPath(mark);
  if (path.empty()) return nullptr;
  // A socket file left by a dead instance would refuse the listen; a live
  // one answers, and then this program is not the one to take the mark.
  const int probe = connectToMark(mark);
  if (probe >= 0) {
    ::close(probe);
    return nullptr;
  }
  // Removal must come after the probe: done first, it would take the socket file away from a live
  // program.
  QLocalServer::removeServer(QString::fromStdString(path));
  auto server = std::make_unique<QLocalServer>();
  // Restricts the socket to this user; Qt applies the option when listening starts, so it has to
  // be set before listen.
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(QString::fromStdString(path))) return nullptr;
  QLocalServer* s = server.get();
  QObject::connect(s, &QLocalServer::newConnection, s, [s, raise] {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket* socket = s->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      auto answer = [socket, raise] {
        // A request may arrive in pieces; with no full line yet, the next readyRead runs this
        // again. A probe that closes without sending anything ends here as well.
        if (!socket->canReadLine()) return;
        // The answer goes out after raise has returned, so the asker's wait includes the time
        // raise takes. Any other line is met with a disconnect and no answer.
        if (socket->readLine(64) == kRaiseRequest) {
          if (raise) raise();
          socket->write(kRaiseAnswer);
          socket->flush();
        }
        socket->disconnectFromServer();
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
      // The request may already be waiting.
      answer();
    }
  });
  return server;
}

bool AskProgramToRaise(const std::string& mark) {
  const int fd = connectToMark(mark);
  if (fd < 0) return false;
  const bool ok = raiseOver(fd);
  ::close(fd);
  return ok;
}

bool StartOrActivateProgram(const std::string& mark, const std::string& exePath, const std::string& workingFolder,
                            const std::vector<std::string>& args, pid_t* pid, bool activate) {
  if (const pid_t running = FindProcessId(GetFileNameFromPath(exePath))) {
    if (pid) *pid = running;
    // The result is ignored: a program that is running but does not answer still counts as
    // running.
    if (activate) AskProgramToRaise(mark.empty() ? GetFileNameFromPath(exePath) : mark);
    return true;
  }
  return RunProgram(exePath, workingFolder, args, pid);
}

bool StartProgram(const std::string& mark, const std::string& exePath, const std::string& workingFolder,
                  const std::vector<std::string>& args, bool activate, bool* alreadyRunning, pid_t* pid,
                  const StartWait& wait) {
  if (alreadyRunning) *alreadyRunning = false;
  if (pid) *pid = 0;
  pid_t id = FindProcessId(GetFileNameFromPath(exePath));
  if (id == 0) {
    if (!RunProgram(exePath, workingFolder, args, &id)) return false;
    // A fresh process cannot be listening yet, so one interval passes before the first try; a
    // program found running is tried at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(wait.intervalMs));
  } else if (alreadyRunning) {
    *alreadyRunning = true;
  }
  // Set before the wait, so the caller has the id even when the program does not get ready in
  // time.
  if (pid) *pid = id;
  // With the defaults, 500 rounds of 20 ms make about 10 seconds.
  for (int round = 0; round < wait.rounds; ++round) {
    const int fd = connectToMark(mark);
    if (fd >= 0) {
      if (activate) raiseOver(fd);
      ::close(fd);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(wait.intervalMs));
  }
  return false;
}

int CompareVersion(const std::string& a, const std::string& b, int maxParts) {
  std::vector<std::string> pa, pb;
  SplitString(".", a, pa);
  SplitString(".", b, pb);
  std::size_t n = std::min(pa.size(), pb.size());
  if (maxParts > 0) n = std::min(n, static_cast<std::size_t>(maxParts));
  for (std::size_t i = 0; i < n; ++i) {
    // Parts compare as numbers, so 4.10 is above 4.9, which a text comparison would reverse. Parts
    // beyond the shorter version do not count: 4.1 against 4.1.3 gives 0.
    const int d = std::atoi(pa[i].c_str()) - std::atoi(pb[i].c_str());
    if (d != 0) return d;
  }
  return 0;
}

bool IsServerVersionMatch(const std::string& ownVersion) {
  const auto server = RegistryKey(kServerVersionKey).GetString(kServerVersionValue);
  if (!server || server->empty() || server->size() > 19) return false;
  // Two parts are compared, so 4.2.1 matches 4.2.9 but not 4.3.0.
  return CompareVersion(ownVersion, *server, 2) == 0;
}

bool IsServerVersionMatch() {
  return IsServerVersionMatch(GetProductVersionText(3));
}

std::string NextSiblingNumber(const std::string& code) {
  std::string head;
  int last = 0;
  splitOutline(code, head, last);
  return head + std::to_string(last + 1) + ".";
}

std::string PreviousSiblingNumber(const std::string& code) {
  std::string head;
  int last = 0;
  splitOutline(code, head, last);
  // The first sibling is its own predecessor: 1.1. stays 1.1.
  return head + std::to_string(std::max(1, last - 1)) + ".";
}

// The code must already end with "."; 1.2 without it would give 1.21.
std::string FirstChildNumber(const std::string& code) { return code + "1."; }
