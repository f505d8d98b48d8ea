// The timing program's client side: a plain blocking connection that sends
// request frames and reads whole answers, and the timing helpers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The request frame of a command text and its block.
std::string Frame(const std::string& text, const std::string& block = std::string());

class BlockingClient {
 public:
  // Connects to the port on loopback; every receive gives up after 30 s.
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

// Milliseconds of one call of each: the calls take turns in batches of
// about 20 ms each for the given seconds, and the median of each call's
// batch means is taken. A figure and its limit so see the same machine, and
// a pause of the machine in one batch does not move them.
std::vector<double> MsPerCall(const std::vector<std::function<void()>>& calls, double seconds);

// The value below which the share q (0 to 1) of the sorted values lies.
double Percentile(const std::vector<double>& sorted, double q);

}  // namespace bench
