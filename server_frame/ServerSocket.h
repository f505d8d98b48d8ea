// The listening socket of a server. Accepted connections are handed on as
// plain descriptors: the client sockets serve them themselves.
#pragma once

#include <QTcpServer>
#include <deque>

class CServerSocket : public QTcpServer {
  Q_OBJECT
 public:
  explicit CServerSocket(int port) : m_nPort(port) {}
  // Closes the connections nobody took.
  ~CServerSocket() override;
  int Port() const { return m_nPort; }
  // Listens on every IPv4 and IPv6 address of this computer; false on failure.
  bool Create(int backlog);
  void DoShutDown();
  // The descriptor of the next accepted connection, now the caller's to
  // close; -1 when none waits. newConnection tells of each.
  int TakeConnection();

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  int m_nPort;
  std::deque<int> m_accepted;
};
