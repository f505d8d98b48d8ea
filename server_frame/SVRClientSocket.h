// One connected client of a server: assembles its request frames, hands each
// complete one to the data manager and sends the answers back.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "RequestFrameReader.h"

class QTcpSocket;
class CSVRClientSocket;

// Who a client socket hands each complete request and its closing to: the
// server's data manager, which owns the sockets.
class ISVRClientSocketOwner {
 public:
  virtual ~ISVRClientSocketOwner() = default;
  // Answers one request; 1 after a normal answer, 0 after an error answer.
  virtual int ResponseProc(CSVRClientSocket& socket, const std::string& text, const std::string* block) = 0;
  virtual void OnClose(CSVRClientSocket* socket, int code) = 0;
};

class CSVRClientSocket : public QObject {
  Q_OBJECT
 public:
  // Takes over an accepted connection.
  CSVRClientSocket(ISVRClientSocketOwner& owner, QTcpSocket* socket, int serverPort);
  ~CSVRClientSocket() override;

  // Learns the peer's name and address and whether it is this computer.
  void GetHostInfo();
  // Queues the whole answer (with CR LF when asked); false when the socket is
  // closed or refuses the bytes.
  bool SendResponse(const std::string& answer, bool addCrLf = false);
  // Sends what is queued, then closes the connection in order.
  void DoShutDown();
  bool IsOpen() const;

  const std::string& HostName() const { return m_strHostName; }
  const std::string& IPAddress() const { return m_strIPAddr; }
  bool IsAdminClient() const { return m_bAdminUser; }
  // For tests that fake the peer.
  void SetAdminClient(bool admin) { m_bAdminUser = admin; }

 private:
  void OnReceive();
  void OnClose();

  ISVRClientSocketOwner& m_owner;
  std::unique_ptr<QTcpSocket> m_socket;
  int m_nPort;
  CRequestFrameReader m_reader;
  std::string m_strHostName = "Unknown";
  std::string m_strIPAddr;
  bool m_bAdminUser = false;
  bool m_bClosing = false;
  bool m_bInReceive = false;
};

// Whether an address (dotted IPv4 or IPv6 text) belongs to this computer;
// loopback counts.
bool IsOwnAddress(const std::string& address);
