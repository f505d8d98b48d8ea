/*
 * Hands one text at a time to another program through a shared block and two named events.
 * Initialize has to succeed first, since a send is refused while either event is closed. A send
 * waits for the ready event, clears it, writes the block and then sets the link event; given a
 * wait, it goes on to watch for ready being set again.
 */
#include "ClientLinker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "AppContext.h"
#include "Trace.h"

namespace {
constexpr int kPollMs = 10;
}

CClientLinker::CClientLinker() = default;
CClientLinker::~CClientLinker() = default;

bool CClientLinker::Initialize(const std::string&) {
  const bool events = m_link.Create(CLinkShm::kEventLink) && m_ready.Create(CLinkShm::kEventReady);
  return events && m_shm.Create();
}

bool CClientLinker::IsReady() { return m_ready.IsOpen() && m_ready.IsSet(); }

void CClientLinker::SetReady(bool ready) {
  if (ready)
    m_ready.Set();
  else
    m_ready.Reset();
}

bool CClientLinker::WaitReady(int ms) {
  if (IsReady()) return true;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer poll;
  bool ready = false;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    ready = IsReady();
    // The clock is read on a tick, so even a wait of 0 ms lasts one poll of 10 ms.
    if (ready || clock.elapsed() >= ms) loop.quit();
  });
  poll.start(kPollMs);
  loop.exec();
  return ready;
}

bool CClientLinker::SendCommand(const std::string& text, int waitMs) {
  // A handler run during the wait cannot start a second send.
  if (m_bSending || !m_ready.IsOpen() || !m_link.IsOpen()) return false;
  m_bSending = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_bSending};

  if (!WaitReady(m_nReadyWaitMs)) {
    WriteTrace("[CClientLinker::SendCommand] ▲ 受信側の準備ができていません\n");
    return false;
  }
  // Cleared before the link event is set, so the wait at the end cannot take the ready that let
  // this text through for the answer to it.
  m_ready.Reset();
  const CLinkShm::Block block = CLinkShm::MakeBlock(text);
  if (!m_shm.Write(block.data())) {
    IAppContext& context = AppContext();
    context.ShowMessage(kWriteFailed, context.ProductName(), 0);
    return false;
  }
  m_link.Set();
  if (waitMs == kNoWait) return true;
  return WaitReady(waitMs);
}
