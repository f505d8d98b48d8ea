/*
 * Brings the client to a connected and checked state: the socket is opened first, then the server
 * is asked for its version and status. An admin run has the frame find or start the server and
 * then retries, while any other run makes a single attempt if a server is known. The connect,
 * check and disconnect steps share m_nLastError, clear it on entry and return it, 0 meaning
 * success.
 */
#include "ZezidiruConnector.h"

#include "ClientSocket.h"
#include "GeneralRequest.h"
#include "TextHelpers.h"
#include "Trace.h"

CZezidiruConnector::CZezidiruConnector(CClientSocket& socket, CGeneralRequest& general, IZezidiruConnectFrame& frame)
    : m_socket(socket), m_general(general), m_frame(frame) {}

int CZezidiruConnector::TryConnect() {
  m_nLastError = 0;
  const int result = m_socket.Connect();
  if (result == 0) return m_nLastError;
  m_frame.CloseSplash();
  // Any failure but a cancellation becomes 109, so the retry loop can tell a user who gave up from
  // a server that is not ready yet.
  m_nLastError = result == CClientSocket::kErrConnectCancelled ? kErrCancelled : kErrCannotConnect;
  return m_nLastError;
}

int CZezidiruConnector::DoConnectToServer(bool admin, bool serverKnown) {
  m_nLastError = 0;
  bool attempted = false;
  if (admin) {
    WriteTrace("[CMainFrame::DoConnectToServer] ■ 管理クライアント --> サーバー起動\n");
    bool alreadyRunning = false;
    const bool running = m_frame.StartServerProgram(false, alreadyRunning);
    WriteTrace("[CMainFrame::DoConnectToServer] %s\n", alreadyRunning ? "サーバー検出" : "サーバー起動");
    if (running) {
      m_frame.BringToTop();
      m_frame.Pause(kAttemptPauseMs);
      // left counts the attempts still to come: with kAdminAttempts at 3 it runs 2, 1, 0, and no
      // pause follows the last. TryConnect clears the error each time, so a success after a
      // failure leaves 0.
      for (int left = kAdminAttempts - 1; left >= 0; --left) {
        WriteTrace("[CMainFrame::DoConnectToServer] ■ カナリエサーバーに接続要求 (%d)\n", left);
        attempted = true;
        const int result = TryConnect();
        if (result == 0 || result == kErrCancelled) break;
        if (left > 0) m_frame.Pause(kAttemptPauseMs);
      }
    }
  } else {
    WriteTrace("[CMainFrame::DoConnectToServer] ■ 通常ユーザー --> カナリエサーバーに接続要求\n");
    if (serverKnown) {
      attempted = true;
      TryConnect();
    }
  }
  // Without an attempt there is no connection to check.
  if (!attempted) m_nLastError = kErrCannotConnect;
  if (m_nLastError != 0) return m_nLastError;
  AskChartDatabase();
  WriteTrace("[CMainFrame::DoConnect] カルテDB = %s\n", m_bChartDatabase ? "接続" : "非接続");
  m_frame.Pause(kSettlePauseMs);
  return OnConnect();
}

bool CZezidiruConnector::AskChartDatabase() {
  m_bChartDatabase = ServerHasChartDatabase(m_socket);
  return m_bChartDatabase;
}

bool CZezidiruConnector::ServerHasChartDatabase(CClientSocket& socket) {
  // The connection test comes first so that a closed socket is never sent the query.
  return socket.IsConnected() && socket.DBExists("Dovra");
}

int CZezidiruConnector::OnConnect() {
  WriteTrace("[CMainFrame::OnConnect] サーバ接続後処理開始...\n");
  m_nLastError = 0;
  if (m_general.GetVersion(m_strServerVersion) != 0) return m_nLastError = kErrVersion;
  WriteTrace("[CMainFrame::OnConnect] □ サーバーバージョン = <%s>\n", m_strServerVersion.c_str());
  // The version is settled before the status request, because a server that is too old must get no
  // further request.
  if (CompareDottedVersion(m_strServerVersion, kMinServerVersion) < 0) {
    // No request may go to a server that speaks another protocol.
    m_socket.Disonnect();
    return m_nLastError = kErrVersionMismatch;
  }
  int status = 0;
  if (m_general.GetStatus(status) != 0) return m_nLastError = kErrStatus;
  WriteTrace("[CMainFrame::OnConnect] □ サーバーステータス = %d\n", status);
  return m_nLastError;
}

int CZezidiruConnector::DoDisconnct() {
  m_nLastError = 0;
  if (m_socket.Disonnect() != 0) {
    WriteTrace("[CMainFrame::DoDisconnct] ▲ サーバーから切断失敗\n");
    m_nLastError = kErrCannotDisconnect;
  }
  // Cleared even when the disconnect failed, so the old answer is not kept.
  m_bChartDatabase = false;
  return m_nLastError;
}
