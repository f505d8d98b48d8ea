// The same-server check: one server of a kind per network. A starting server
// broadcasts "GETID" on the TCP port + 1; every running server of that kind
// answers "OK " and its address. The socket answers other servers' checks for
// the whole run.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;
class QUdpSocket;

class UDPSocket : public QObject {
  Q_OBJECT
 public:
  // Results of SendCommandWait.
  static constexpr int kAnswered = 0;
  static constexpr int kSendFailed = 1003;
  static constexpr int kTimeout = 1005;
  static constexpr int kDefaultWaitMs = 5000;
  static constexpr const char* kCommand = "GETID";

  // What one received datagram means to a waiting check.
  enum Verdict { kIgnore, kOtherServer };
  // Only "OK " followed by an IPv4 address and nothing else, not sent by
  // this server itself, is another server; the own broadcast, another
  // server's "GETID" and stray datagrams are ignored.
  static Verdict Judge(const std::string& text, const std::string& sender, bool senderIsOwn);

  UDPSocket();
  ~UDPSocket() override;

  // Binds the port for datagrams; false when that fails.
  bool Create(int port);
  bool IsCreated() const;
  int Port() const { return m_nPort; }
  // The broadcast address of this computer's network for the given address.
  static std::string GetBroadcastAddress(const std::string& address);

  // Broadcasts the command and waits (the event loop keeps running) until
  // another server answers or the time runs out.
  int SendCommandWait(std::string& answer, const std::string& command, int waitMs = kDefaultWaitMs);
  int LastResult() const { return m_nLastResult; }
  // Ends a wait of SendCommandWait at once, and any later one (the program
  // is ending); it then reports the time-out.
  void AbortWait();

  // Where the check is sent; by default the broadcast address on Port().
  void SetBroadcastAddress(const std::string& address) { m_strBroadcast = address; }
  const std::string& BroadcastAddress() const { return m_strBroadcast; }
  void SetTargetPort(int port) { m_nTargetPort = port; }
  // The address this server names in its answers; by default this computer's.
  void SetAdvertisedAddress(const std::string& address) { m_strAdvertised = address; }
  // Decides which senders count as this computer; by default its interfaces.
  void SetOwnAddressTest(std::function<bool(const std::string&)> test) { m_isOwn = std::move(test); }

 private:
  void OnReceive();
  void Receive(QUdpSocket& socket);
  // A datagram this server sent itself: from this computer and the port of
  // its running check.
  bool IsOwnDatagram(const std::string& sender, int senderPort) const;

  std::unique_ptr<QUdpSocket> m_socket;
  std::unique_ptr<QUdpSocket> m_check;  // while a check runs
  QEventLoop* m_wait = nullptr;         // the wait of a running check
  bool m_bAborted = false;
  int m_nPort = 0;
  int m_nTargetPort = 0;
  std::string m_strBroadcast;
  std::string m_strAdvertised;
  std::function<bool(const std::string&)> m_isOwn;
  bool m_bWaiting = false;
  bool m_bFound = false;
  std::string m_strFound;
  int m_nLastResult = 0;
};
