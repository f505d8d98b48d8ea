/*
 * A background thread accepts clients on a Unix stream socket, collects each one's bytes until a
 * line is complete, and answers that line. Lines are logged under a mutex before the reply goes
 * out, so the test thread can read the log while serving goes on. The destructor wakes the loop
 * through a pipe and joins the thread before it closes the listening socket and the pipe.
 */
#include "FakeSpeechDispatcher.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {
void sendAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // send may take only part of the text, hence the loop. MSG_NOSIGNAL makes a client that has
    // gone an error here instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}
}  // namespace

FakeSpeechDispatcher::FakeSpeechDispatcher(const std::string& socketPath) : m_path(socketPath) {
  sockaddr_un address{};
  // The >= keeps a byte for the terminating zero that strcpy writes. An early return leaves
  // m_listen at -1 and no thread to join.
  if (socketPath.size() >= sizeof address.sun_path || ::pipe2(m_wake, O_CLOEXEC) != 0) return;
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ::unlink(socketPath.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return;
  }
  // Set before the thread starts, because Serve polls it.
  m_listen = fd;
  m_thread = std::thread([this] { Serve(); });
}

FakeSpeechDispatcher::~FakeSpeechDispatcher() {
  if (m_thread.joinable()) {
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], "x", 1);
    m_thread.join();
  }
  if (m_listen >= 0) ::close(m_listen);
  for (int fd : m_wake)
    if (fd >= 0) ::close(fd);
  ::unlink(m_path.c_str());
}

std::vector<FakeSpeechDispatcher::Command> FakeSpeechDispatcher::Commands() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_commands;
}

bool FakeSpeechDispatcher::WaitFor(const std::string& line, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // Looks at a fresh copy of the log every 10 ms, so a line recorded before the call counts too.
  while (std::chrono::steady_clock::now() < end) {
    for (const Command& c : Commands())
      if (c.line == line) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void FakeSpeechDispatcher::Serve() {
  struct Client {
    int id;
    std::string pending;
    bool inText = false;
  };
  std::map<int, Client> clients;  // by descriptor
  int nextClient = 1;
  int nextMessage = 1;
  for (;;) {
    // Rebuilt each round with the pipe and the listener in slots 0 and 1; clients start at 2. A
    // client accepted in this round is first polled in the next.
    std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
    for (const auto& [fd, client] : clients) fds.push_back({fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) clients[fd] = Client{nextClient++, std::string(), false};
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      const int fd = fds[i].fd;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        ::close(fd);
        clients.erase(fd);
        continue;
      }
      Client& client = clients[fd];
      client.pending.append(buffer, static_cast<std::size_t>(n));
      Answer(fd, client.id, client.pending, client.inText, nextMessage);
    }
  }
  for (const auto& [fd, client] : clients) ::close(fd);
}

void FakeSpeechDispatcher::Answer(int fd, int connection, std::string& pending, bool& inText, int& nextMessage) {
  // Handles complete lines only: of "SPEAK\r\nab" it answers SPEAK and leaves "ab" pending for the
  // next recv.
  for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 2);
    // Commands are not case-sensitive; the text of a message is kept as sent.
    if (!inText)
      for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_commands.push_back({connection, line});
    }
    if (inText) {
      // Lines of a text get no reply; the lone dot that ends it is logged as well.
      if (line != ".") continue;
      inText = false;
      const std::string id = std::to_string(nextMessage++);
      const std::string client = std::to_string(connection);
      sendAll(fd, "225-" + id + "\r\n225 OK MESSAGE QUEUED\r\n");
      // Said at once: its end follows.
      sendAll(fd, "702-" + id + "\r\n702-" + client + "\r\n702 END\r\n");
    } else if (line == "SPEAK") {
      inText = true;
      sendAll(fd, "230 OK RECEIVING DATA\r\n");
    } else if (line == "QUIT") {
      sendAll(fd, "231 HAPPY HACKING\r\n");
    } else if (line.rfind("CANCEL", 0) == 0) {
      sendAll(fd, "210 OK CANCELED\r\n");
    } else {
      sendAll(fd, "200 OK\r\n");
    }
  }
}

}  // namespace testsupport
