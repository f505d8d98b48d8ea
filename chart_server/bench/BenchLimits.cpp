/*
 * Provides the two yardsticks for the server's timings: SQL run straight through SQLite on a
 * read-only connection, and a loopback peer that sends back a fixed answer. RawDatabase opens the
 * file and sizes its cache once; Run then keeps one prepared statement per SQL text until the
 * destructor finalizes them. EchoServer binds and starts its thread in the constructor; Serve
 * accepts a client and stays in Answer until that client leaves. Both loops watch m_stop, which
 * the destructor sets before joining.
 */
#include "BenchLimits.h"

#include <sqlcipher/sqlite3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "ByteImage.h"

namespace bench {

RawDatabase::RawDatabase(const std::string& path, const std::string& key) {
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      (!key.empty() && sqlite3_key(m_db, key.data(), static_cast<int>(key.size())) != SQLITE_OK)) {
    // SQLite can hand back a handle even when opening fails, so it is closed here; the null m_db
    // is what Ok and Run test.
    sqlite3_close(m_db);
    m_db = nullptr;
    return;
  }
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  // Room for every page of the file and the cache's own bookkeeping.
  const long long kib = ec ? 2048 : static_cast<long long>(bytes / 1024 * 2 + 1024);
  // A negative cache_size is in KiB, not pages: a file of 10,485,760 bytes gives 10240 * 2 + 1024
  // = 21504 KiB.
  sqlite3_exec(m_db, ("PRAGMA cache_size=-" + std::to_string(kib)).c_str(), nullptr, nullptr, nullptr);
}

RawDatabase::~RawDatabase() {
  // Statements go first: sqlite3_close refuses to close a connection that still has some.
  for (auto& [sql, stmt] : m_statements) sqlite3_finalize(stmt);
  if (m_db) sqlite3_close(m_db);
}

std::size_t RawDatabase::Run(const std::string& sql, long long param) {
  if (!m_db) return 0;
  // The reference lets the prepare write straight into the map; after a failed prepare the entry
  // stays null and the next call tries again.
  sqlite3_stmt*& stmt = m_statements[sql];
  if (!stmt && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return 0;
  if (param >= 0) sqlite3_bind_int64(stmt, 1, param);
  std::size_t bytes = 0;
  const int columns = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        // Only the low three bits count (13 adds 5), so the sum depends on the value read but is
        // not its stored size.
        case SQLITE_INTEGER: bytes += static_cast<std::size_t>(sqlite3_column_int64(stmt, i) & 7); break;
        case SQLITE_FLOAT: bytes += sqlite3_column_double(stmt, i) > 0 ? 8 : 0; break;
        case SQLITE_TEXT:
          // Fetched as text first, so that sqlite3_column_bytes gives the length of the UTF-8
          // form.
          sqlite3_column_text(stmt, i);
          bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
          break;
        default: break;
      }
    }
  }
  // Without the reset the next bind on this statement would fail.
  sqlite3_reset(stmt);
  return bytes;
}

EchoServer::EchoServer(std::string answer) : m_answer(std::move(answer)) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  // The port in the address is still 0, so the system picks a free one and getsockname tells
  // which. On failure m_port stays 0 and no thread starts.
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 8) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    return;
  m_port = ntohs(a.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

EchoServer::~EchoServer() {
  m_stop = true;
  // Joined before the listening socket is closed, because Serve still polls it until it sees the
  // flag.
  if (m_thread.joinable()) m_thread.join();
  ::close(m_listen);
}

void EchoServer::Serve() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    // The 100 ms timeout brings the loop back to m_stop when nobody connects.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int client = ::accept(m_listen, nullptr, nullptr);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void EchoServer::Answer(int client) {
  int one = 1;
  ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A blocking receive that gives up now and then to see whether to stop:
  // one receive and one send per request, as little as a server can do.
  timeval tick{0, 100 * 1000};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
  std::string frame;
  char buffer[65536];
  while (!m_stop) {
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
    if (got < 0) continue;
    frame.append(buffer, static_cast<std::size_t>(got));
    // Every complete frame is answered as it comes.
    while (frame.size() >= 8) {
      // The length counts the whole frame, its own bytes included. One below 8 ends the
      // connection; a 0 would erase nothing and loop forever.
      const int length = BytesToInt(frame, 0);
      if (length < 8) return;
      if (frame.size() < static_cast<std::size_t>(length)) break;
      frame.erase(0, static_cast<std::size_t>(length));
      // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE that
      // ends the program.
      if (::send(client, m_answer.data(), m_answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(m_answer.size()))
        return;
    }
  }
}

}  // namespace bench
