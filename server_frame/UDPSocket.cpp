/*
 * Answers other servers' checks on a bound UDP port and runs this server's own check. Datagrams of
 * both sockets pass through Receive, which replies to a command or, while SendCommandWait is
 * waiting, records the first answer Judge accepts. The wait is a nested event loop, so the
 * receiving code runs inside the blocked call and reports through shared flags. Create must have
 * succeeded before a check, because SendCommandWait fails without the main socket.
 */
#include "UDPSocket.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <arpa/inet.h>

#include "NetworkNames.h"
#include "SVRClientSocket.h"
#include "Trace.h"

UDPSocket::Verdict UDPSocket::Judge(const std::string& text, const std::string& sender, bool senderIsOwn) {
  if (senderIsOwn || sender.empty()) return kIgnore;
  if (text.size() <= 3 || text.compare(0, 3, "OK ") != 0) return kIgnore;
  // The answer names the answering server's IPv4 address, and nothing else.
  in_addr address{};
  // inet_pton takes only a complete dotted address, so a host name, or anything after the address,
  // makes the datagram ignored.
  return ::inet_pton(AF_INET, text.c_str() + 3, &address) == 1 ? kOtherServer : kIgnore;
}

UDPSocket::UDPSocket() : m_isOwn(IsOwnAddress) {}

UDPSocket::~UDPSocket() = default;

bool UDPSocket::Create(int port) {
  m_nPort = port;
  if (m_nTargetPort == 0) m_nTargetPort = port;
  m_socket = std::make_unique<QUdpSocket>();
  // The shared bind lets several servers on one computer listen on the same port.
  const bool ok = m_socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port),
                                 QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
  WriteTrace("[UDPSocket::Create] UDPソケット生成 port = %d ret = %d\n", port, ok ? 1 : 0);
  if (!ok) {
    m_socket.reset();
    return false;
  }
  // Port 0 lets the system choose; the number it chose is read back so that Port() reports the
  // real one.
  if (m_nPort == 0) m_nPort = m_socket->localPort();
  connect(m_socket.get(), &QUdpSocket::readyRead, this, &UDPSocket::OnReceive);
  return true;
}

bool UDPSocket::IsCreated() const { return m_socket != nullptr; }

std::string UDPSocket::GetBroadcastAddress(const std::string& address) { return ::GetBroadcastAddress(address); }

bool UDPSocket::IsOwnDatagram(const std::string& sender, int senderPort) const {
  // Address and port must both match: another server on this computer has the same address, and
  // another computer may happen to use the same port number.
  return m_check && senderPort == m_check->localPort() && m_isOwn(sender);
}

void UDPSocket::OnReceive() { Receive(*m_socket); }

void UDPSocket::Receive(QUdpSocket& socket) {
  while (socket.hasPendingDatagrams()) {
    // Reads at most 1023 bytes of a datagram; a longer one is cut there.
    const QNetworkDatagram datagram = socket.receiveDatagram(1023);
    QByteArray data = datagram.data();
    const int zero = data.indexOf('\0');
    // A sender may include the terminating zero of its string; without the cut the text would not
    // compare equal to the command.
    if (zero >= 0) data.truncate(zero);
    const std::string text = data.toStdString();
    QHostAddress from = datagram.senderAddress();
    bool v4 = false;
    const quint32 plain = from.toIPv4Address(&v4);
    // An IPv4 sender reported in IPv6-mapped form is turned into plain IPv4, so that its text
    // compares with the interface addresses.
    if (v4) from = QHostAddress(plain);
    const std::string sender = from.toString().toStdString();
    WriteTrace("[UDPSocket::OnReceive] UDP受信 = <%s>  IPAddr = %s\n", text.c_str(), sender.c_str());
    // Only this server's own check is left unanswered: another server on
    // this computer is told as one on another computer is.
    const bool own = IsOwnDatagram(sender, datagram.senderPort());
    // Commands are answered on the main socket only; one that reaches the check's own port falls
    // through to Judge, which ignores it.
    if (text == kCommand && !own && &socket == m_socket.get()) {
      const std::string address = m_strAdvertised.empty() ? GetHostIPAddress("") : m_strAdvertised;
      const std::string reply = "OK " + address;
      // The answer goes back to the port the check came from.
      m_socket->writeDatagram(reply.data(), static_cast<qint64>(reply.size()), from, datagram.senderPort());
      WriteTrace("[UDPSocket::OnReceive] ■ UDP応答送信 = <%s>\n", reply.c_str());
      continue;
    }
    if (m_bWaiting && !m_bFound && Judge(text, sender, own) == kOtherServer) {
      m_bFound = true;
      m_strFound = text;
    }
  }
}

int UDPSocket::SendCommandWait(std::string& answer, const std::string& command, int waitMs) {
  WriteTrace("[UDPSocket::SendCommandWait] ■ UDPコマンド送信 = <%s>\n", command.c_str());
  answer.clear();
  const QHostAddress target(QString::fromStdString(m_strBroadcast));
  // The check goes out from a socket of its own: its port tells this
  // server's check from another server's on the same computer, and the
  // answers of the servers that answer the sender's port arrive there.
  m_check = std::make_unique<QUdpSocket>();
  if (m_check->bind(QHostAddress::AnyIPv4, 0))
    connect(m_check.get(), &QUdpSocket::readyRead, this, [this] { Receive(*m_check); });
  // An unset broadcast address gives a null target and fails here, before anything is sent.
  if (!m_socket || target.isNull() || m_check->state() != QAbstractSocket::BoundState ||
      m_check->writeDatagram(command.data(), static_cast<qint64>(command.size()), target,
                             static_cast<quint16>(m_nTargetPort)) < 0) {
    WriteTrace("[UDPSocket::SendCommandWait] ▲▲  GetLastError = %d\n",
               m_socket ? static_cast<int>(m_check->error()) : -1);
    m_check.reset();
    m_nLastResult = kSendFailed;
    return kSendFailed;
  }
  m_bWaiting = true;
  m_bFound = false;
  m_strFound.clear();
  QEventLoop loop;
  m_wait = &loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (m_bFound) loop.quit();
  });
  // Receive only sets the flag, and this timer looks at it every 20 ms, so an answer ends the wait
  // up to about 20 ms after it is read.
  poll.start(20);
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  // After AbortWait the loop is not entered, because a quit given before exec would have no effect
  // on it.
  if (!m_bAborted) loop.exec();
  m_wait = nullptr;
  m_bWaiting = false;
  m_check.reset();
  if (!m_bFound) {
    WriteTrace(m_bAborted ? "[UDPSocket::SendCommandWait] ▲ 中止 cmd = <%s>\n"
                          : "[UDPSocket::SendCommandWait] ▲ Timeout cmd = <%s>\n",
               command.c_str());
    m_nLastResult = kTimeout;
    return kTimeout;
  }
  answer = m_strFound;
  m_nLastResult = kAnswered;
  return kAnswered;
}

void UDPSocket::AbortWait() {
  // Also a check that has not begun yet does not wait.
  m_bAborted = true;
  if (m_wait) m_wait->quit();
}
