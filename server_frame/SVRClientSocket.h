// One connected client of a server: receives its request frames straight from
// the connection's descriptor, hands each complete one to the data manager and
// writes the answers back.
//
// An answer is written at once when nothing of an earlier one waits; what the
// connection does not take is queued and written as the connection takes it.
// A client gets one request answered per turn; a client with more requests
// waiting takes its next turn behind the other clients' work, so a client that
// pipelines many requests cannot keep the others waiting. While more answer
// bytes than kMaxWaitingAnswerBytes wait to be written to a client (it does
// not read them), its requests are left unread until it has taken them; the
// bytes stay with the system, so TCP slows the client down.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <chrono>
#include <cstddef>
#include <optional>
#include <memory>
#include <string>

#include "RequestFrameReader.h"

class QSocketNotifier;
class CSVRClientSocket;

// Who a client socket hands each complete request and its closing to, and
// asks how many request bytes it may hold: the server's data manager, which
// owns the sockets.
class ISVRClientSocketOwner {
 public:
  // ResponseProc holds the answer: the socket serves no further request of
  // its client until AnswerHeldRequest gives it.
  static constexpr int kAnswerLater = -1;
  virtual ~ISVRClientSocketOwner() = default;
  // Answers one request; 1 after a normal answer, 0 after an error answer,
  // kAnswerLater.
  virtual int ResponseProc(CSVRClientSocket& socket, const std::string& text, const std::string* block) = 0;
  virtual void OnClose(CSVRClientSocket* socket, int code) = 0;
  // How many more request bytes the client may take in now.
  virtual std::size_t RequestBytesAllowed(const CSVRClientSocket& client) const = 0;
  // The client's request bytes or its frame's size changed: reserves room
  // for the frame when there is, frees what it no longer needs.
  virtual void UpdateRequestBytes(const CSVRClientSocket& client) = 0;
  // The client has bytes it could not take: it takes its turn again once
  // another client's room is freed.
  virtual void WaitForRequestRoom(CSVRClientSocket& client) = 0;
};

class CSVRClientSocket : public QObject {
  Q_OBJECT
 public:
  // Above what a client normally has waiting (single-record answers are a
  // few kilobytes) and far below what would let one client that never reads
  // fill the memory: at most this plus one answer waits per connection.
  static constexpr long long kMaxWaitingAnswerBytes = 1024 * 1024;
  // How long DoShutDown waits for the client to take queued answers.
  static constexpr int kShutDownWaitMs = 2000;
  // At most this many bytes are handed to the connection at a time: a large
  // answer does not hold the other clients while it is copied out.
  static constexpr std::size_t kSendSliceBytes = 256 * 1024;

  // What SendResponse reports.
  enum SendResult {
    kWritten,  // the whole answer has been written to the connection
    kQueued,   // part of it waits and goes out as the connection takes it
    kFailed    // the connection is closed or refused the bytes
  };

  // Takes over the descriptor of an accepted connection; closes it when done.
  CSVRClientSocket(ISVRClientSocketOwner& owner, int descriptor, int serverPort);
  ~CSVRClientSocket() override;

  // The peer of a connected descriptor (an IPv4-mapped address as IPv4); a
  // null address when the system cannot tell.
  static QHostAddress PeerAddress(int descriptor);

  // Learns the peer's name and address and whether it is this computer.
  void GetHostInfo();
  // Sends the whole answer (with CR LF when asked): written at once as far as
  // the connection takes it (a slice of kSendSliceBytes at most), the rest
  // queued and written a slice per turn of the event loop, between the
  // other clients' requests.
  SendResult SendResponse(std::string answer, bool addCrLf = false);
  // Sends what is queued (waiting kShutDownWaitMs at most), then closes the
  // connection.
  void DoShutDown();
  bool IsOpen() const;

  // Answer bytes not yet written to the connection.
  long long BytesWaitingToBeSent() const { return static_cast<long long>(m_queue.size() - m_queueSent); }
  // Request bytes received and not yet answered.
  std::size_t RequestBytesHeld() const { return m_reader.Buffered(); }
  // The size of the frame being received; 0 while its header is incomplete.
  std::size_t AnnouncedFrameBytes() const { return m_reader.AnnouncedFrameSize(); }
  // The answer to the request whose answer was held; the client's next
  // request is served after it.
  void AnswerHeldRequest(std::string answer);
  bool IsAnswerHeld() const { return m_bAnswerHeld; }
  // Takes the next turn later, on the event loop (after the data manager
  // has room for request bytes again).
  void ScheduleTurn();
  // Since when the client holds the start of a frame it has not finished;
  // none while it holds no such frame.
  std::optional<std::chrono::steady_clock::time_point> UnfinishedFrameSince() const { return m_unfinishedSince; }
  // Closes a connection whose unfinished frame was held too long; the
  // manager hears of it through OnClose.
  void CloseStalled();

  const std::string& HostName() const { return m_strHostName; }
  const std::string& IPAddress() const { return m_strIPAddr; }
  bool IsAdminClient() const { return m_bAdminUser; }
  // For tests that fake the peer.
  void SetAdminClient(bool admin) { m_bAdminUser = admin; }

 private:
  void OnReadable();
  void OnWritable();
  // The client closed the connection, or it broke.
  void OnClose();
  // Reads what the data manager allows, then answers at most one frame.
  void Turn();
  // What follows a request served in a turn (or answered later).
  void FinishTurn(CRequestFrameReader::Result result);
  // Takes in received bytes and answers the next frame when it is complete.
  CRequestFrameReader::Result ServeOneFrame();
  // Receives bytes into the frame reader, as far as allowed.
  void TakeReceivedBytes();
  // Hands the connection as much of the bytes as it takes now without
  // waiting; the count taken, or -1 when the connection failed (errno).
  long long SendNow(const char* bytes, std::size_t count);
  // Sends queued bytes as far as the connection takes them; false when it failed.
  bool SendQueued();
  void SendFailed(int error, long long length);
  // Reading goes on only while the client may hand in more and no turn
  // waits to do it: a descriptor that stays readable would wake us for nothing.
  void UpdateReadNotifier();
  // Requests not yet answered, or answer bytes not yet sent.
  bool HasWorkLeft() const;
  void CloseDescriptor();
  void CloseBroken();
  // Drops what was received and closes the connection at once.
  void Abandon();
  // Carries out the requests already received, then lets the manager drop
  // this client.
  void FinishClose();
  void ContinueDraining(CRequestFrameReader::Result result);

  ISVRClientSocketOwner& m_owner;
  int m_fd;
  std::unique_ptr<QSocketNotifier> m_readNotifier;
  // Enabled only while answer bytes wait: a connection that can take bytes
  // is writable nearly always.
  std::unique_ptr<QSocketNotifier> m_writeNotifier;
  int m_nPort;
  CRequestFrameReader m_reader;
  // Answer bytes the connection has not taken yet, from m_queueSent on.
  std::string m_queue;
  std::size_t m_queueSent = 0;
  std::string m_strHostName = "Unknown";
  std::string m_strIPAddr;
  bool m_bAdminUser = false;
  bool m_bClosing = false;
  bool m_bReadEnded = false;  // the client closed, or receiving failed: nothing more comes
  bool m_bInTurn = false;
  bool m_bTurnQueued = false;
  bool m_bCloseAfterTurn = false;
  bool m_bDraining = false;  // closed by the client, its requests still being carried out
  bool m_bWaitingForReader = false;  // answers wait for the client to read them
  bool m_bAnswerHeld = false;  // the request served last waits for its answer
  std::optional<std::chrono::steady_clock::time_point> m_unfinishedSince;
};
