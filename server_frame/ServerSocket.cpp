/*
 * Queues accepted connections as bare descriptors until a caller takes them. DoShutDown ends
 * listening but leaves the queue alone, so waiting connections can still be taken until the
 * destructor closes them.
 */
#include "ServerSocket.h"

#include <unistd.h>

#include "Trace.h"

CServerSocket::~CServerSocket() {
  for (const int descriptor : m_accepted) ::close(descriptor);
}

bool CServerSocket::Create(int backlog) {
  setListenBacklogSize(backlog < 1 ? 1 : backlog);
  const bool ok = listen(QHostAddress::Any, static_cast<quint16>(m_nPort));
  WriteTrace("[CServerSocket::Create] サーバーソケット生成 port = %d ret = %d  lastError = %d\n", m_nPort, ok ? 1 : 0,
             ok ? 0 : static_cast<int>(serverError()));
  return ok;
}

void CServerSocket::DoShutDown() {
  if (!isListening()) return;
  WriteTrace("[CServerSocket::DoShutDown] ShutDown Start... port = %d\n", m_nPort);
  close();
  WriteTrace("[CServerSocket::DoShutDown] ShutDown End  ... port = %d\n", m_nPort);
}

// Replaces QTcpServer's own handling, so no QTcpSocket is made for the descriptor.
void CServerSocket::incomingConnection(qintptr descriptor) { m_accepted.push_back(static_cast<int>(descriptor)); }

int CServerSocket::TakeConnection() {
  if (m_accepted.empty()) return -1;
  const int descriptor = m_accepted.front();
  // Once popped, the descriptor is out of the destructor's reach.
  m_accepted.pop_front();
  return descriptor;
}
