/*
 * Answers the appointment server's requests from three databases, each with its own connection:
 * appointments, holidays and the chart server's patients. Tables are tied to a connection only
 * once it has opened, and IsOpen checks that tie before a table is used. The appointment database
 * goes through the base class, the holiday file is created when missing, and the chart database is
 * only read and may be opened late, during a request. The constructor registers the verbs, whose
 * handlers then work on these tables.
 */
#include "SCH_SvrDataManager.h"

#include <filesystem>

#include "FileHelpers.h"
#include "KnownFolders.h"
#include "PlanSvrIniFile.h"
#include "PlanVerbs.h"
#include "SVRClientSocket.h"
#include "Trace.h"
#include "ZvDate.h"

using planverbs::Word;

// No database is opened here; the connections only get their modes. Read-only must be set before
// the first Connect, so that the chart file is never opened for writing.
SCH_SvrDataManager::SCH_SvrDataManager(int tcpPort, PlanServerContext context)
    : CServerDataManager(ServerFrameConfig{tcpPort, kDbTemplate, CPlanSvrIniFile::kDefaultDBPassword,
                                           "SCH_SvrDataManager"}),
      m_context(std::move(context)) {
  // The patients belong to the chart server: this server only reads them.
  m_dovraConn.SetReadOnly(true);
  // A lock on either file makes a request wait without stopping the others.
  m_dovraConn.SetLockWait(&LockWait());
  m_holidayConn.SetLockWait(&LockWait());
  // Every database opened is the one the next start opens.
  SetSaveDBFileName([this](const std::string& path) {
    if (m_context.settings) m_context.settings->SaveDBFileName(path);
  });
  // Comes last, when the context and the tables that the handlers refer to exist.
  RegisterVerbs();
}

SCH_SvrDataManager::~SCH_SvrDataManager() = default;

// Read from the settings on every call, so a changed key applies to the next connection; without
// settings the default key is used.
std::string SCH_SvrDataManager::DatabasePassword() {
  return m_context.settings ? m_context.settings->LoadDBPassword()
                            : std::string(CPlanSvrIniFile::kDefaultDBPassword);
}

// A table has no connection until its database has opened once, hence the null test first.
bool SCH_SvrDataManager::IsOpen(const CTableBase& table) {
  return table.GetConnection() != nullptr && table.GetConnection()->IsOpen();
}

// The tables are tied to m_conn only after the base class has opened it; a failure returns before
// that.
bool SCH_SvrDataManager::ConnectTo(const std::string& path) {
  if (!CServerDataManager::ConnectTo(path)) {
    WriteTrace("[SCH_SvrDataManager::ConnectTo] ▲ ベースクラス接続失敗\n");
    return false;
  }
  m_appointTable.SetConnection(&m_conn);
  m_kyusinTable.SetConnection(&m_conn);
  WriteTrace("[SCH_SvrDataManager::ConnectTo] 各テーブルへの接続を設定\n");
  return true;
}

// Returns false after telling the user, which makes the dialog stop the start.
bool SCH_SvrDataManager::ConnectToHolidayDB(const std::string& path) {
  WriteTrace("[SCH_SvrDataManager::ConnectToHolidayDB] ■ 祝日データベース接続 [%s]\n", path.c_str());
  m_holidayConn.Close();
  const std::string password = DatabasePassword();
  int rc = 0;
  if (!FileExists(path)) {
    // The holidays are the server's own: a missing file is made anew.
    WriteTrace("[SCH_SvrDataManager::ConnectToHolidayDB] ■ 祝日データベース作成 <%s>\n", path.c_str());
    std::error_code ec;
    // The folder may not exist yet on a first start. An error goes to ec instead of being thrown,
    // and the result of the copy decides.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The template is stored under the default key, while the new file gets the key from the
    // settings, the same one Connect uses below.
    rc = CopyDatabaseTemplate(ShippedDataFolder() + "/" + kHolidayDbTemplate, CPlanSvrIniFile::kDefaultDBPassword,
                              path, password);
  }
  // An existing file arrives here with rc still 0; a failed copy skips the connection and ends in
  // the same message.
  if (rc == 0) {
    m_holidayConn.SetPassword(password);
    rc = m_holidayConn.Connect(path);
  }
  if (rc != 0) {
    WriteTrace("[SCH_SvrDataManager::ConnectToHolidayDB] 祝日ベースへの接続に失敗しました。\n");
    ShowMessage("祝日データベースへの接続に失敗しました。");
    return false;
  }
  // If this is never reached, IsOpen stays false for both tables: the update returns -1 and the
  // holiday verb answers with an empty list.
  m_holidayTable.SetConnection(&m_holidayConn);
  m_updateTable.SetConnection(&m_holidayConn);
  WriteTrace("[SCH_SvrDataManager::ConnectToHolidayDB] ■ 祝日データベース接続 成功 !!\n");
  return true;
}

bool SCH_SvrDataManager::ConnectToDovraDB(const std::string& path) {
  WriteTrace("[SCH_SvrDataManager::ConnectToDovraDB] ■ ソラベルデータベース接続 [%s]\n", path.c_str());
  // Kept even when opening fails, because a retry after a lock uses this path again.
  m_dovraPath = path;
  return OpenChartDatabase(true);
}

// Shared by the start, which reports failures to the user, and by patient requests, which pass
// false so that no message box holds up an answer.
bool SCH_SvrDataManager::OpenChartDatabase(bool report) {
  m_dovraConn.Close();
  m_dovraConn.SetPassword(CPlanSvrIniFile::GetDovraDBPassword());
  const int rc = m_dovraConn.Connect(m_dovraPath);
  // Set anew on every attempt: true only while the file is locked, which callers treat as a
  // passing state and not as a failure.
  m_dovraBusy = rc == CDBConnection::kConnectBusy;
  if (rc != 0) {
    WriteTrace("[SCH_SvrDataManager::ConnectToDovraDB] ソラベルベースへの接続に失敗しました。\n");
    // A lock of the chart server's passes: the next patient request tries again.
    if (report && !m_dovraBusy) ShowMessage("ソラベルデータベースへの接続に失敗しました。");
    return false;
  }
  m_personTable.SetConnection(&m_dovraConn);
  WriteTrace("[SCH_SvrDataManager::ConnectToDovraDB] ■ ソラベルデータベース接続 成功 !!\n");
  return true;
}

// Called before each patient request. An open database is used as it is, a locked one is tried
// again at its known path, and otherwise the chart server's settings are read first.
bool SCH_SvrDataManager::ChartDatabaseOpen() {
  if (IsOpen(m_personTable)) return true;
  if (!m_dovraBusy) {
    // The chart server names its database in its settings once it has made
    // it, which on a first start of both servers comes after this server
    // has started: until a chart database opens, its settings are read again.
    const std::string path = CPlanSvrIniFile::GetDovraDBPath();
    if (path.empty() || !FileExists(path)) return false;
    // Traced only when the path differs from the last one, not on every repeated attempt.
    if (path != m_dovraPath)
      WriteTrace("[SCH_SvrDataManager::ConnectToDovraDB] ■ ソラベルデータベース接続 [%s]\n", path.c_str());
    m_dovraPath = path;
  }
  return OpenChartDatabase(false);
}

// Checks for the template first, so that its absence is reported as kErrCopy both in the return
// value and in m_nLastResult.
int SCH_SvrDataManager::CreateDBFile(const std::string& path) {
  if (!FileExists(ShippedDataFolder() + "/" + kDbTemplate)) {
    WriteTrace("[CServerDataManager::CreateDBFile] ▲ テンプレートがありません <%s>\n", kDbTemplate);
    m_nLastResult = kErrCopy;
    return m_nLastResult;
  }
  return CServerDataManager::CreateDBFile(path);
}

// Names only the tables of the appointment database; the holiday and patient tables belong to
// other connections.
bool SCH_SvrDataManager::GetAllTableList(std::vector<std::string>& list) {
  list = {CAppointTable::kTableName, CKyusinTable::kTableName};
  return true;
}

int SCH_SvrDataManager::ResponseProc(CSVRClientSocket& socket, const std::string& text, const std::string* block) {
  WriteTrace("[SCH_SvrDataManager::ResponseProc] 受信コマンド = <%s>\n", text.c_str());
  return CServerDataManager::ResponseProc(socket, text, block);
}

// Traces the verb without its arguments: "KYUSIN.GET 5" is logged as "KYUSIN.GET". With no space
// in the text, substr takes all of it.
void SCH_SvrDataManager::AnswerSent(const std::string& text, const std::string& answer, bool normal) {
  if (normal)
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ▼ 送信<%s> (%d)\n", text.substr(0, text.find(' ')).c_str(),
               BytesToInt(answer, 28));
}

// Each value is filled on its own, so a failing query leaves just that one at its default. After
// an exception, the values read so far are still returned.
PlanFileInfo SCH_SvrDataManager::GetFileInfo() {
  PlanFileInfo info;
  if (!IsConnected()) return info;
  try {
    OleDateTime first, last;
    if (m_appointTable.GetPeriod(first, last) == 0 && first.IsValid() && last.IsValid()) {
      info.firstDate = CZvDate(first).FormatJapanese(0);
      info.lastDate = CZvDate(last).FormatJapanese(0);
    }
    int count = 0;
    if (m_appointTable.GetCount(&count) == 0) info.appointments = count;
    if (m_kyusinTable.GetCount(&count) == 0) info.closedDays = count;
  } catch (const CDbError& e) {
    WriteTrace("[CFileInfoDialog::OnInitDialog] *** Com ERROR *** %s \n", e.what());
  }
  return info;
}

// The handlers capture this, so the manager must stay at its address while the table is in use.
void SCH_SvrDataManager::RegisterVerbs() {
  CVerbTable& v = m_verbs;
  v.Add("REQ.VERSION", [this](CVerbContext& ctx) { ctx.SetResult(0, m_context.version); });
  // Without a serverState function the status is answered as 0.
  v.Add("REQ.STATUS", [this](CVerbContext& ctx) {
    ctx.SetResult(0, BodyNumber(m_context.serverState ? m_context.serverState() : 0));
  });
  // The client does not wait for this answer; the server goes on serving.
  v.Add("REQ.TERMINATE", [](CVerbContext& ctx) { ctx.SetResult(0); });
  v.Add("DB.EXISTS", [this](CVerbContext& ctx) {
    // The answer stays OK; the code says whether the database is open.
    const std::string name = Word(ctx, 1);
    // Must come before the code is set below, as it would overwrite it. A name that is neither
    // database keeps code 0.
    ctx.SetResult(0);
    if (name == kAppointDbName) {
      const bool open = IsConnected();
      WriteTrace("[SCH_SvrDataManager::ResponseProc] カナリエDB接続 = %d\n", open ? 1 : 0);
      ctx.code = open ? 0 : kErrNotConnected;
    } else if (name == kChartDbName) {
      // More than a query: it may open the chart database, so a client's check can bring the
      // patients online.
      const bool open = ChartDatabaseOpen();
      WriteTrace("[SCH_SvrDataManager::ResponseProc] カルテDB接続 = %d\n", open ? 1 : 0);
      ctx.code = open ? 0 : kErrNotConnected;
    }
  });
  RegisterAppointVerbs(*this, v);
  RegisterKyusinVerbs(*this, v);
  RegisterHolidayVerbs(*this, v);
  RegisterPatientVerbs(*this, v);
}
