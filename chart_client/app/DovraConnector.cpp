/*
 * Connects the client to the chart server and checks that the server can be used.
 * DoConnectToServer makes the attempts through ConnectOnce and, after a success, runs OnConnect
 * for the version, status, database and settings checks. These steps share m_nLastCode, so a
 * failed check replaces the success of the connection in the returned result.
 */
#include "DovraConnector.h"

#include "ClientSocket.h"
#include "DovraDoc.h"
#include "TextHelpers.h"
#include "Trace.h"

CDovraConnector::CDovraConnector(CClientSocket& socket, CDovraDoc& document, IConnectionFrame& frame)
    : m_socket(socket), m_doc(document), m_frame(frame) {}

// Reduces the socket's result to three cases: connected, cancelled by the user, or unreachable.
// DoConnectToServer relies on the cancelled case to stop retrying.
int CDovraConnector::ConnectOnce() {
  m_nLastCode = 0;
  const int result = m_socket.Connect();
  if (result == CClientSocket::kErrConnectCancelled) m_nLastCode = kErrCancelled;
  else if (result != 0) m_nLastCode = kErrCannotConnect;
  return m_nLastCode;
}

int CDovraConnector::DoConnectToServer(bool admin, bool serverKnown) {
  // Without an attempt there is no connection to check: the result says the
  // server cannot be reached.
  bool attempted = false;
  if (admin) {
    WriteTrace("[CMainFrame::DoConnectToServer] ■ 管理クライアント --> サーバー検索へ\n");
    bool alreadyRunning = false;
    const bool running = m_frame.FindOrStartServer(false, alreadyRunning);
    if (running) {
      WriteTrace("[CMainFrame::DoConnectToServer] %s\n", alreadyRunning ? "サーバー検出完了" : "サーバー起動完了");
      m_frame.BringToTop();
      m_frame.Pause(kAttemptPauseMs);
      // Counts down to 0, so 3 attempts would run with left = 2, 1, 0. Success or a cancel ends
      // the loop, and no pause follows the last attempt.
      for (int left = kAdminAttempts - 1; left >= 0; --left) {
        WriteTrace("[CMainFrame::DoConnectToServer] ■ ソラベルサーバーに接続要求 (%d)\n", left);
        attempted = true;
        const int result = ConnectOnce();
        if (result == 0 || result == kErrCancelled) break;
        if (left > 0) m_frame.Pause(kAttemptPauseMs);
      }
    }
  } else {
    WriteTrace("[CMainFrame::DoConnectToServer] ■ マルチユーザー --> ソラベルサーバーに接続要求\n");
    if (serverKnown) {
      attempted = true;
      ConnectOnce();
    }
  }
  // Without this, a 0 left from an earlier call would look like a new connection and start the
  // checks below.
  if (!attempted) m_nLastCode = kErrCannotConnect;
  if (m_nLastCode == 0) {
    m_frame.Pause(kSettlePauseMs);
    OnConnect();
    m_frame.SetLinkReady(true);
  }
  WriteTrace("[CMainFrame::DoConnectToServer] Focus = <%s>\n", m_frame.FocusClassName().c_str());
  return m_nLastCode;
}

// Stops at the first failed check and returns its code; later checks assume the earlier ones
// passed.
int CDovraConnector::OnConnect() {
  m_nLastCode = 0;
  WriteTrace("[CMainFrame::OnConnect] サーバ接続後処理開始...\n");
  if (m_doc.General().GetVersion(m_strServerVersion) != 0) {
    m_nLastCode = kErrVersion;
    return m_nLastCode;
  }
  WriteTrace("[CMainFrame::OnConnect] □ サーバーバージョン = <%s>\n", m_strServerVersion.c_str());
  // Only an older server is refused; an equal or newer version passes.
  if (CompareDottedVersion(m_strServerVersion, kCompatibleVersion) < 0) {
    // No command may run against a server that speaks another protocol.
    WriteTrace("[CMainFrame::OnConnect] ▲ サーバーバージョン不一致のため切断\n");
    m_socket.Disonnect();
    m_nLastCode = kErrVersionMismatch;
    return m_nLastCode;
  }
  if (m_doc.General().GetStatus(m_nServerStatus) != 0) {
    m_nLastCode = kErrStatus;
    return m_nLastCode;
  }
  WriteTrace("[CMainFrame::OnConnect] □ サーバーステータス = %d\n", m_nServerStatus);
  if (!m_socket.DBExists("Zezidiru")) {
    m_nLastCode = kErrNoAppointmentDb;
    return m_nLastCode;
  }
  m_socket.DBExists("Dovra");
  RendoKey key;
  // Read into a local key first, so a failed request leaves the document's current key unchanged.
  if (!m_doc.Rendo().GetParam(key)) {
    m_nLastCode = kErrRendoSettings;
    return m_nLastCode;
  }
  m_doc.m_rendoKey = key;
  return m_nLastCode;
}

// Closes the socket before the frame is told that the link is no longer ready.
int CDovraConnector::DoDisconnect() {
  m_nLastCode = 0;
  m_socket.Disonnect();
  m_frame.SetLinkReady(false);
  return 0;
}
