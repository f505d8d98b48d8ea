#include "UDPSocket.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include "NetworkNames.h"
#include "SVRClientSocket.h"
#include "Trace.h"

UDPSocket::Verdict UDPSocket::Judge(const std::string& text, const std::string& sender, bool senderIsOwn) {
  if (senderIsOwn || sender.empty()) return kIgnore;
  if (text.size() > 3 && text.compare(0, 3, "OK ") == 0) return kOtherServer;
  return kIgnore;
}

UDPSocket::UDPSocket() : m_isOwn(IsOwnAddress) {}

UDPSocket::~UDPSocket() = default;

bool UDPSocket::Create(int port) {
  m_nPort = port;
  if (m_nTargetPort == 0) m_nTargetPort = port;
  m_socket = std::make_unique<QUdpSocket>();
  const bool ok = m_socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port),
                                 QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
  WriteTrace("[UDPSocket::Create] UDPソケット生成 port = %d ret = %d\n", port, ok ? 1 : 0);
  if (!ok) {
    m_socket.reset();
    return false;
  }
  if (m_nPort == 0) m_nPort = m_socket->localPort();
  connect(m_socket.get(), &QUdpSocket::readyRead, this, &UDPSocket::OnReceive);
  return true;
}

bool UDPSocket::IsCreated() const { return m_socket != nullptr; }

std::string UDPSocket::GetBroadcastAddress(const std::string& address) { return ::GetBroadcastAddress(address); }

void UDPSocket::OnReceive() {
  while (m_socket && m_socket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = m_socket->receiveDatagram(1023);
    QByteArray data = datagram.data();
    const int zero = data.indexOf('\0');
    if (zero >= 0) data.truncate(zero);
    const std::string text = data.toStdString();
    QHostAddress from = datagram.senderAddress();
    bool v4 = false;
    const quint32 plain = from.toIPv4Address(&v4);
    if (v4) from = QHostAddress(plain);
    const std::string sender = from.toString().toStdString();
    WriteTrace("[UDPSocket::OnReceive] UDP受信 = <%s>  IPAddr = %s\n", text.c_str(), sender.c_str());
    const bool own = m_isOwn(sender);
    if (text == kCommand && !own) {
      const std::string address = m_strAdvertised.empty() ? GetHostIPAddress("") : m_strAdvertised;
      const std::string reply = "OK " + address;
      // The checking server sends from the port it listens on, so its own
      // port is where it hears the answer.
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
  if (!m_socket || target.isNull() ||
      m_socket->writeDatagram(command.data(), static_cast<qint64>(command.size()), target,
                              static_cast<quint16>(m_nTargetPort)) < 0) {
    WriteTrace("[UDPSocket::SendCommandWait] ▲▲  GetLastError = %d\n",
               m_socket ? static_cast<int>(m_socket->error()) : -1);
    m_nLastResult = kSendFailed;
    return kSendFailed;
  }
  m_bWaiting = true;
  m_bFound = false;
  m_strFound.clear();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (m_bFound) loop.quit();
  });
  poll.start(20);
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  loop.exec();
  m_bWaiting = false;
  if (!m_bFound) {
    WriteTrace("[UDPSocket::SendCommandWait] ▲ Timeout cmd = <%s>\n", command.c_str());
    m_nLastResult = kTimeout;
    return kTimeout;
  }
  answer = m_strFound;
  m_nLastResult = kAnswered;
  return kAnswered;
}
