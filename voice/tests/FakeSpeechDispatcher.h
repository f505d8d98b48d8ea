// A speech-dispatcher stand-in for tests: listens on a Unix socket, answers
// the commands of its protocol (SSIP) as the daemon does, queues nothing and
// records every command line with the connection it came on. A spoken text
// ends at once (its end is reported to clients that asked for it).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FakeSpeechDispatcher {
 public:
  struct Command {
    int connection;  // 1 for the first client, 2 for the second, ...
    std::string line;  // a command in capitals, or a line of a text
  };

  // Listens on socketPath; running() tells whether that worked.
  explicit FakeSpeechDispatcher(const std::string& socketPath);
  ~FakeSpeechDispatcher();
  FakeSpeechDispatcher(const FakeSpeechDispatcher&) = delete;
  FakeSpeechDispatcher& operator=(const FakeSpeechDispatcher&) = delete;

  bool running() const { return m_listen >= 0; }
  // The value of SPEECHD_ADDRESS that leads clients here.
  std::string Address() const { return "unix_socket:" + m_path; }
  std::vector<Command> Commands();
  // Waits up to limitMs until a command line equal to line came on any
  // connection.
  bool WaitFor(const std::string& line, int limitMs);

 private:
  void Serve();
  void Answer(int fd, int connection, std::string& pending, bool& inText, int& nextMessage);

  std::string m_path;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  std::mutex m_lock;
  std::vector<Command> m_commands;
  std::thread m_thread;
};

}  // namespace testsupport
