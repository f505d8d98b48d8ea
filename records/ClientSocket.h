// The one TCP connection of a client program to its server. It sends each
// request as one frame and waits for the answer while the program's event
// loop keeps running, so the screens stay alive during a request.
//
// Request frame: [4-byte total length][4-byte text length][text][data block].
// Answer: "OK %04X" or "NG %04X", a space, the first 20 bytes of the request
// text padded with spaces, a 4-byte body size, the body. A negative size
// announces a body in segments [4-byte length][bytes] ended by a length -1.
#pragma once

#include <deque>
#include <memory>
#include <string>

class QObject;
class QTcpSocket;
class QEventLoop;
class ISocketOwner;

class CClientSocket {
 public:
  // Connection states that the screens read before they send a request.
  enum Status { kNotConnected = 0, kConnecting = 1, kConnected = 2, kDisconnecting = 3 };

  // Result codes of the connection; any other non-zero result is the
  // server's code from an "NG" answer.
  static constexpr int kErrCreate = 101;           // the socket could not be made
  static constexpr int kErrConnectTimeout = 102;   // no connection within the connect time-out
  static constexpr int kErrConnectCancelled = 103; // AbortConnect or Disonnect during the wait
  static constexpr int kErrConnectFailed = 104;    // the connect failed (refused, unknown host)
  static constexpr int kErrSend = 105;             // the request could not be sent
  static constexpr int kErrReceive = 106;
  static constexpr int kErrResponseTimeout = 107;  // no complete answer in time
  static constexpr int kErrServerClosed = 108;     // the connection was lost while waiting
  // An "NG" answer that carries the code 0 still is a failure; it is reported
  // as the server's general processing error so the user sees a message.
  static constexpr int kErrNgWithoutCode = 1;

  static constexpr int kDefaultConnectTimeout = 30000;
  static constexpr int kDefaultResponseTimeout = 60000;
  static constexpr std::size_t kHeaderSize = 32;
  // The receive buffer keeps at most this much room between answers.
  static constexpr std::size_t kKeptBufferBytes = 1 << 20;
  static constexpr std::size_t kEchoSize = 20;

  CClientSocket();
  ~CClientSocket();
  CClientSocket(const CClientSocket&) = delete;
  CClientSocket& operator=(const CClientSocket&) = delete;

  // Where to connect; the program fills these from its settings.
  void SetServer(const std::string& host, int port);
  const std::string& GetHost() const { return m_sHost; }
  int GetPort() const { return m_nPort; }
  // Time-outs in milliseconds.
  void SetConnectTimeout(int ms) { m_nConnectTimeout = ms; }
  void SetResponseTimeout(int ms) { m_nResponseTimeout = ms; }
  int GetConnectTimeout() const { return m_nConnectTimeout; }
  int GetResponseTimeout() const { return m_nResponseTimeout; }
  // Who hears of connect, close and out-of-band data; may be null.
  void SetOwner(ISocketOwner* owner) { m_pOwner = owner; }

  int GetStatus() const { return m_conStatus; }
  // A connect or an exchange is being waited for (the program's events run
  // meanwhile, inside the wait).
  bool IsWaiting() const { return m_bBusy || m_conStatus == kConnecting; }
  bool IsConnected() const { return m_conStatus == kConnected; }
  int GetLastError() const { return m_nLastError; }
  // The last complete answer that was not "OK" (kept for the caller to read).
  const std::string& GetResponse() const { return m_sResponse; }

  // 0, 101, 102, 103 or 104. With no host set nothing happens and the result is 0.
  int Connect();
  // Shuts the connection down and closes it; always 0.
  int Disonnect();
  // Orderly shutdown without closing; always 0.
  int DoShutDown();
  // Ends a running connect wait with 103.
  void AbortConnect();

  // Sends one frame and waits for its whole answer, which goes to answer with
  // its 32-byte header. 0 for "OK", else a connection code or the server's code.
  int SendCommandWait(const std::string& text, std::string& answer);
  int SendCommandDataWait(const std::string& text, const std::string& data, std::string& answer);
  // Sends a frame and does not wait (the answer that follows is dropped);
  // 0, or an error number when it cannot be sent. Leaves the last error alone.
  int SendCommand(const std::string& text);

  // Event pump until connected (0), the time-out (102) or an abort (103);
  // a failed connect ends it at once with 104.
  int WaitConnection(int ms);
  // Event pump until an answer is complete (0), the time-out (107) or the
  // loss of the connection (108).
  int WaitResponse(int ms);

  // Whether the server has the named database ("DB.EXISTS" name).
  bool DBExists(const std::string& name);
  // The program's message for the last result.
  std::string GetErrorText() const;

  // The first 20 bytes of a request text padded with spaces, as the server
  // echoes them in its answer header.
  static std::string MakeEcho(const std::string& text);

 private:
  int SendAndWait(const char* who, const std::string& text, const std::string* data, std::string& answer);
  bool PumpUntil(int ms, bool (CClientSocket::*done)() const);
  int WriteFrame(const char* who, const std::string& text, const std::string* data);
  void Wake();
  bool ConnectDone() const;
  bool WriteDone() const;
  bool ResponseDone() const;
  void OnConnected();
  void OnDisconnected();
  void OnError(int error);
  void OnReceive();
  void ProcessReceived();
  void AcceptAnswer(std::string answer);
  void DropBrokenAnswer();
  void ResetReceive();
  void CloseHandle();

  // Receives the socket's signals; destroyed first so that no signal reaches
  // a half-destroyed object.
  std::unique_ptr<QObject> m_context;
  std::unique_ptr<QTcpSocket> m_socket;
  ISocketOwner* m_pOwner = nullptr;
  std::string m_sHost;
  int m_nPort = 0;
  int m_conStatus = kNotConnected;
  int m_nConnectTimeout = kDefaultConnectTimeout;
  int m_nResponseTimeout = kDefaultResponseTimeout;
  bool m_bAbort = false;
  bool m_bConnectFailed = false;
  std::string m_sRecvBuf;
  std::string m_sResponse;
  bool m_bReceived = false;
  int m_nDataSize = -1;
  std::size_t m_nStartPos = 0;
  int m_nLastError = 0;
  int m_nSocketError = 0;

  // One exchange at a time: a handler that runs during a wait cannot start a
  // second one on the same connection.
  bool m_bBusy = false;
  QEventLoop* m_pLoop = nullptr;
  // The echo that the answer being waited for carries.
  std::string m_sExpectedEcho;
  bool m_bWaitingAnswer = false;
  bool m_bAnswerLost = false;
  // Echoes of requests whose answers are still owed but no longer awaited
  // (timed out, or sent without waiting); the server answers in order, so
  // these answers come first and are dropped.
  struct OwedAnswer {
    unsigned long long seq;
    std::string echo;
  };
  std::deque<OwedAnswer> m_staleEchoes;
  unsigned long long m_nSeq = 0;
  unsigned long long m_nCurrentSeq = 0;
};
