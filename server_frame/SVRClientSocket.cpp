#include "SVRClientSocket.h"

#include <QHostInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetworkNames.h"
#include "Trace.h"

namespace {
// Queued answer bytes already sent are dropped from the front of the queue
// once they are this many and half of it.
constexpr std::size_t kQueueCompactBytes = 64 * 1024;
// A queue buffer larger than this (made for a long answer) is given back
// once it is empty.
constexpr std::size_t kQueueKeptCapacity = 1024 * 1024;

// Drops a large answer's bytes and gives the memory freed back to the
// system: without it the allocator keeps the pages of the answer and of the
// many small blocks that made it, and the server stays at the size of its
// largest answer while idle.
void ReleaseLargeAnswer(std::string& bytes) {
  const bool large = bytes.capacity() > kQueueKeptCapacity;
  std::string().swap(bytes);
  if (large) ::malloc_trim(0);
}
}  // namespace

CSVRClientSocket::CSVRClientSocket(ISVRClientSocketOwner& owner, int descriptor, int serverPort)
    : m_owner(owner), m_fd(descriptor), m_nPort(serverPort) {
  // Every receive and send returns at once; answers go out without waiting
  // to be merged with later bytes.
  const int flags = ::fcntl(m_fd, F_GETFL);
  if (flags >= 0) ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
  const int one = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
  connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &CSVRClientSocket::OnReadable);
  m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
  m_writeNotifier->setEnabled(false);
  connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &CSVRClientSocket::OnWritable);
}

CSVRClientSocket::~CSVRClientSocket() { CloseDescriptor(); }

void CSVRClientSocket::CloseDescriptor() {
  // The notifiers go before the descriptor they watch.
  m_readNotifier.reset();
  m_writeNotifier.reset();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool CSVRClientSocket::IsOpen() const { return m_fd >= 0 && !m_bClosing; }

QHostAddress CSVRClientSocket::PeerAddress(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return QHostAddress();
  return PlainHostAddress(QHostAddress(reinterpret_cast<const sockaddr*>(&address)));
}

void CSVRClientSocket::GetHostInfo() {
  m_strHostName = "Unknown";
  m_strIPAddr.clear();
  const QHostAddress peer = PeerAddress(m_fd);
  if (peer.isNull()) {
    WriteTrace("[CSVRClientSocket::GetHostInfo] ▲ GetPeerName FAIL code = %d\n", errno);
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

void CSVRClientSocket::OnReadable() {
  // A turn already waiting takes these bytes.
  if (m_bTurnQueued) {
    UpdateReadNotifier();
    return;
  }
  Turn();
}

void CSVRClientSocket::ScheduleTurn() {
  if (m_bTurnQueued || (m_bClosing && !m_bDraining)) return;
  m_bTurnQueued = true;
  UpdateReadNotifier();
  QMetaObject::invokeMethod(this, &CSVRClientSocket::Turn, Qt::QueuedConnection);
}

void CSVRClientSocket::UpdateReadNotifier() {
  if (!m_readNotifier) return;
  const bool read = !m_bReadEnded && !m_bTurnQueued && !m_bWaitingForReader && !m_bAnswerHeld &&
                    (!m_bClosing || m_bDraining) &&
                    m_owner.RequestBytesAllowed(*this) > 0;
  m_readNotifier->setEnabled(read);
}

void CSVRClientSocket::TakeReceivedBytes() {
  if (m_bReadEnded || m_fd < 0) return;
  // Twice at most: the first bytes may tell the frame's size, for which
  // room is then reserved.
  for (int pass = 0; pass < 2; ++pass) {
    m_owner.UpdateRequestBytes(*this);
    const std::size_t allowed = m_owner.RequestBytesAllowed(*this);
    if (allowed == 0) break;
    ssize_t got;
    do {
      got = ::recv(m_fd, m_reader.Space(allowed), allowed, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
      m_reader.Commit(static_cast<std::size_t>(got));
      m_owner.UpdateRequestBytes(*this);
    }
    if (got == 0) {
      // The client sends nothing more: the requests it sent are still
      // answered and their answers sent before the connection closes.
      m_bReadEnded = true;
      if (!HasWorkLeft()) OnClose();
      return;
    }
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      // Reset: what came before is still carried out, with nobody to answer.
      m_bReadEnded = true;
      WriteTrace("[CSVRClientSocket::OnReceive] ▲ Receive FAIL = %d <%p>\n", errno, static_cast<void*>(this));
      OnClose();
      return;
    }
    // Fewer bytes than there was room for: the connection holds no more.
    if (got < 0 || static_cast<std::size_t>(got) < allowed) return;
  }
  // The rest stays with the connection until there is room.
  if (m_owner.RequestBytesAllowed(*this) == 0) m_owner.WaitForRequestRoom(*this);
}

void CSVRClientSocket::Turn() {
  m_bTurnQueued = false;
  // A client's requests are answered in order: none is read while an
  // answer is held.
  if ((m_bClosing && !m_bDraining) || m_bInTurn || m_bAnswerHeld) {
    UpdateReadNotifier();
    return;
  }
  if (!m_bDraining && BytesWaitingToBeSent() > kMaxWaitingAnswerBytes) {
    if (!m_bWaitingForReader)
      WriteTrace("[CSVRClientSocket::Turn] ■ 未受信の応答 %lld バイト: 要求の読み取りを保留 <%p>\n",
                 BytesWaitingToBeSent(), static_cast<void*>(this));
    m_bWaitingForReader = true;
    UpdateReadNotifier();
    return;
  }
  m_bWaitingForReader = false;
  m_bInTurn = true;
  const auto result = ServeOneFrame();
  m_bInTurn = false;
  if (m_bAnswerHeld) {
    UpdateReadNotifier();
    return;
  }
  FinishTurn(result);
}

void CSVRClientSocket::AnswerHeldRequest(std::string answer) {
  if (!m_bAnswerHeld) return;
  m_bAnswerHeld = false;
  m_bInTurn = true;
  SendResponse(std::move(answer), false);
  m_bInTurn = false;
  FinishTurn(CRequestFrameReader::kFrame);
}

void CSVRClientSocket::FinishTurn(CRequestFrameReader::Result result) {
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
  // A frame begun and not finished starts its clock; the clock of the next
  // one starts when its own turn finds it unfinished.
  if (result == CRequestFrameReader::kNeedMore && m_reader.Buffered() > 0) {
    if (!m_unfinishedSince) m_unfinishedSince = std::chrono::steady_clock::now();
  } else {
    m_unfinishedSince.reset();
  }
  // Another frame may be complete already: the next turn comes after the
  // other clients'. Bytes still with the connection wake the read notifier.
  if (result == CRequestFrameReader::kFrame && m_reader.Buffered() > 0) {
    ScheduleTurn();
  } else if (m_bReadEnded && BytesWaitingToBeSent() == 0) {
    // Every request the client sent is answered (a frame it never finished
    // is dropped) and every answer is out.
    OnClose();
    return;
  }
  UpdateReadNotifier();
}

bool CSVRClientSocket::HasWorkLeft() const {
  return m_bAnswerHeld || m_reader.Buffered() > 0 || BytesWaitingToBeSent() > 0;
}

CRequestFrameReader::Result CSVRClientSocket::ServeOneFrame() {
  TakeReceivedBytes();
  RequestFrame frame;
  const auto result = m_reader.Next(frame);
  if (result == CRequestFrameReader::kFrame) {
    m_owner.UpdateRequestBytes(*this);
    if (m_owner.ResponseProc(*this, frame.text, frame.block ? &*frame.block : nullptr) ==
        ISVRClientSocketOwner::kAnswerLater)
      m_bAnswerHeld = true;
  }
  return result;
}

void CSVRClientSocket::CloseBroken() {
  WriteTrace("[CSVRClientSocket::OnReceive] ▲ 不正な電文のため切断 <%p> %s\n", static_cast<void*>(this),
             m_reader.Problem().c_str());
  Abandon();
}

void CSVRClientSocket::CloseStalled() {
  if (m_bClosing || m_bInTurn || m_bAnswerHeld) return;
  WriteTrace("[CSVRClientSocket::CloseStalled] ▲ 未完の電文が続いたため切断 <%p> [%s] %zu バイト\n",
             static_cast<void*>(this), m_strIPAddr.c_str(), m_reader.Buffered());
  Abandon();
}

void CSVRClientSocket::Abandon() {
  m_reader.Clear();
  m_bClosing = true;
  m_bDraining = false;
  m_unfinishedSince.reset();
  CloseDescriptor();
  m_owner.OnClose(this, 0);
}

void CSVRClientSocket::OnClose() {
  if (m_bClosing) return;
  m_bClosing = true;
  WriteTrace("[CSVRClientSocket::OnClose] ▲ クライアントクローズ... <%p> code = %d\n", static_cast<void*>(this), 0);
  // Answers still queued have no one to go to.
  ReleaseLargeAnswer(m_queue);
  m_queueSent = 0;
  if (m_writeNotifier) m_writeNotifier->setEnabled(false);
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
  if (m_reader.Buffered() > 0 || !m_bReadEnded || m_bAnswerHeld) {
    m_bDraining = true;
    ScheduleTurn();
    return;
  }
  UpdateReadNotifier();
  m_owner.OnClose(this, 0);
}

void CSVRClientSocket::ContinueDraining(CRequestFrameReader::Result result) {
  // Until the connection reports its end, more bytes may come.
  const bool moreToCome = !m_bReadEnded;
  if (result == CRequestFrameReader::kFrame && (moreToCome || m_reader.Buffered() > 0)) {
    ScheduleTurn();
    return;
  }
  // An incomplete frame waits for its bytes or for room (the manager calls
  // again); a frame the client never finished is dropped.
  if (result == CRequestFrameReader::kNeedMore && moreToCome) {
    UpdateReadNotifier();
    return;
  }
  m_bDraining = false;
  UpdateReadNotifier();
  m_owner.OnClose(this, 0);
}

long long CSVRClientSocket::SendNow(const char* bytes, std::size_t count) {
  // One send: when it takes fewer bytes the connection is full, and another
  // would only say so.
  for (;;) {
    const ssize_t sent = ::send(m_fd, bytes, std::min(count, kSendSliceBytes), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

bool CSVRClientSocket::SendQueued() {
  const long long sent = SendNow(m_queue.data() + m_queueSent, m_queue.size() - m_queueSent);
  if (sent < 0) return false;
  m_queueSent += static_cast<std::size_t>(sent);
  if (m_queueSent == m_queue.size()) {
    if (m_queue.capacity() > kQueueKeptCapacity)
      ReleaseLargeAnswer(m_queue);
    else
      m_queue.clear();
    m_queueSent = 0;
  } else if (m_queueSent >= kQueueCompactBytes && m_queueSent >= m_queue.size() / 2) {
    m_queue.erase(0, m_queueSent);
    m_queueSent = 0;
  }
  return true;
}

void CSVRClientSocket::SendFailed(int error, long long length) {
  WriteTrace("[CSVRClientSocket::SendResponse] ▲▲ Send FAIL = %d len = %lld\n", error, length);
  OnClose();
}

void CSVRClientSocket::OnWritable() {
  if (!SendQueued()) {
    SendFailed(errno, BytesWaitingToBeSent());
    return;
  }
  if (BytesWaitingToBeSent() == 0) m_writeNotifier->setEnabled(false);
  if (m_bWaitingForReader && BytesWaitingToBeSent() <= kMaxWaitingAnswerBytes) ScheduleTurn();
  // A client that sends no more has had its last answer.
  if (m_bReadEnded && !m_bClosing && !m_bTurnQueued && !m_bInTurn && !HasWorkLeft()) OnClose();
}

CSVRClientSocket::SendResult CSVRClientSocket::SendResponse(std::string answer, bool addCrLf) {
  WriteTrace("[CSVRClientSocket::SendResponse] ... sock = %p 応答送信 電文長 = %d [%.28s]\n", static_cast<void*>(this),
             static_cast<int>(answer.size()), answer.c_str());
  if (!IsOpen()) return kFailed;
  if (addCrLf) answer += "\r\n";
  std::size_t sent = 0;
  // Behind bytes that still wait, an answer can only wait too.
  if (BytesWaitingToBeSent() == 0) {
    const long long now = SendNow(answer.data(), answer.size());
    if (now < 0) {
      SendFailed(errno, static_cast<long long>(answer.size()));
      return kFailed;
    }
    sent = static_cast<std::size_t>(now);
    if (sent == answer.size()) {
      ReleaseLargeAnswer(answer);
      return kWritten;
    }
  }
  // The answer becomes the queue as it is when nothing else waits: a large
  // one is not copied again.
  if (m_queue.empty()) {
    m_queue = std::move(answer);
    m_queueSent = sent;
  } else {
    m_queue.append(answer, sent, std::string::npos);
  }
  m_writeNotifier->setEnabled(true);
  return kQueued;
}

void CSVRClientSocket::DoShutDown() {
  m_bDraining = false;
  if (!IsOpen()) return;
  WriteTrace("[CSVRClientSocket::DoShutDown] ShutDown Start... port = %d\n", m_nPort);
  m_bClosing = true;
  m_readNotifier.reset();
  m_writeNotifier.reset();
  // Answers already queued still go out before the connection closes.
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kShutDownWaitMs);
  while (BytesWaitingToBeSent() > 0 && SendQueued() && BytesWaitingToBeSent() > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{m_fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  CloseDescriptor();
  WriteTrace("[CSVRClientSocket::DoShutDown] ShutDown End  ... port = %d\n", m_nPort);
}
