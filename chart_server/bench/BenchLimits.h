// What the server's figures are compared with, measured in the same run:
// SQLite itself on the same file (one statement prepared once and reused, a
// plain scan of a table) and a loopback round trip that does nothing but
// answer.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// One connection of its own to a database file, with a page cache that holds
// the whole file.
class RawDatabase {
 public:
  RawDatabase(const std::string& path, const std::string& key);
  ~RawDatabase();
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  bool Ok() const { return m_db != nullptr; }
  // Runs the statement (prepared on first use, then reset and reused) with
  // one integer parameter, or none when param is negative, and reads every
  // column of every row it gives by its type. The bytes read.
  std::size_t Run(const std::string& sql, long long param = -1);

 private:
  sqlite3* m_db = nullptr;
  std::map<std::string, sqlite3_stmt*> m_statements;
};

// A loopback server that answers every request frame with the same answer
// in one write; one client at a time.
class EchoServer {
 public:
  explicit EchoServer(std::string answer);
  ~EchoServer();
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;
  int Port() const { return m_port; }

 private:
  void Serve();
  void Answer(int client);

  int m_listen = -1;
  int m_port = 0;
  std::string m_answer;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace bench
