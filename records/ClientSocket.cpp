#include "ClientSocket.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "AppContext.h"
#include "ByteImage.h"
#include "SocketOwner.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {
// Room is made at once for an answer up to this size when its header tells
// it; a larger one (no answer of a practice is) grows as it comes.
constexpr std::size_t kReservedAnswerBytes = std::size_t{1} << 30;
}  // namespace

namespace {

// At most n leading bytes, for traces.
std::string Head(const std::string& bytes, std::size_t from, std::size_t n) {
  if (from >= bytes.size()) return std::string();
  return bytes.substr(from, n);
}

int Elapsed(const QElapsedTimer& clock) { return static_cast<int>(clock.elapsed()); }

}  // namespace

CClientSocket::CClientSocket() : m_context(std::make_unique<QObject>()), m_socket(std::make_unique<QTcpSocket>()) {
  QObject::connect(m_socket.get(), &QTcpSocket::connected, m_context.get(), [this] { OnConnected(); });
  QObject::connect(m_socket.get(), &QTcpSocket::disconnected, m_context.get(), [this] { OnDisconnected(); });
  QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_context.get(), [this] { OnReceive(); });
  QObject::connect(m_socket.get(), &QTcpSocket::bytesWritten, m_context.get(), [this] { Wake(); });
  QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, m_context.get(),
                   [this](QAbstractSocket::SocketError error) { OnError(static_cast<int>(error)); });
}

CClientSocket::~CClientSocket() {
  m_context.reset();
  if (m_socket->state() != QAbstractSocket::UnconnectedState) {
    m_conStatus = kDisconnecting;
    DoShutDown();
  }
  m_socket->abort();
}

void CClientSocket::SetServer(const std::string& host, int port) {
  m_sHost = host;
  m_nPort = port;
}

std::string CClientSocket::MakeEcho(const std::string& text) {
  std::string echo = text.substr(0, kEchoSize);
  echo.resize(kEchoSize, ' ');
  return echo;
}

// --- connecting -------------------------------------------------------------

int CClientSocket::Connect() {
  if (m_sHost.empty()) return 0;
  if (m_bBusy) {
    // A handler running inside a wait must not tear down the connection that
    // the wait is using.
    WriteTrace("[CClientSocket::Connect] ▲ 応答待ち中の接続要求は受け付けません\n");
    m_nLastError = kErrConnectFailed;
    return m_nLastError;
  }
  m_conStatus = kConnecting;
  m_bAbort = false;
  CloseHandle();
  ResetReceive();
  m_staleEchoes.clear();
  m_bConnectFailed = false;
  m_nSocketError = 0;

  WriteTrace("[CClientSocket::Connect] サーバー接続要求... [%s, %d]\n", m_sHost.c_str(), m_nPort);
  if (m_nPort <= 0 || m_nPort > 65535) {
    WriteTrace("[CClientSocket::Connect] Connect Request FAIL err = %d\n", m_nPort);
    m_conStatus = kNotConnected;
    m_nLastError = kErrConnectFailed;
    return m_nLastError;
  }
  m_socket->connectToHost(QString::fromStdString(m_sHost), static_cast<quint16>(m_nPort));
  const int result = WaitConnection(m_nConnectTimeout);
  if (result == 0) WriteTrace("[CClientSocket::Connect] サーバー接続完了... [%s, %d]\n", m_sHost.c_str(), m_nPort);
  m_nLastError = result;
  return result;
}

int CClientSocket::WaitConnection(int ms) {
  m_nLastError = 0;
  m_bReceived = false;
  m_conStatus = kConnecting;
  QElapsedTimer clock;
  clock.start();

  const bool wasBusy = m_bBusy;
  m_bBusy = true;
  PumpUntil(ms, &CClientSocket::ConnectDone);
  m_bBusy = wasBusy;

  int result = 0;
  if (m_bAbort) {
    WriteTrace("[CClientSocket::WaitConnection] 接続中止フラグ検出...\n");
    m_bAbort = false;
    result = kErrConnectCancelled;
  } else if (m_conStatus == kConnected) {
    result = 0;
  } else if (m_bConnectFailed) {
    // A refused connect or an unknown host: no use waiting out the time-out.
    result = kErrConnectFailed;
  } else {
    WriteTrace("[CClientSocket::WaitConnection] タイムアウト nLap - nStart = %d  nTime = %d  m_conStatus = %d\n",
               Elapsed(clock), ms, m_conStatus);
    result = kErrConnectTimeout;
  }
  if (result != 0) {
    m_socket->abort();
    m_conStatus = kNotConnected;
  }
  m_nLastError = result;
  return result;
}

bool CClientSocket::ConnectDone() const { return m_bAbort || m_bConnectFailed || m_conStatus == kConnected; }

void CClientSocket::AbortConnect() {
  m_bAbort = true;
  Wake();
}

void CClientSocket::OnConnected() {
  if (m_conStatus != kConnecting || m_bAbort) return;
  m_conStatus = kConnected;
  m_sRecvBuf.clear();
  Wake();
  if (m_pOwner) m_pOwner->OnSocketConnected();
}

void CClientSocket::OnError(int error) {
  m_nSocketError = error;
  if (m_conStatus == kConnecting) {
    WriteTrace("[CClientSocket::Connect] Connect Request FAIL err = %d\n", error);
    m_bConnectFailed = true;
    Wake();
  }
  // On an established connection the error ends in the disconnected signal.
}

void CClientSocket::OnDisconnected() {
  // Whatever arrived before the close still counts.
  if (m_socket->bytesAvailable() > 0) OnReceive();
  if (m_conStatus != kConnected) return;  // our own close, or a connect that never came up
  const int error = m_nSocketError == QAbstractSocket::RemoteHostClosedError ? 0 : m_nSocketError;
  WriteTrace("[CClientSocket::OnClose] ▲ サーバソケット停止... %d\n", error);
  ResetReceive();
  m_staleEchoes.clear();
  m_conStatus = kNotConnected;
  Wake();
  if (m_pOwner) m_pOwner->OnSocketClosed(error);
}

// --- closing ----------------------------------------------------------------

int CClientSocket::DoShutDown() {
  WriteTrace("[CClientSocket::DoShutDown] ShutDown Start... port = %d\n", m_nPort);
  if (m_socket->state() == QAbstractSocket::ConnectedState) {
    m_socket->flush();
    m_socket->readAll();
    m_socket->disconnectFromHost();
  }
  WriteTrace("[CClientSocket::DoShutDown] ShutDown end  ... port = %d\n", m_nPort);
  return 0;
}

void CClientSocket::CloseHandle() {
  if (m_socket->state() != QAbstractSocket::UnconnectedState) DoShutDown();
  m_socket->abort();
}

int CClientSocket::Disonnect() {
  m_conStatus = kDisconnecting;
  if (m_socket->state() != QAbstractSocket::UnconnectedState) {
    WriteTrace("[CClientSocket::Disonnect] ソケット切断・クローズ... \n");
    m_bAbort = true;
    DoShutDown();
    m_socket->abort();
  }
  ResetReceive();
  m_staleEchoes.clear();
  m_conStatus = kNotConnected;
  Wake();
  return 0;
}

// --- sending ----------------------------------------------------------------

int CClientSocket::WriteFrame(const char* who, const std::string& text, const std::string* data) {
  const std::size_t dataSize = data ? data->size() : 0;
  if (m_conStatus != kConnected || m_socket->state() != QAbstractSocket::ConnectedState) {
    WriteTrace("[%s] GetLastError = %d\n", who, m_nSocketError);
    return kErrSend;
  }
  if (text.size() > INT_MAX - 8 || dataSize > INT_MAX - 8 - text.size()) {
    WriteTrace("[%s] GetLastError = %d\n", who, -1);
    return kErrSend;
  }
  std::string frame = IntToBytes(static_cast<int>(8 + text.size() + dataSize));
  frame += IntToBytes(static_cast<int>(text.size()));
  frame += text;
  if (data) frame += *data;
  const qint64 written = m_socket->write(frame.data(), static_cast<qint64>(frame.size()));
  if (written != static_cast<qint64>(frame.size())) {
    WriteTrace("[%s] GetLastError = %d\n", who, static_cast<int>(m_socket->error()));
    return kErrSend;
  }
  m_socket->flush();
  return 0;
}

int CClientSocket::SendCommandWait(const std::string& text, std::string& answer) {
  return SendAndWait("CClientSocket::SendCommandWait", text, nullptr, answer);
}

int CClientSocket::SendCommandDataWait(const std::string& text, const std::string& data, std::string& answer) {
  return SendAndWait("CClientSocket::SendCommandDataWait", text, &data, answer);
}

int CClientSocket::SendAndWait(const char* who, const std::string& text, const std::string* data,
                               std::string& answer) {
  answer.clear();
  if (m_bBusy) {
    // One receive buffer serves one exchange: a second request from a handler
    // that runs during a wait is refused instead of mixing two answers.
    WriteTrace("[%s] ▲ 応答待ち中の要求は送信できません cmd = <%s>\n", who, text.c_str());
    m_nLastError = kErrSend;
    return m_nLastError;
  }
  m_bReceived = false;
  int result = WriteFrame(who, text, data);
  if (result != 0) {
    m_nLastError = result;
    return result;
  }

  m_bBusy = true;
  m_sExpectedEcho = MakeEcho(text);
  m_nCurrentSeq = ++m_nSeq;
  m_bWaitingAnswer = true;
  m_bAnswerLost = false;

  // The whole frame goes out before the answer wait starts.
  QElapsedTimer clock;
  clock.start();
  PumpUntil(m_nResponseTimeout, &CClientSocket::WriteDone);
  if (m_bReceived || m_conStatus != kConnected || m_socket->bytesToWrite() == 0) {
    result = WaitResponse(std::max(0, m_nResponseTimeout - Elapsed(clock)));
  } else {
    WriteTrace("[CClientSocket::WaitResponse] 応答タイムアウト ---- %d ms\n", Elapsed(clock));
    result = kErrResponseTimeout;
  }

  m_bWaitingAnswer = false;
  m_bBusy = false;

  if (result != 0) {
    if (data)
      WriteTrace("[CClientSocket::SendCommandDataWait] Timeout cmd = <%s>\n", text.c_str());
    else
      WriteTrace("[CClientSocket::SendCommandWait] Timeout cmd = <%s> error = %d\n", text.c_str(), result);
    // The answer may still come; it is recognised by its echo and dropped.
    // What has arrived of it stays in the buffer so the stream stays in step.
    if (result == kErrResponseTimeout && !m_bAnswerLost && m_conStatus == kConnected)
      m_staleEchoes.push_back({m_nCurrentSeq, m_sExpectedEcho});
  } else {
    if (m_sResponse.compare(0, 2, "OK") == 0) {
      result = 0;
      // Handed over, not copied: an answer can run to hundreds of megabytes,
      // and a cleared string would keep its room.
      answer = std::move(m_sResponse);
      m_sResponse = std::string();
    } else {
      answer = m_sResponse;
      result = HexToInt(answer.substr(3, 4));
      if (result == 0) result = kErrNgWithoutCode;
    }
  }
  m_nLastError = result;
  return result;
}

int CClientSocket::SendCommand(const std::string& text) {
  if (!m_bBusy) m_bReceived = false;
  const int result = WriteFrame("CClientSocket::SendCommand", text, nullptr);
  if (result != 0) return result;
  // Nobody waits for this answer; when it comes it is dropped.
  m_staleEchoes.push_back({++m_nSeq, MakeEcho(text)});
  return 0;
}

bool CClientSocket::WriteDone() const {
  return m_bReceived || m_conStatus != kConnected || m_socket->bytesToWrite() == 0;
}

int CClientSocket::WaitResponse(int ms) {
  m_nLastError = 0;
  QElapsedTimer clock;
  clock.start();
  const bool wasBusy = m_bBusy;
  m_bBusy = true;
  PumpUntil(ms, &CClientSocket::ResponseDone);
  m_bBusy = wasBusy;

  int result = 0;
  if (m_bReceived) {
    result = 0;
  } else if (m_conStatus != kConnected) {
    WriteTrace("[CClientSocket::WaitResponse] サーバークローズ ---- %d ms m_conStatus = %d\n", Elapsed(clock),
               m_conStatus);
    result = kErrServerClosed;
  } else {
    WriteTrace("[CClientSocket::WaitResponse] 応答タイムアウト ---- %d ms\n", Elapsed(clock));
    result = kErrResponseTimeout;
  }
  m_nLastError = result;
  return result;
}

bool CClientSocket::ResponseDone() const { return m_bReceived || m_bAnswerLost || m_conStatus != kConnected; }

// --- the event pump ---------------------------------------------------------

bool CClientSocket::PumpUntil(int ms, bool (CClientSocket::*done)() const) {
  if ((this->*done)()) return true;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  QEventLoop* outer = m_pLoop;
  m_pLoop = &loop;
  timer.start(std::max(0, ms));
  while (!(this->*done)() && !timedOut) loop.exec();
  m_pLoop = outer;
  return (this->*done)();
}

void CClientSocket::Wake() {
  if (m_pLoop) m_pLoop->quit();
}

// --- receiving --------------------------------------------------------------

void CClientSocket::ResetReceive() {
  m_sRecvBuf.clear();
  m_nDataSize = -1;
  m_nStartPos = 0;
}

void CClientSocket::OnReceive() {
  const QByteArray bytes = m_socket->readAll();
  if (bytes.isEmpty()) return;
  m_sRecvBuf.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  ProcessReceived();
}

// Takes every complete answer off the front of the buffer; a part of an
// answer stays until the rest arrives, however the bytes are cut.
void CClientSocket::ProcessReceived() {
  while (m_sRecvBuf.size() >= 3) {
    if (m_sRecvBuf.compare(0, 3, "OK ") != 0 && m_sRecvBuf.compare(0, 3, "NG ") != 0) {
      WriteTrace("[CClientSocket::OnReceive] ▲▲ ヘッダ異常 <%s>\n", Head(m_sRecvBuf, 0, 28).c_str());
      DropBrokenAnswer();
      return;
    }
    if (m_sRecvBuf.size() < kHeaderSize) return;
    m_nDataSize = BytesToInt(m_sRecvBuf, 28);

    std::size_t complete = 0;
    if (m_nDataSize >= 0) {
      const std::size_t need = kHeaderSize + static_cast<std::size_t>(m_nDataSize);
      if (m_sRecvBuf.size() < need) {
        // Room for the whole answer at once: grown step by step, a large
        // one would leave the buffer up to twice its size.
        if (m_sRecvBuf.capacity() < need && need <= kReservedAnswerBytes) m_sRecvBuf.reserve(need);
        return;
      }
      complete = need;
    } else {
      if (m_nStartPos == 0) {
        m_nStartPos = kHeaderSize;
        WriteTrace("[CClientSocket::OnReceive] ▽▽ 分割受信開始 size = %d nStartPos = %d ...\n",
                   static_cast<int>(m_sRecvBuf.size()), static_cast<int>(kHeaderSize));
      }
      while (m_nStartPos + 4 <= m_sRecvBuf.size()) {
        const int n = BytesToInt(m_sRecvBuf, m_nStartPos);
        if (n == -1) {
          complete = m_nStartPos + 4;
          WriteTrace("[CClientSocket::OnReceive] ▽▽ 分割受信終了 受信トータルサイズ = %d\n",
                     static_cast<int>(complete));
          break;
        }
        if (n < -1) {
          WriteTrace("[CClientSocket::OnReceive] ▲▲ データサイズ異常 <%s>\n", Head(m_sRecvBuf, m_nStartPos, 28).c_str());
          // The stream is out of step from here on; start afresh with the next read.
          DropBrokenAnswer();
          return;
        }
        m_nStartPos += 4 + static_cast<std::size_t>(n);
      }
      if (complete == 0) return;
    }

    // An answer that is all the buffer holds is handed over as it is.
    std::string answer;
    if (complete == m_sRecvBuf.size()) {
      answer = std::move(m_sRecvBuf);
      m_sRecvBuf = std::string();
    } else {
      answer = m_sRecvBuf.substr(0, complete);
      m_sRecvBuf.erase(0, complete);
    }
    // The room of a large answer goes back once nothing waits in it.
    if (m_sRecvBuf.empty() && m_sRecvBuf.capacity() > kKeptBufferBytes) std::string().swap(m_sRecvBuf);
    m_nDataSize = -1;
    m_nStartPos = 0;
    AcceptAnswer(std::move(answer));
  }
}

void CClientSocket::DropBrokenAnswer() {
  ResetReceive();
  if (!m_staleEchoes.empty()) {
    // The server answers in order: the broken answer was the oldest one owed.
    m_staleEchoes.pop_front();
  } else if (m_bWaitingAnswer) {
    m_bAnswerLost = true;
    Wake();
  }
}

void CClientSocket::AcceptAnswer(std::string answer) {
  const std::string echo = answer.substr(8, kEchoSize);
  for (auto it = m_staleEchoes.begin(); it != m_staleEchoes.end(); ++it) {
    if (it->echo == echo) {
      WriteTrace("[CClientSocket::OnReceive] ▲ 待機していない応答を破棄 <%s>\n", echo.c_str());
      m_staleEchoes.erase(m_staleEchoes.begin(), it + 1);
      return;
    }
  }
  if (!m_bWaitingAnswer || echo != m_sExpectedEcho) {
    WriteTrace("[CClientSocket::OnReceive] ▲ 要求と合わない応答を破棄 <%s>\n", echo.c_str());
    return;
  }
  // Answers owed to earlier requests can no longer come.
  while (!m_staleEchoes.empty() && m_staleEchoes.front().seq < m_nCurrentSeq) m_staleEchoes.pop_front();
  m_sResponse = std::move(answer);
  m_bReceived = true;
  Wake();
}

// --- questions --------------------------------------------------------------

bool CClientSocket::DBExists(const std::string& name) {
  std::string answer;
  if (SendCommandWait("DB.EXISTS " + name, answer) != 0) return false;
  WriteTrace("[CClientSocket::DBExists] □ DB存在チェック 応答 = <%s>\n", answer.c_str());
  // The code is hexadecimal, as in every answer header.
  return HexToInt(answer.substr(3, 4)) == 0;
}

std::string CClientSocket::GetErrorText() const { return AppContext().GetErrorText(m_nLastError); }
