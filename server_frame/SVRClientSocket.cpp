#include "SVRClientSocket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <algorithm>
#include <cstdint>

#include "NetworkNames.h"
#include "Trace.h"

CSVRClientSocket::CSVRClientSocket(ISVRClientSocketOwner& owner, QTcpSocket* socket, int serverPort)
    : m_owner(owner), m_socket(socket), m_nPort(serverPort) {
  m_socket->setParent(nullptr);
  m_socket->setReadBufferSize(kReadAheadBytes);
  connect(m_socket.get(), &QTcpSocket::readyRead, this, &CSVRClientSocket::OnReceive);
  connect(m_socket.get(), &QTcpSocket::disconnected, this, &CSVRClientSocket::OnClose);
  connect(m_socket.get(), &QTcpSocket::bytesWritten, this, &CSVRClientSocket::OnBytesWritten);
  connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (m_socket->bytesToWrite() > 0)
      WriteTrace("[CSVRClientSocket::SendResponse] ▲▲ Send FAIL = %d len = %lld\n", static_cast<int>(error),
                 static_cast<long long>(m_socket->bytesToWrite()));
  });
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
  const QHostAddress peer = PlainHostAddress(m_socket->peerAddress());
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
  // A turn already waiting takes these bytes too.
  if (!m_bTurnQueued) Turn();
}

void CSVRClientSocket::ScheduleTurn() {
  if (m_bTurnQueued || (m_bClosing && !m_bDraining)) return;
  m_bTurnQueued = true;
  QMetaObject::invokeMethod(this, &CSVRClientSocket::Turn, Qt::QueuedConnection);
}

void CSVRClientSocket::TakeReceivedBytes() {
  // Twice at most: the first bytes may tell the frame's size, for which
  // room is then reserved.
  for (int pass = 0; pass < 2; ++pass) {
    const qint64 available = m_socket->bytesAvailable();
    if (available <= 0) return;
    m_owner.UpdateRequestBytes(*this);
    const auto allowed = static_cast<qint64>(std::min<std::size_t>(m_owner.RequestBytesAllowed(*this), INT32_MAX));
    if (allowed > 0) {
      const QByteArray bytes = m_socket->read(std::min(available, allowed));
      m_reader.Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      m_owner.UpdateRequestBytes(*this);
    }
    if (allowed >= available) return;
  }
  // The rest stays with the connection until there is room.
  if (m_owner.RequestBytesAllowed(*this) == 0) m_owner.WaitForRequestRoom(*this);
}

void CSVRClientSocket::Turn() {
  m_bTurnQueued = false;
  if ((m_bClosing && !m_bDraining) || m_bInTurn) return;
  if (!m_bDraining && BytesWaitingToBeSent() > kMaxWaitingAnswerBytes) {
    if (!m_bWaitingForReader)
      WriteTrace("[CSVRClientSocket::Turn] ■ 未受信の応答 %lld バイト: 要求の読み取りを保留 <%p>\n",
                 BytesWaitingToBeSent(), static_cast<void*>(this));
    m_bWaitingForReader = true;
    return;
  }
  m_bWaitingForReader = false;
  m_bInTurn = true;
  const auto result = ServeOneFrame();
  m_bInTurn = false;
  if (m_bCloseAfterTurn) {
    m_bCloseAfterTurn = false;
    FinishClose();
    return;
  }
  if (result == CRequestFrameReader::kBroken) {
    CloseBroken();
    return;
  }
  if (m_bDraining) {
    ContinueDraining(result);
    return;
  }
  if (m_bClosing) return;
  // Another frame may be complete already, or more bytes came in while this
  // one was answered: the next turn comes after the other clients'.
  if (result == CRequestFrameReader::kFrame && (m_reader.Buffered() > 0 || m_socket->bytesAvailable() > 0))
    ScheduleTurn();
}

CRequestFrameReader::Result CSVRClientSocket::ServeOneFrame() {
  TakeReceivedBytes();
  RequestFrame frame;
  const auto result = m_reader.Next(frame);
  if (result == CRequestFrameReader::kFrame) {
    m_owner.UpdateRequestBytes(*this);
    m_owner.ResponseProc(*this, frame.text, frame.block ? &*frame.block : nullptr);
  }
  return result;
}

void CSVRClientSocket::CloseBroken() {
  WriteTrace("[CSVRClientSocket::OnReceive] ▲ 不正な電文のため切断 <%p> %s\n", static_cast<void*>(this),
             m_reader.Problem().c_str());
  m_reader.Clear();
  m_bClosing = true;
  m_bDraining = false;
  m_socket->abort();
  m_owner.OnClose(this, 0);
}

void CSVRClientSocket::OnBytesWritten() {
  if (m_bWaitingForReader && BytesWaitingToBeSent() <= kMaxWaitingAnswerBytes) ScheduleTurn();
}

long long CSVRClientSocket::BytesWaitingToBeSent() const {
  return m_socket ? static_cast<long long>(m_socket->bytesToWrite()) : 0;
}

void CSVRClientSocket::OnClose() {
  if (m_bClosing) return;
  m_bClosing = true;
  WriteTrace("[CSVRClientSocket::OnClose] ▲ クライアントクローズ... <%p> code = %d\n", static_cast<void*>(this), 0);
  // Seen while an answer was written: the turn finishes the close.
  if (m_bInTurn) {
    m_bCloseAfterTurn = true;
    return;
  }
  FinishClose();
}

void CSVRClientSocket::FinishClose() {
  // Requests sent before the close are carried out, one per turn as before;
  // their answers have nowhere to go.
  if (m_reader.Buffered() > 0 || m_socket->bytesAvailable() > 0) {
    m_bDraining = true;
    ScheduleTurn();
    return;
  }
  m_owner.OnClose(this, 0);
}

void CSVRClientSocket::ContinueDraining(CRequestFrameReader::Result result) {
  const bool bytesLeft = m_socket->bytesAvailable() > 0;
  if (result == CRequestFrameReader::kFrame && (bytesLeft || m_reader.Buffered() > 0)) {
    ScheduleTurn();
    return;
  }
  // Bytes left behind an incomplete frame wait for room (the manager calls
  // again); a frame the client never finished is dropped.
  if (result == CRequestFrameReader::kNeedMore && bytesLeft) return;
  m_bDraining = false;
  m_owner.OnClose(this, 0);
}

CSVRClientSocket::SendResult CSVRClientSocket::SendResponse(const std::string& answer, bool addCrLf) {
  WriteTrace("[CSVRClientSocket::SendResponse] ... sock = %p 応答送信 電文長 = %d [%.28s]\n", static_cast<void*>(this),
             static_cast<int>(answer.size()), answer.c_str());
  if (!IsOpen()) return kFailed;
  // The answer is written as it is; only a line end makes a copy.
  std::string withLineEnd;
  if (addCrLf) withLineEnd = answer + "\r\n";
  const std::string& bytes = addCrLf ? withLineEnd : answer;
  const qint64 queued = m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (queued != static_cast<qint64>(bytes.size())) {
    WriteTrace("[CSVRClientSocket::SendResponse] ▲▲ Send FAIL = %d len = %d\n", static_cast<int>(m_socket->error()),
               static_cast<int>(bytes.size()));
    return kFailed;
  }
  // Hand the connection what it takes now; the socket keeps the rest and
  // sends it as the connection allows, so a long answer goes out whole.
  m_socket->flush();
  if (!IsOpen()) return kFailed;
  return m_socket->bytesToWrite() > 0 ? kQueued : kWritten;
}

void CSVRClientSocket::DoShutDown() {
  m_bDraining = false;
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
