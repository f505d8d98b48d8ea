// Connecting the chart client to its chart server: the admin client finds or
// starts the server on this computer and tries three times, any other client
// tries once; then the checks after the connection (server version, status,
// databases, cash-book link settings). No widget: the frame does the waits
// and the window work through IConnectionFrame.
#pragma once

#include <string>

class CClientSocket;
class CDovraDoc;

class IConnectionFrame {
 public:
  virtual ~IConnectionFrame() = default;
  // Finds the chart server running on this computer or starts it and waits
  // for it; false when it cannot be started (the frame has told the user).
  virtual bool FindOrStartServer(bool bringToFront, bool& alreadyRunning) = 0;
  // Brings the main window to the top.
  virtual void BringToTop() = 0;
  // Waits while the program's events keep running.
  virtual void Pause(int milliseconds) = 0;
  // The link receiver accepts patient selections (or not).
  virtual void SetLinkReady(bool ready) = 0;
  // The class name of the focused window, for the trace.
  virtual std::string FocusClassName() = 0;
};

class CDovraConnector {
 public:
  // The lowest chart-server version this client works with.
  static constexpr const char* kCompatibleVersion = "1.0.13";
  static constexpr int kAdminAttempts = 3;
  static constexpr int kAttemptPauseMs = 10;
  static constexpr int kSettlePauseMs = 100;
  // The connection's own codes.
  static constexpr int kErrCannotConnect = 109;
  static constexpr int kErrCannotDisconnect = 110;
  static constexpr int kErrCancelled = 111;
  static constexpr int kErrVersion = 112;
  static constexpr int kErrVersionMismatch = 113;
  static constexpr int kErrStatus = 114;
  static constexpr int kErrNoAppointmentDb = 117;
  static constexpr int kErrRendoSettings = 118;

  CDovraConnector(CClientSocket& socket, CDovraDoc& document, IConnectionFrame& frame);

  // The whole connection; the result (0 when connected and checked) is also
  // the last-connect code. serverKnown: a server name or address is set.
  int DoConnectToServer(bool admin, bool serverKnown);
  // One connect attempt: 0, 111 (the user gave it up) or 109.
  int ConnectOnce();
  // The checks after the connection; the first that fails gives the code.
  // A server of an older version is disconnected at once.
  int OnConnect();
  // Closes the connection; the last-connect code becomes 0.
  int DoDisconnect();

  int LastConnectCode() const { return m_nLastCode; }
  const std::string& ServerVersion() const { return m_strServerVersion; }
  int ServerStatus() const { return m_nServerStatus; }

 private:
  CClientSocket& m_socket;
  CDovraDoc& m_doc;
  IConnectionFrame& m_frame;
  int m_nLastCode = 0;
  std::string m_strServerVersion;
  int m_nServerStatus = 0;
};
