#include "SVRClientSocket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>

#include "Trace.h"

namespace {
// IPv4 peers may arrive as IPv4-mapped IPv6 addresses.
QHostAddress Plain(const QHostAddress& address) {
  bool ok = false;
  const quint32 v4 = address.toIPv4Address(&ok);
  return ok ? QHostAddress(v4) : address;
}
}  // namespace

bool IsOwnAddress(const std::string& address) {
  QHostAddress peer(QString::fromStdString(address));
  if (peer.isNull()) return false;
  peer = Plain(peer);
  if (peer.isLoopback()) return true;
  for (const QHostAddress& own : QNetworkInterface::allAddresses())
    if (Plain(own).isEqual(peer)) return true;
  return false;
}

CSVRClientSocket::CSVRClientSocket(ISVRClientSocketOwner& owner, QTcpSocket* socket, int serverPort)
    : m_owner(owner), m_socket(socket), m_nPort(serverPort) {
  m_socket->setParent(nullptr);
  connect(m_socket.get(), &QTcpSocket::readyRead, this, &CSVRClientSocket::OnReceive);
  connect(m_socket.get(), &QTcpSocket::disconnected, this, &CSVRClientSocket::OnClose);
}

CSVRClientSocket::~CSVRClientSocket() {
  if (m_socket) {
    m_socket->disconnect(this);
    m_socket->abort();
  }
}

bool CSVRClientSocket::IsOpen() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

void CSVRClientSocket::GetHostInfo() {
  m_strHostName = "Unknown";
  m_strIPAddr.clear();
  const QHostAddress peer = Plain(m_socket->peerAddress());
  if (peer.isNull()) {
    WriteTrace("[CSVRClientSocket::GetHostInfo] ▲ GetPeerName FAIL code = %d\n", static_cast<int>(m_socket->error()));
    return;
  }
  m_strIPAddr = peer.toString().toStdString();
  // A reverse lookup of a LAN address is quick; loopback needs none.
  const QHostInfo info = peer.isLoopback() ? QHostInfo() : QHostInfo::fromName(peer.toString());
  if (peer.isLoopback())
    m_strHostName = QHostInfo::localHostName().toStdString();
  else if (info.error() == QHostInfo::NoError && !info.hostName().isEmpty())
    m_strHostName = info.hostName().toStdString();
  else
    WriteTrace("[CSVRClientSocket::GetHostInfo] ▲ getnameinfo FAIL code = %d\n", static_cast<int>(info.error()));
  m_bAdminUser = IsOwnAddress(m_strIPAddr);
  WriteTrace("[CSVRClientSocket::GetHostInfo] ○  PeerName = %s  IPAddr = %s bAdminUser = %d\n", m_strHostName.c_str(),
             m_strIPAddr.c_str(), m_bAdminUser ? 1 : 0);
}

void CSVRClientSocket::OnReceive() {
  if (m_bInReceive || m_bClosing) return;
  m_bInReceive = true;
  const QByteArray bytes = m_socket->readAll();
  m_reader.Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  RequestFrame frame;
  for (;;) {
    const auto result = m_reader.Next(frame);
    if (result == CRequestFrameReader::kNeedMore) break;
    if (result == CRequestFrameReader::kBroken) {
      WriteTrace("[CSVRClientSocket::OnReceive] ▲ 不正な電文のため切断 <%p> %s\n", static_cast<void*>(this),
                 m_reader.Problem().c_str());
      m_reader.Clear();
      m_bClosing = true;
      m_socket->abort();
      m_bInReceive = false;
      m_owner.OnClose(this, 0);
      return;
    }
    m_owner.ResponseProc(*this, frame.text, frame.block ? &*frame.block : nullptr);
    if (m_bClosing) break;
  }
  m_bInReceive = false;
  // Bytes that came in while a request was being answered.
  if (!m_bClosing && m_socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, &CSVRClientSocket::OnReceive, Qt::QueuedConnection);
}

void CSVRClientSocket::OnClose() {
  if (m_bClosing) return;
  m_bClosing = true;
  WriteTrace("[CSVRClientSocket::OnClose] ▲ クライアントクローズ... <%p> code = %d\n", static_cast<void*>(this), 0);
  m_owner.OnClose(this, 0);
}

bool CSVRClientSocket::SendResponse(const std::string& answer, bool addCrLf) {
  WriteTrace("[CSVRClientSocket::SendResponse] ... sock = %p 応答送信 電文長 = %d [%s]\n", static_cast<void*>(this),
             static_cast<int>(answer.size()), answer.substr(0, 28).c_str());
  if (!IsOpen()) return false;
  std::string bytes = answer;
  if (addCrLf) bytes += "\r\n";
  // The socket keeps whatever the network does not take at once and sends it
  // as the connection allows, so the answer goes out whole however long.
  const qint64 queued = m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (queued != static_cast<qint64>(bytes.size())) {
    WriteTrace("[CSVRClientSocket::SendResponse] ▲▲ Send FAIL = %d len = %d\n", static_cast<int>(m_socket->error()),
               static_cast<int>(bytes.size()));
    return false;
  }
  return true;
}

void CSVRClientSocket::DoShutDown() {
  if (!IsOpen()) return;
  WriteTrace("[CSVRClientSocket::DoShutDown] ShutDown Start... port = %d\n", m_nPort);
  m_bClosing = true;
  m_socket->disconnect(this);
  // Answers already queued still go out before the connection closes.
  m_socket->disconnectFromHost();
  if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->waitForDisconnected(2000);
  m_socket->abort();
  WriteTrace("[CSVRClientSocket::DoShutDown] ShutDown End  ... port = %d\n", m_nPort);
}
