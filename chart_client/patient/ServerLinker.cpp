/*
 * Receives patient links from another program through two named events and shared memory.
 * Initialize opens these and starts a thread that waits for the link event and queues the owner's
 * callback. The link text is fetched separately with ReadLink, and ParseLinkText turns such text
 * into a patient selection or refuses it. SetReady raises or drops the ready event, and Close
 * stops the thread before the events go.
 */
#include "ServerLinker.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <system_error>

#include "AppContext.h"
#include "MessageBoxService.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

// The items the appointment client identifies a patient by.
constexpr const char* kLinkColumns[] = {"ID", "名前", "フリガナ", "電話番号"};
constexpr std::size_t kMaxIdDigits = 8;

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// "PSEL,ID=123" gives column "ID" and value "123". Each refusal returns before selects is set,
// though params stays filled for the caller.
LinkCommand ParseLinkText(const std::string& text) {
  LinkCommand command;
  SplitToArray(",", text, command.params);
  if (command.params.size() < 2 || command.params[0] != "PSEL") return command;
  const std::string& element = command.params[1];
  // Splits at the first '=', so a later one stays in the value.
  const auto eq = element.find('=');
  if (eq == std::string::npos) return command;
  const std::string column = element.substr(0, eq);
  const std::string value = element.substr(eq + 1);
  bool known = false;
  for (const char* c : kLinkColumns) known = known || column == c;
  // The value goes into a patient search: it must be one the item can hold.
  if (!known || value.empty() || HasControlChars(value)) return command;
  // Leading zeros count towards the limit: "00000012" passes, while "123456789" is refused.
  if (column == "ID" && (!AllDigits(value) || value.size() > kMaxIdDigits)) return command;
  command.selects = true;
  command.column = column;
  command.value = value;
  return command;
}

CServerLinker::~CServerLinker() { Close(); }

bool CServerLinker::Initialize(QObject* owner, std::function<void()> onLink) {
  m_owner = owner;
  m_onLink = std::move(onLink);
  WriteTrace("[CServerLinker::Initialize] ■ カナリエ通知サーバー 初期化\n");
  bool existed = false;
  if (!m_eventLink.Create(CLinkShm::kEventLink, &existed)) return false;
  WriteTrace(existed ? "[CServerLinker::Initialize] □ EVENT_LINK_TO_DOVRA = <%s> 既に存在\n"
                     : "[CServerLinker::Initialize] □ EVENT_LINK_TO_DOVRA = <%s> 新規生成\n",
             CLinkShm::kEventLink);
  if (!m_eventReady.Create(CLinkShm::kEventReady, &existed)) return false;
  WriteTrace(existed ? "[CServerLinker::Initialize] □ EVENT_READY_TO_LINK = <%s> 既に存在\n"
                     : "[CServerLinker::Initialize] □ EVENT_READY_TO_LINK = <%s> 新規生成\n",
             CLinkShm::kEventReady);
  // Held for the program's life: "ready" falls by itself when it ends.
  m_eventReady.Hold();
  if (!m_shm.Create()) {
    WriteTrace("[CServerLinker::Initialize] ▲ 共有メモリ生成失敗\n");
    return false;
  }
  // Set before the thread starts, since ReadThread tests it first and would otherwise end at once.
  m_bRunning = true;
  try {
    m_thread = std::thread([this] { ReadThread(); });
  } catch (const std::system_error& e) {
    m_bRunning = false;
    WriteTrace("[CServerLinker::Initialize] ▲ スレッド生成失敗 ERR = %d\n", e.code().value());
    AppContext().MessageBoxes().Show(nullptr, "スレッドの作成に失敗しました", AppContext().ProductName(), mb::kOk);
    return false;
  }
  return true;
}

void CServerLinker::ReadThread() {
  while (m_bRunning) {
    if (!m_eventLink.Wait(kWaitMs)) continue;
    WriteTrace("[CServerLinker::ReadThread] ■ リンク通知イベント受信\n");
    // Reset before the pause, so a link signalled during it is still pending at the next Wait.
    m_eventLink.Reset();
    // Queued, so the callback runs in the owner's thread and needs its event loop.
    if (m_owner && m_onLink) QMetaObject::invokeMethod(m_owner, m_onLink, Qt::QueuedConnection);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
  }
}

void CServerLinker::SetReady(bool ready) {
  if (!m_eventReady.IsOpen()) return;
  if (ready) m_eventReady.Set();
  else m_eventReady.Reset();
}

bool CServerLinker::ReadLink(char* buffer) { return m_shm.Read(buffer); }

void CServerLinker::Close() {
  m_bRunning = false;
  // The thread uses m_eventLink, so it must end before that closes; this can block for a wait or
  // pause in progress.
  if (m_thread.joinable()) m_thread.join();
  m_eventLink.Close();
  m_eventReady.Close();
}
