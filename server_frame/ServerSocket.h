// The listening socket of a server.
#pragma once

#include <QTcpServer>

class CServerSocket : public QTcpServer {
  Q_OBJECT
 public:
  explicit CServerSocket(int port) : m_nPort(port) {}
  int Port() const { return m_nPort; }
  // Listens on every IPv4 and IPv6 address of this computer; false on failure.
  bool Create(int backlog);
  void DoShutDown();

 private:
  int m_nPort;
};
