/*
 * Serves the network clients of a server and looks after its database connection and file.
 * OnAccept puts each admitted connection in m_clients; a request enters through ResponseProc and
 * runs step by step in Advance. A request that meets a lock or uses up its time slice moves to
 * m_held, and RetryHeldRequests finishes it later from the event loop. Large requests are charged
 * against a shared budget. Held requests, charges and the waiting list refer to clients by plain
 * pointer, so ForgetClient has to run before a client is let go. Operations that copy the database
 * file close the connection first.
 */
#include "ServerDataManager.h"

#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "AppContext.h"
#include "Archive.h"
#include "Cp932.h"
#include "DbError.h"
#include "KnownFolders.h"
#include "MessageBoxService.h"
#include "NetworkNames.h"
#include "SVRClientSocket.h"
#include "ServerSocket.h"
#include "TableBase.h"
#include "Trace.h"
#include "UDPSocket.h"

namespace fs = std::filesystem;

// Either the target is replaced as a whole or it stays as it was, with false returned. A source
// that is missing or no regular file is refused before anything is written.
bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  // Copy beside the target and rename, so a failed copy never leaves half a file.
  const std::string tmp = to + ".copying";
  // Overwriting is allowed because a run that broke off may have left its temporary file behind.
  fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
  // The copy would keep the source's mode whatever the umask: a database
  // (or settings) copy is the user's own.
  if (!ec) fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  if (ec) {
    // This call overwrites ec, possibly with success, so the result is returned as a plain false
    // instead of being read from ec.
    fs::remove(tmp, ec);
    return false;
  }
  // The temporary file lies in the target's folder, so this is a rename within one file system and
  // replaces the target in a single step.
  fs::rename(tmp, to, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

namespace {
// Compares the files themselves, so two spellings or a link to the same file count as equal. If
// either does not exist the answer is false, and a save to a new name goes on to copy.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}
}  // namespace

CServerDataManager::CServerDataManager(ServerFrameConfig config) : m_config(std::move(config)) {
  // Advance sets up each step's wait in this object and afterwards asks it whether the step gave
  // way, so the connection has to use the same one.
  m_conn.SetLockWait(&m_lockWait);
  // Created idle; ScheduleHeld starts it when a request is held and RetryHeldRequests stops it
  // when none is left.
  m_heldRetry = new QTimer(this);
  connect(m_heldRetry, &QTimer::timeout, this, [this] { RetryHeldRequests(); });
  // Every request answers its own refused write; the dialog keeps saying why.
  m_conn.SetFileLostHandler([this](const std::string& path) {
    WriteTrace("[%s::ConnectTo] ▲ データベースファイルが見つかりません <%s>\n", TraceName(), path.c_str());
    if (m_dialog) m_dialog->OnMessage(nullptr, IServerDlgNotify::kDatabaseLost, path);
  });
}

// Clients still listed are destroyed at once, whereas Terminate leaves them to the event loop.
// After Terminate the list is empty and nothing is left to do here.
CServerDataManager::~CServerDataManager() {
  for (auto& client : m_clients) client->DoShutDown();
  m_clients.clear();
}

int CServerDataManager::ShowMessage(const std::string& text, unsigned type) {
  WriteTrace("[CServerDataManager::ShowMessage] %s\n", text.c_str());
  return AppContext().MessageBoxes().Show(nullptr, text, AppContext().ProductName(), type);
}

// A UDP socket that cannot be created is not treated as a failure: the result is true and only the
// broadcast address stays unset. The UDP port is the TCP port plus one, so 5000 gives 5001.
bool CServerDataManager::Initialize(IServerDlgNotify* dialog) {
  WriteTrace("[CServerDataManager::Initialize] Enter pDlg = %p\n", static_cast<void*>(dialog));
  m_dialog = dialog;
  m_udp = std::make_unique<UDPSocket>();
  if (m_udp->Create(m_config.tcpPort + 1)) {
    m_udp->SetBroadcastAddress(UDPSocket::GetBroadcastAddress(GetHostIPAddress("")));
    WriteTrace("[UDPSocket::Create] Broadcast ADDR = %s\n", m_udp->BroadcastAddress().c_str());
  }
  return true;
}

bool CServerDataManager::IsListening() const { return m_listen && m_listen->isListening(); }

int CServerDataManager::ListeningPort() const { return IsListening() ? m_listen->serverPort() : 0; }

// When the server is listening already this succeeds without touching the socket, so a different
// backlog takes effect only after ListenStop.
bool CServerDataManager::ListenStart(int backlog) {
  if (!IsListening()) {
    m_listen = std::make_unique<CServerSocket>(m_config.tcpPort);
    connect(m_listen.get(), &QTcpServer::newConnection, this, &CServerDataManager::OnAccept);
    connect(m_listen.get(), &QTcpServer::acceptError, this, &CServerDataManager::OnAcceptError);
    if (!m_listen->Create(backlog)) {
      // The error text is kept now because the reset below destroys the socket that holds it.
      m_strListenError = m_listen->errorString().toStdString();
      WriteTrace("[CServerDataManager::ListenStart] ΣΣΣ ソケット生成失敗  err = %d\n",
                 static_cast<int>(m_listen->serverError()));
      m_listen.reset();
      return false;
    }
  }
  WriteTrace("[CServerDataManager::ListenStart] ■ リッスン開始 (max = %d)\n", backlog);
  return true;
}

bool CServerDataManager::ListenStop() {
  WriteTrace("[CServerDataManager::ListenStop] ■ リッスン停止\n");
  // The listener goes first, so that no new client joins while the list is being emptied.
  if (m_listen) m_listen->DoShutDown();
  m_listen.reset();
  for (std::size_t i = 0; i < m_clients.size(); ++i) {
    WriteTrace("[CServerDataManager::ListenStop] m_clientSocket[%d] ShutDown ...\n", static_cast<int>(i));
    m_clients[i]->DoShutDown();
    // May still finish a held request whose first steps are stored, so it has to come while the
    // client object exists.
    ForgetClient(m_clients[i].get());
    // The client may be the one whose request is running: free it later.
    m_clients[i].release()->deleteLater();
  }
  // The releases above leave null pointers in the list; until this line nothing may walk it and
  // use its entries.
  m_clients.clear();
  return true;
}

// Ends clients and listener but leaves the UDP socket and the database connection alone. A second
// call finds nothing more to close.
void CServerDataManager::Terminate() {
  WriteTrace("[CServerDataManager::Terminate] Start...\n");
  for (auto& client : m_clients) {
    client->DoShutDown();
    ForgetClient(client.get());
    client.release()->deleteLater();
  }
  m_clients.clear();
  if (m_listen) m_listen->DoShutDown();
  m_listen.reset();
  WriteTrace("[CServerDataManager::Terminate] End\n");
}

void CServerDataManager::OnAccept() {
  // One signal may stand for several waiting connections, so all are taken until none is left.
  // m_listen is tested each round in case handling a connection has stopped the listening.
  while (m_listen) {
    const int descriptor = m_listen->TakeConnection();
    if (descriptor < 0) break;
    WriteTrace("[CServerDataManager::OnAccept] ... <%p> code = %d\n", static_cast<void*>(m_listen.get()), 0);
    // With a limit of 3 and three clients in the list, the fourth is closed. No client object owns
    // a refused descriptor yet, so it is closed by hand.
    if (static_cast<int>(m_clients.size()) >= m_nMaxClients) {
      WriteTrace("[CServerDataManager::OnAccept] ▲ 接続数が上限 (%d) のため接続を拒否 <%s>\n", m_nMaxClients,
                 CSVRClientSocket::PeerAddress(descriptor).toString().toStdString().c_str());
      ::close(descriptor);
      continue;
    }
    const std::string peer = CSVRClientSocket::PeerAddress(descriptor).toString().toStdString();
    // An empty address matches nobody, so clients whose address cannot be told are not counted
    // together as one computer.
    const auto fromPeer = std::count_if(m_clients.begin(), m_clients.end(),
                                        [&](const auto& c) { return !peer.empty() && c->IPAddress() == peer; });
    if (fromPeer >= m_nMaxClientsPerAddress) {
      WriteTrace("[CServerDataManager::OnAccept] ▲ 同じアドレスの接続数が上限 (%d) のため接続を拒否 <%s>\n",
                 m_nMaxClientsPerAddress, peer.c_str());
      ::close(descriptor);
      continue;
    }
    auto client = std::make_unique<CSVRClientSocket>(*this, descriptor, m_config.tcpPort);
    WriteTrace("[CServerDataManager::OnAccept] ... <%p> クライアントソケット生成\n", static_cast<void*>(client.get()));
    client->GetHostInfo();
    // Taken before the move, which leaves client null; the trace and the dialog still need the
    // socket.
    CSVRClientSocket* socket = client.get();
    m_clients.push_back(std::move(client));
    WriteTrace("[CServerDataManager::OnAccept] ○ 接続 %s [%s]\n", socket->HostName().c_str(),
               socket->IPAddress().c_str());
    if (m_dialog) m_dialog->OnMessage(socket, IServerDlgNotify::kAccepted, "<<CServerDataManager::OnAccept>>");
  }
}

// The dialog is told even if the socket is no longer in the list. The pointer it gets is still
// valid, since deleteLater frees the object only once control is back in the event loop.
void CServerDataManager::OnClose(CSVRClientSocket* socket, int code) {
  WriteTrace("[CServerDataManager::OnClose] ... <%p> code = %d\n", static_cast<void*>(socket), code);
  auto it = std::find_if(m_clients.begin(), m_clients.end(), [&](const auto& c) { return c.get() == socket; });
  if (it != m_clients.end()) {
    WriteTrace("[CServerDataManager::OnClose] ソケット削除 <%p> <%s>\n", static_cast<void*>(socket),
               (*it)->HostName().c_str());
    ForgetClient(socket);
    // The notification comes from inside the socket: free it once it returns.
    it->release()->deleteLater();
    m_clients.erase(it);
  }
  if (m_dialog) m_dialog->OnMessage(socket, IServerDlgNotify::kClosed, "<<OnClose>>");
}

// May be called again to change the limit: the timer is created once and restarted with the new
// period.
void CServerDataManager::SetFrameTimeout(std::chrono::milliseconds limit) {
  m_frameTimeout = limit;
  if (!m_stalledCheck) {
    m_stalledCheck = new QTimer(this);
    connect(m_stalledCheck, &QTimer::timeout, this, [this] { CloseStalledClients(); });
  }
  // Looked at a few times per period, so a frame is dropped soon after its time.
  m_stalledCheck->start(std::clamp<long long>(limit.count() / 4, 100, 1000));
}

void CServerDataManager::CloseStalledClients() {
  // The steady clock is used, so setting the computer's time neither drops a client early nor
  // keeps it longer.
  const auto cutoff = std::chrono::steady_clock::now() - m_frameTimeout;
  std::vector<CSVRClientSocket*> stalled;
  for (const auto& client : m_clients) {
    const auto since = client->UnfinishedFrameSince();
    // Only a frame that has begun and is not complete counts. A client that is silent between
    // requests is not closed here, however long it stays so.
    if (since && *since <= cutoff) stalled.push_back(client.get());
  }
  // Closing takes the client out of the list.
  for (CSVRClientSocket* client : stalled) client->CloseStalled();
}

void CServerDataManager::OnAcceptError() {
  // Qt stops accepting after an error such as running out of descriptors;
  // the server goes on accepting once some are free again.
  WriteTrace("[CServerDataManager::OnAccept] Accept失敗 err = %d %s\n", static_cast<int>(m_listen->serverError()),
             m_listen->errorString().toStdString().c_str());
  // The listener is looked up again after the delay, as ListenStop may have removed it meanwhile.
  // With this as context, the call is dropped if the manager itself is gone.
  QTimer::singleShot(kAcceptRetryMs, this, [this] {
    if (m_listen) m_listen->resumeAccepting();
  });
}

// Keeps the reserve free for files and other sockets, but never gives up more than about half to
// it: a limit of 100 leaves room for at least 50. The result lies between 1 and kMaxClients, so
// even a tiny limit admits one client.
int CServerDataManager::MaxClientsForDescriptors(long long descriptorLimit) {
  const long long room = std::max(descriptorLimit - kReservedDescriptors, descriptorLimit / 2);
  return static_cast<int>(std::clamp<long long>(room, 1, kMaxClients));
}

// Looks up without inserting, so asking about a client adds no entry; one without an entry is
// charged nothing.
std::size_t CServerDataManager::ChargeOf(const CSVRClientSocket& client) const {
  const auto it = m_requestCharge.find(&client);
  return it == m_requestCharge.end() ? 0 : it->second;
}

// How many more bytes may be taken from this client now. Say the free share is 100 and 40 bytes
// are held: a frame of 250 may get 210 more once its 150 extra bytes are charged, but only 60
// before that.
std::size_t CServerDataManager::RequestBytesAllowed(const CSVRClientSocket& client) const {
  // A frame larger than the free share is read only once its whole size is
  // reserved, so a frame that has begun can always be completed.
  const std::size_t held = client.RequestBytesHeld();
  const std::size_t frame = client.AnnouncedFrameBytes();
  std::size_t limit = kFreeRequestBytes;
  if (frame > kFreeRequestBytes && ChargeOf(client) >= frame - kFreeRequestBytes) limit = frame;
  // The sizes are unsigned, so holding more than the limit has to give 0 explicitly instead of
  // wrapping round to a huge number.
  return limit > held ? limit - held : 0;
}

// Charges only what exceeds the free share: with a share of 100, a frame of 250 costs 150 and one
// of 80 costs nothing. The larger of held and announced bytes counts, so the whole frame is
// reserved before it has arrived.
void CServerDataManager::UpdateRequestBytes(const CSVRClientSocket& client) {
  const std::size_t need = std::max(client.RequestBytesHeld(), client.AnnouncedFrameBytes());
  const std::size_t wanted = need > kFreeRequestBytes ? need - kFreeRequestBytes : 0;
  const std::size_t current = ChargeOf(client);
  // More room only when all clients together stay within the budget.
  if (wanted > current && m_nRequestCharged - current + wanted > kRequestBudget) return;
  SetCharge(client, wanted);
}

// The one place here that changes a charge, which keeps m_nRequestCharged equal to the sum of the
// map's values. Clients charged nothing have no entry.
void CServerDataManager::SetCharge(const CSVRClientSocket& client, std::size_t charge) {
  const std::size_t current = ChargeOf(client);
  m_nRequestCharged = m_nRequestCharged - current + charge;
  if (charge == 0)
    m_requestCharge.erase(&client);
  else
    m_requestCharge[&client] = charge;
  // Only a lowered charge frees room, so only then are the waiting clients woken.
  if (charge >= current || m_waitingForRoom.empty()) return;
  std::vector<CSVRClientSocket*> waiting;
  // Emptied before the round, so that a client that still finds no room can enter the list again
  // without disturbing the loop.
  waiting.swap(m_waitingForRoom);
  for (CSVRClientSocket* other : waiting) other->ScheduleTurn();
}

// A client stands in the list once, however often it asks, and is woken in the order of entry.
void CServerDataManager::WaitForRequestRoom(CSVRClientSocket& client) {
  if (std::find(m_waitingForRoom.begin(), m_waitingForRoom.end(), &client) == m_waitingForRoom.end())
    m_waitingForRoom.push_back(&client);
}

// Removes the plain pointers to a client from the held requests, the waiting list and the charges.
// To be called before the client object is released.
void CServerDataManager::ForgetClient(const CSVRClientSocket* client) {
  // A held request of a client that is gone (the server stops listening)
  // is dropped while nothing of it is stored; one whose first steps are
  // stored is finished now, waiting as long as its wait allows, so that
  // nothing is left half done.
  for (auto& run : m_held) {
    if (run->Socket() != client) continue;
    // Without giving way or pausing, this runs the request to its end in one go. Its answer is
    // dropped, as there is nobody left to receive it.
    if (run->PastFirstStep()) Advance(*run, false, false);
    // The run is only marked, not erased, because RetryHeldRequests may be walking m_held at this
    // moment; it removes runs without a socket when its walk is over.
    run->ForgetSocket();
  }
  m_waitingForRoom.erase(std::remove(m_waitingForRoom.begin(), m_waitingForRoom.end(), client),
                         m_waitingForRoom.end());
  // Comes after the removal above: lowering the charge wakes the waiting clients, and this one
  // must not be among them.
  if (client) SetCharge(*client, 0);
}

// Runs a request to its end in one call, without the slices and holding that Advance provides, so
// the caller has the answer on return. normal may be null.
std::string CServerDataManager::BuildResponse(CSVRClientSocket* socket, bool admin, const std::string& text,
                                              const std::string* block, bool* normal) {
  CRequestRun run(m_verbs, TraceName(), socket, admin, text, block);
  while (!run.Done()) run.RunStep();
  if (normal) *normal = run.Normal();
  return run.Answer();
}

// Runs steps until the request is done, gives way to a lock or has used its slice. At least one
// step of an unfinished request is run per call, so a paused one gets further each time.
CServerDataManager::AdvanceResult CServerDataManager::Advance(CRequestRun& run, bool mayGiveWay, bool mayPause) {
  const auto sliceEnd = CLockWait::Clock::now() + std::chrono::milliseconds(kStepSliceMs);
  while (!run.Done()) {
    m_lockWait.BeginStep(mayGiveWay, run.waitUntil);
    run.RunStep();
    m_lockWait.EndStep();
    if (m_lockWait.GaveWay()) {
      // The step is taken back as a whole, so that the next try can run it again from its
      // beginning.
      run.UndoStep();
      return AdvanceResult::kGaveWay;
    }
    // Looked at between steps only: a long step is not cut short. A request that has just finished
    // is reported as done even when its slice is over.
    if (mayPause && !run.Done() && CLockWait::Clock::now() >= sliceEnd) return AdvanceResult::kPaused;
  }
  return AdvanceResult::kDone;
}

void CServerDataManager::ScheduleHeld(AdvanceResult result) {
  // Left alone when running, because starting it again would restart its interval, and a stream of
  // newly held requests could keep putting off the retry.
  if (!m_heldRetry->isActive()) m_heldRetry->start(kLockRetryMs);
  if (result != AdvanceResult::kPaused || m_bHeldTurnQueued) return;
  // Behind what the other clients have sent already, not a timer's wait later.
  m_bHeldTurnQueued = true;
  QTimer::singleShot(0, this, [this] {
    m_bHeldTurnQueued = false;
    RetryHeldRequests();
  });
}

void CServerDataManager::Hold(std::unique_ptr<CRequestRun> run, AdvanceResult result) {
  const auto now = CLockWait::Clock::now();
  if (result == AdvanceResult::kPaused) {
    // A lock met later is waited for as long as by a request just come.
    run->nextTry = now;
    run->waitUntil = now + std::chrono::milliseconds(CLockWait::kBusyTimeoutMs);
  } else {
    WriteTrace("[%s::ResponseProc] ■ ロック解除待ち <%.40s>\n", TraceName(), run->Text().c_str());
    // waitUntil stays as ResponseProc set it, so the pauses between tries do not lengthen the
    // whole wait.
    run->nextTry = now + std::chrono::milliseconds(CLockWait::PauseMs(run->tries++));
  }
  // From here on the run outlives the ResponseProc call, whose text and block belong to the
  // caller, so this must happen before that call returns.
  run->KeepFrame();
  m_held.push_back(std::move(run));
  ScheduleHeld(result);
}

// Returns 1 for a normal answer, 0 for another one and kAnswerLater when the request was held. In
// that case nothing has been sent yet, and RetryHeldRequests answers through AnswerHeldRequest.
int CServerDataManager::ResponseProc(CSVRClientSocket& socket, const std::string& text, const std::string* block) {
  auto run = std::make_unique<CRequestRun>(m_verbs, TraceName(), &socket, socket.IsAdminClient(), text, block);
  run->waitUntil = CLockWait::Clock::now() + std::chrono::milliseconds(CLockWait::kBusyTimeoutMs);
  const AdvanceResult result = Advance(*run, true, true);
  if (result != AdvanceResult::kDone) {
    Hold(std::move(run), result);
    return kAnswerLater;
  }
  // The answer goes out whole as the client reads; nothing here waits for it.
  std::string answer = run->TakeAnswer();
  // Called before sending, since SendResponse takes the answer over by move.
  AnswerSent(text, answer, run->Normal());
  socket.SendResponse(std::move(answer));
  return run->Normal() ? 1 : 0;
}

void CServerDataManager::RetryHeldRequests() {
  // Answering may close a client (and forget its request): the list is
  // walked by index and cleaned up afterwards.
  for (std::size_t i = 0; i < m_held.size(); ++i) {
    // Refers to the run itself and not to its slot, so it stays valid if m_held grows during the
    // turn.
    CRequestRun& run = *m_held[i];
    const auto now = CLockWait::Clock::now();
    // Skips forgotten runs and those not due. The end of the wait counts as due as well: with the
    // next try at 5.2 s and the wait ending at 5.0 s, the first turn from 5.0 s on takes it.
    if (!run.Socket() || (now < run.nextTry && now < run.waitUntil)) continue;
    // Once its wait is over the request runs a last time, waiting no
    // more, and is answered as the wait's end has it.
    const bool waitOver = now >= run.waitUntil;
    const AdvanceResult result = Advance(run, !waitOver, true);
    if (result == AdvanceResult::kGaveWay) {
      run.nextTry = CLockWait::Clock::now() + std::chrono::milliseconds(CLockWait::PauseMs(run.tries++));
      continue;
    }
    if (result == AdvanceResult::kPaused) {
      run.nextTry = CLockWait::Clock::now();
      // The request got further, so a lock met from now on is given a full new wait.
      run.waitUntil = run.nextTry + std::chrono::milliseconds(CLockWait::kBusyTimeoutMs);
      ScheduleHeld(result);
      continue;
    }
    CSVRClientSocket* socket = run.Socket();
    // Done before the answer goes out: if answering closes the client, ForgetClient no longer
    // finds this run. It also marks the run for removal below.
    run.ForgetSocket();
    std::string answer = run.TakeAnswer();
    AnswerSent(run.Text(), answer, run.Normal());
    socket->AnswerHeldRequest(std::move(answer));
  }
  m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [](const auto& run) { return !run->Socket(); }),
               m_held.end());
  if (m_held.empty()) m_heldRetry->stop();
}

// Does nothing here. Both ways of answering call it with the request, the answer and whether it
// was normal, just before the answer is handed to the socket.
void CServerDataManager::AnswerSent(const std::string&, const std::string&, bool) {}

// Closes the present connection before trying the new one, so after a failure no database is open.
// A failure stores its code in m_nLastResult and shows a message; success does not clear an
// earlier code, which is why callers set it to 0 first.
bool CServerDataManager::ConnectTo(const std::string& path) {
  WriteTrace("[CServerDataManager::ConnectTo] データベース接続開始 <%s>\n", path.c_str());
  m_conn.Close();
  m_conn.SetPassword(DatabasePassword());
  const int rc = m_conn.Connect(path);
  if (rc != 0) {
    WriteTrace("[CServerDataManager::ConnectTo] データベース接続 失敗 ******* err = %X\n", static_cast<unsigned>(rc));
    m_nLastResult = rc == CDBConnection::kConnectReadOnly ? kErrReadOnly : kErrConnect;
    ShowMessage(rc == CDBConnection::kConnectReadOnly ? AppContext().GetErrorText(kErrReadOnly)
                                                      : std::string("データベースへの接続に失敗しました。"));
    return false;
  }
  WriteTrace("[CServerDataManager::ConnectTo] データベース接続 成功 !!\n");
  // Only a path that could be opened is saved, so a failed attempt leaves the stored name as it
  // was.
  SaveDBFileName(path);
  return true;
}

int CServerDataManager::CreateDBFile(const std::string& path) {
  m_nLastResult = 0;
  WriteTrace("[CServerDataManager::CreateDBFile] 新規データベースファイル = <%s>\n", path.c_str());
  // The template must never be copied over the file that is open.
  m_conn.Close();
  const std::string templ = ShippedDataFolder() + "/" + m_config.dbTemplateName;
  m_nLastResult = CopyDatabaseTemplate(templ, m_config.dbTemplatePassword, path, DatabasePassword());
  if (m_nLastResult != 0) return m_nLastResult;
  // ConnectTo may have stored a more exact code, such as kErrReadOnly; the general one is used
  // only when there is none.
  if (!ConnectTo(path) && m_nLastResult == 0) m_nLastResult = kErrConnect;
  return m_nLastResult;
}

// Puts a copy of the template at path, replacing a file already there, and gives it the wanted
// password. Returns 0, kErrCopy or kErrConnect.
int CopyDatabaseTemplate(const std::string& templ, const std::string& templatePassword, const std::string& path,
                         const std::string& password) {
  if (!CopyFileReplacing(templ, path)) {
    WriteTrace("[CServerDataManager::CreateDBFile] ▲ テンプレートのコピー失敗 <%s>\n", templ.c_str());
    return CServerDataManager::kErrCopy;
  }
  // The copy takes the key the settings give, when it is not the template's.
  if (password != templatePassword) {
    // The fresh copy still has the template's password, so it is opened with that one before the
    // new one can be set. A connection of its own leaves the manager's untouched.
    CDBConnection copy(templatePassword);
    if (copy.Connect(path) != 0 || !copy.ChangePassword(password)) {
      WriteTrace("[CServerDataManager::CreateDBFile] ▲ データベースの鍵を設定できません <%s>\n", path.c_str());
      copy.Close();
      std::error_code ec;
      // A copy whose key could not be changed is removed, so that no database with the template's
      // password stays behind under the user's file name.
      fs::remove(path, ec);
      return CServerDataManager::kErrConnect;
    }
  }
  return 0;
}

// When both paths name the same file there is nothing to copy and the database is simply opened
// again.
int CServerDataManager::SaveAsDBFile(const std::string& currentPath, const std::string& newPath) {
  m_nLastResult = 0;
  WriteTrace("[CServerDataManager::SaveAsDBFile] 別名保存データベースファイル = <%s>\n", newPath.c_str());
  if (!SameFile(currentPath, newPath)) {
    // Copy a closed file: nothing half-written can be in it.
    m_conn.Close();
    if (!CopyFileReplacing(currentPath, newPath)) {
      m_nLastResult = kErrCopy;
      // Goes back to the former file with a plain Connect, so no message is shown and the stored
      // path is not rewritten. The result remains kErrCopy even if this succeeds.
      if (!currentPath.empty()) m_conn.Connect(currentPath);
      return m_nLastResult;
    }
  }
  if (!ConnectTo(newPath) && m_nLastResult == 0) m_nLastResult = kErrConnect;
  return m_nLastResult;
}

// Unlike the other file operations this one only returns its code and leaves m_nLastResult alone,
// so GetErrorText does not speak about a backup.
int CServerDataManager::BackupDBFile(const std::string& backupPath) {
  // The path is fetched while the connection is open, because it is needed again after the close.
  const std::string current = m_conn.IsOpen() ? m_conn.GetDataSource() : std::string();
  if (current.empty()) return kErrNotConnected;
  if (SameFile(current, backupPath)) return kErrCopy;
  m_conn.Close();
  const bool copied = CopyFileReplacing(current, backupPath);
  // The database is reopened whether or not the copy succeeded. If both fail, the copy's failure
  // is the one reported.
  const int rc = m_conn.Connect(current);
  if (!copied) return kErrCopy;
  return rc == 0 ? 0 : kErrConnect;
}

// Imports through the open connection, then connects anew to dbPath. If the import fails, its own
// code is returned and the connection is left as it is.
int CServerDataManager::ImportDBFile(const std::string& folder, const std::string& dbPath) {
  m_nLastResult = 0;
  WriteTrace("[CServerDataManager::ImportDBFile] インポート元フォルダ = <%s>\n", folder.c_str());
  CTableBase table(&m_conn);
  const int rc = table.Import(folder);
  if (rc != 0) {
    m_nLastResult = rc;
    return rc;
  }
  if (!ConnectTo(dbPath) && m_nLastResult == 0) m_nLastResult = kErrConnect;
  return m_nLastResult;
}

int CServerDataManager::ExportDBFile(const std::string& folder) {
  m_nLastResult = 0;
  WriteTrace("[CServerDataManager::ExportDBFile] エクスポート先 = <%s>\n", folder.c_str());
  // Every failure inside DoExport, whatever its code, becomes kErrExport here.
  if (DoExport(folder) != 0) m_nLastResult = kErrExport;
  return m_nLastResult;
}

int CServerDataManager::DoExport(const std::string& folder) {
  std::vector<std::string> list;
  if (!GetAllTableList(list)) return -1;
  // A database error becomes -1, so ExportDBFile sees one kind of failure; exceptions of other
  // types pass through.
  try {
    CTableBase table(&m_conn);
    return table.Export(list, folder);
  } catch (const CDbError& e) {
    WriteTrace("[%s::DoExport] *** Com ERROR *** %s \n", TraceName(), e.what());
    return -1;
  }
}

// Leaves the list empty and reports success. A false result would make DoExport end with -1 before
// it starts an export.
bool CServerDataManager::GetAllTableList(std::vector<std::string>& list) {
  list.clear();
  return true;
}

std::string CServerDataManager::GetErrorText() { return AppContext().GetErrorText(m_nLastResult); }
