// The client side of the servers' timing programs: a plain blocking
// connection on loopback that sends request frames and reads whole answers.
#pragma once

#include <string>

namespace serverload {

// The request frame of a command text and its block.
std::string Frame(const std::string& text, const std::string& block = std::string());

class BlockingClient {
 public:
  // Connects to the port on loopback; every send and receive gives up after 30 s.
  explicit BlockingClient(int port);
  ~BlockingClient();
  BlockingClient(const BlockingClient&) = delete;
  BlockingClient& operator=(const BlockingClient&) = delete;

  bool Ok() const { return m_ok; }
  // How long the connect took, in milliseconds.
  double ConnectMs() const { return m_connectMs; }
  // Sends the frame and reads the whole answer; false on any failure or an
  // answer other than "OK".
  bool Exchange(const std::string& frame, std::string* answer = nullptr);

 private:
  int m_fd = -1;
  bool m_ok = false;
  double m_connectMs = 0;
  std::string m_buffer;
};

}  // namespace serverload
