// Connecting the appointment client to its appointment server: the admin
// client finds or starts the server on this computer and tries three times,
// any other client tries once; then the checks after the connection (server
// version and status) and whether the server has the chart database. No
// widget: the frame does the waits and the window work through
// IZezidiruConnectFrame.
#pragma once

#include <string>

class CClientSocket;
class CGeneralRequest;

class IZezidiruConnectFrame {
 public:
  virtual ~IZezidiruConnectFrame() = default;
  // Finds the appointment server running on this computer or starts it;
  // false when it cannot be started (the frame has told the user).
  virtual bool StartServerProgram(bool bringToFront, bool& alreadyRunning) = 0;
  virtual void BringToTop() = 0;
  // Waits while the program's events keep running.
  virtual void Pause(int milliseconds) = 0;
  virtual void CloseSplash() = 0;
};

class CZezidiruConnector {
 public:
  static constexpr const char* kMinServerVersion = "1.0.13";
  static constexpr int kAdminAttempts = 3;
  static constexpr int kAttemptPauseMs = 10;
  static constexpr int kSettlePauseMs = 100;
  // The connection steps' codes.
  static constexpr int kErrCannotConnect = 109;
  static constexpr int kErrCannotDisconnect = 110;
  static constexpr int kErrCancelled = 111;
  static constexpr int kErrVersion = 112;
  static constexpr int kErrVersionMismatch = 113;
  static constexpr int kErrStatus = 114;

  CZezidiruConnector(CClientSocket& socket, CGeneralRequest& general, IZezidiruConnectFrame& frame);

  // The whole procedure; 0 when connected and checked. serverKnown: a
  // server name or address is set. Without an attempt the result is 109.
  int DoConnectToServer(bool admin, bool serverKnown);
  // One attempt: 0, 111 (the user gave it up) or 109.
  int TryConnect();
  // The checks after the connection; the first that fails gives its code.
  int OnConnect();
  int DoDisconnct();

  int LastError() const { return m_nLastError; }
  // The last answer of the server to whether it has the chart database.
  bool ChartDatabase() const { return m_bChartDatabase; }
  // Asks the server again.
  bool AskChartDatabase();
  // Whether the server on the socket, when connected, has the chart database.
  static bool ServerHasChartDatabase(CClientSocket& socket);
  void ForgetChartDatabase() { m_bChartDatabase = false; }
  const std::string& ServerVersion() const { return m_strServerVersion; }

 private:
  CClientSocket& m_socket;
  CGeneralRequest& m_general;
  IZezidiruConnectFrame& m_frame;
  int m_nLastError = 0;
  bool m_bChartDatabase = false;
  std::string m_strServerVersion;
};
