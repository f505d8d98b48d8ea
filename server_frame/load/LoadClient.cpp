/*
 * Builds request frames and exchanges them for answers over one blocking loopback connection,
 * timing the connect. The constructor leaves its outcome in Ok, and Exchange then sends one frame
 * and collects one answer at a time.
 */
#include "LoadClient.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "ByteImage.h"

namespace serverload {

std::string Frame(const std::string& text, const std::string& block) {
  // The total counts both length fields: "COUNT" without a block gives 8 + 5 = 13, then 5, then
  // the text.
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}

BlockingClient::BlockingClient(int port) {
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before the connect, so that on Linux the send limit bounds the connect too.
  timeval limit{30, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  int one = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto start = std::chrono::steady_clock::now();
  m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  m_connectMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

BlockingClient::~BlockingClient() { ::close(m_fd); }

bool BlockingClient::Exchange(const std::string& frame, std::string* answer) {
  if (::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return false;
  m_buffer.clear();
  // The answer's head is 32 bytes; once it is in, the body length at offset 28 raises the target
  // to the whole answer.
  std::size_t want = 32;
  char chunk[65536];
  while (m_buffer.size() < want) {
    const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
    // 0 means the server closed the connection; a negative value is an error or the 30 s limit.
    if (got <= 0) return false;
    m_buffer.append(chunk, static_cast<std::size_t>(got));
    if (want == 32 && m_buffer.size() >= 32) want = 32 + static_cast<std::size_t>(BytesToInt(m_buffer, 28));
  }
  // One request at a time: nothing but this answer can have come.
  if (answer) *answer = m_buffer;
  return m_buffer.compare(0, 2, "OK") == 0;
}

}  // namespace serverload
