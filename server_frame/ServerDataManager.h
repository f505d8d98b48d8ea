// The network and database-file side that both servers share: the database
// connection, the listening socket, one socket per connected client and the
// datagram socket of the same-server check. Every complete request frame goes
// to ResponseProc, which answers it through the server's verb table.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DBConnection.h"
#include "LockWait.h"
#include "RequestRun.h"
#include "SVRClientSocket.h"
#include "VerbTable.h"

class CServerSocket;
class UDPSocket;

// What a server supplies to the frame.
struct ServerFrameConfig {
  int tcpPort = 2000;
  // The empty database file copied by CreateDBFile, in the shipped data
  // folder, and the key the build stored it with.
  std::string dbTemplateName;
  std::string dbTemplatePassword;
  // Class name of the data manager in traces ("DOV_SvrDataManager").
  std::string traceName = "CServerDataManager";
};

// Told of accepted (kind 2) and closed (kind 3) clients, and of a database
// file that is no longer at its path (kind 4, the text names it): the main
// dialog.
class IServerDlgNotify {
 public:
  static constexpr int kAccepted = 2;
  static constexpr int kClosed = 3;
  static constexpr int kDatabaseLost = 4;
  virtual ~IServerDlgNotify() = default;
  virtual void OnMessage(CSVRClientSocket* socket, int kind, const std::string& text) = 0;
};

class CServerDataManager : public QObject, public ISVRClientSocketOwner {
  Q_OBJECT
 public:
  // Result codes of the file operations (texts in the program's table).
  static constexpr int kErrDatabase = CRequestRun::kErrDatabase;
  static constexpr int kErrMemory = CRequestRun::kErrMemory;
  static constexpr int kErrConnect = 5;
  static constexpr int kErrNotConnected = 6;
  static constexpr int kErrCopy = 7;
  static constexpr int kErrExport = 11;
  // The database file cannot be written (read-only file or folder).
  static constexpr int kErrReadOnly = CDBConnection::kConnectReadOnly;
  // The open database file was deleted or replaced: writes are refused.
  static constexpr int kErrDatabaseLost = 38;
  // A request that cannot be read is answered as a failed server operation.
  static constexpr int kErrMalformedRequest = CRequestRun::kErrMalformedRequest;
  // How often the requests held for a lock are looked at; each runs again
  // after pauses that grow as SQLite's own busy wait makes them, until the
  // lock is gone or its wait is over.
  static constexpr int kLockRetryMs = 10;
  // A request of several steps runs this long at most before the other
  // clients' requests are served; its next steps follow on later turns of
  // the event loop, and its client waits for the answer as for a lock.
  static constexpr int kStepSliceMs = 20;

  // Clients served at once. A practice has tens of computers; this holds a
  // burst of hundreds and keeps the descriptors and memory of all clients
  // bounded. Connections beyond it are closed at accept.
  static constexpr int kMaxClients = 500;
  // Descriptors kept for everything but the clients (database and its
  // journal, settings, trace, Qt's own).
  static constexpr int kReservedDescriptors = 128;
  // Request bytes every client may hold whatever the others hold: every
  // ordinary request (a verb line, a record) fits, so those never wait.
  static constexpr std::size_t kFreeRequestBytes = 64 * 1024;
  // What all clients together may hold beyond that for larger frames. Such
  // a frame is read once its size fits in what is left; until then it waits
  // with the system, and is read on when another frame is done.
  static constexpr std::size_t kRequestBudget = 64 * 1024 * 1024;
  // After an accept failure (no descriptor left), accepting starts again.
  static constexpr int kAcceptRetryMs = 500;

  // The clients to serve under a limit of open descriptors.
  static int MaxClientsForDescriptors(long long descriptorLimit);

  explicit CServerDataManager(ServerFrameConfig config);
  ~CServerDataManager() override;

  // Once, by the main dialog: who hears of clients, and the datagram socket.
  bool Initialize(IServerDlgNotify* dialog);
  bool ListenStart(int backlog);
  // Why the last ListenStart failed.
  const std::string& ListenError() const { return m_strListenError; }
  bool ListenStop();
  bool IsListening() const;
  // The port listened on (the configured one, or the one the system chose
  // for port 0); 0 while not listening.
  int ListeningPort() const;
  // At exit: every client and the listening socket closed.
  void Terminate();

  // Database files. A failed ConnectTo leaves its code (5, or 37 for a file
  // that cannot be written) in m_nLastResult.
  virtual bool ConnectTo(const std::string& path);
  virtual int CreateDBFile(const std::string& path);
  virtual int SaveAsDBFile(const std::string& currentPath, const std::string& newPath);
  virtual int ImportDBFile(const std::string& folder, const std::string& dbPath);
  virtual int ExportDBFile(const std::string& folder);
  virtual int DoExport(const std::string& folder);
  virtual bool GetAllTableList(std::vector<std::string>& list);
  // Copies the open database file (closed for the copy, then reopened).
  int BackupDBFile(const std::string& backupPath);
  virtual std::string GetErrorText();
  // The key of the program's database files, from its settings (empty: none).
  // Never traced or shown.
  virtual std::string DatabasePassword() { return std::string(); }

  // Answers one request; 1 after a normal answer, 0 after an error answer.
  // A request that meets another program's lock on a database file, with
  // nothing of it committed, is held (kAnswerLater): it runs again from a
  // timer while the other clients are served, and is answered once it got
  // through or its wait (kBusyTimeoutMs from its arrival) is over, as it
  // would have been answered after waiting that long.
  int ResponseProc(CSVRClientSocket& socket, const std::string& text, const std::string* block) override;
  // The answer to a request without sending it, each lock waited for in
  // place (the dispatcher's core).
  std::string BuildResponse(CSVRClientSocket* socket, bool admin, const std::string& text, const std::string* block,
                            bool* normal = nullptr);

  // Notifications of the sockets.
  void OnAccept();
  void OnClose(CSVRClientSocket* socket, int code) override;

  // The number of clients served at once; more are refused at accept.
  void SetMaxClients(int count) { m_nMaxClients = count; }
  int MaxClients() const { return m_nMaxClients; }
  // The clients one address may have at once, so that one computer cannot
  // take every place; more from it are refused at accept.
  void SetMaxClientsPerAddress(int count) { m_nMaxClientsPerAddress = count; }
  // How long a client may hold a frame it has not finished before its
  // connection is closed; a client that holds nothing unfinished stays
  // connected however long it is quiet.
  void SetFrameTimeout(std::chrono::milliseconds limit);

  // The request-byte room of the clients (ISVRClientSocketOwner).
  std::size_t RequestBytesAllowed(const CSVRClientSocket& client) const override;
  void UpdateRequestBytes(const CSVRClientSocket& client) override;
  void WaitForRequestRoom(CSVRClientSocket& client) override;
  // Room reserved beyond the clients' free shares, all clients together.
  std::size_t RequestBytesCharged() const { return m_nRequestCharged; }

  CDBConnection& Connection() { return m_conn; }
  // How the server's connections wait for other programs' locks; every
  // connection that requests use is given it.
  CLockWait& LockWait() { return m_lockWait; }
  bool IsConnected() const { return m_conn.IsOpen(); }
  const std::vector<std::unique_ptr<CSVRClientSocket>>& Clients() const { return m_clients; }
  CVerbTable& Verbs() { return m_verbs; }
  UDPSocket* Udp() { return m_udp.get(); }
  const ServerFrameConfig& Config() const { return m_config; }
  int TcpPort() const { return m_config.tcpPort; }

  // Shows a message through the program's message service.
  int ShowMessage(const std::string& text, unsigned type = 0);
  // Called with the path after every successful ConnectTo (the program stores it).
  void SetSaveDBFileName(std::function<void(const std::string&)> save) { m_saveDBFileName = std::move(save); }

  int m_nLastResult = 0;

 protected:
  // An answer has been sent (or had nobody left to go to).
  virtual void AnswerSent(const std::string& text, const std::string& answer, bool normal);
  void SaveDBFileName(const std::string& path) {
    if (m_saveDBFileName) m_saveDBFileName(path);
  }
  const char* TraceName() const { return m_config.traceName.c_str(); }

  ServerFrameConfig m_config;
  CLockWait m_lockWait;
  CDBConnection m_conn;
  CVerbTable m_verbs;

 private:
  IServerDlgNotify* m_dialog = nullptr;
  std::unique_ptr<CServerSocket> m_listen;
  std::unique_ptr<UDPSocket> m_udp;
  std::vector<std::unique_ptr<CSVRClientSocket>> m_clients;
  int m_nMaxClients = kMaxClients;
  int m_nMaxClientsPerAddress = kMaxClients;
  std::chrono::milliseconds m_frameTimeout{0};
  QTimer* m_stalledCheck = nullptr;
  std::string m_strListenError;
  std::map<const CSVRClientSocket*, std::size_t> m_requestCharge;
  std::size_t m_nRequestCharged = 0;
  std::vector<CSVRClientSocket*> m_waitingForRoom;

  // Drops what the manager keeps about a client that goes.
  void ForgetClient(const CSVRClientSocket* client);
  std::size_t ChargeOf(const CSVRClientSocket& client) const;
  void SetCharge(const CSVRClientSocket& client, std::size_t charge);
  void OnAcceptError();
  void CloseStalledClients();
  // What Advance ends with.
  enum class AdvanceResult {
    kDone,     // the answer is there
    kGaveWay,  // a step gave way to a lock: it is put back, to run again
    kPaused    // its time is over: the next step runs on a later turn
  };
  // Runs the request's steps while none gives way to a lock (and, with
  // mayPause, for kStepSliceMs at most).
  AdvanceResult Advance(CRequestRun& run, bool mayGiveWay, bool mayPause);
  // Holds a request that goes on later: after its pause for a lock, or on
  // the next turn of the event loop when paused.
  void Hold(std::unique_ptr<CRequestRun> run, AdvanceResult result);
  void ScheduleHeld(AdvanceResult result);
  // Runs the held requests again, in the order they came.
  void RetryHeldRequests();
  std::vector<std::unique_ptr<CRequestRun>> m_held;
  QTimer* m_heldRetry = nullptr;
  bool m_bHeldTurnQueued = false;
  std::function<void(const std::string&)> m_saveDBFileName;
};

// Copies a file, replacing the target; the copy is readable and writable by
// the user alone. False on failure.
bool CopyFileReplacing(const std::string& from, const std::string& to);
// Copies a database template (stored with templatePassword) to path,
// replacing a file there, and stores the copy with password. 0; 7 when the
// copy failed; 5 when the copy could not take the key (it is removed then).
int CopyDatabaseTemplate(const std::string& templ, const std::string& templatePassword, const std::string& path,
                         const std::string& password);
