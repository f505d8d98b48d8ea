#include "ServerSocket.h"

#include "Trace.h"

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
