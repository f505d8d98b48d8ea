/*
 * Sets up the chart server's tables, its cash-book link and its postal-code lookup, and answers
 * the general, link-setting and print-format verbs; RegisterChartTableVerbs adds the handlers of
 * the chart tables. The constructor registers the verbs before any database is open, and ConnectTo
 * later gives the tables their connection. The count and column verbs therefore check the
 * connection first, and they accept only table names from GetAllTableList. Database errors caught
 * here are traced and turned into result codes or into partly filled results.
 */
#include "DOV_SvrDataManager.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <initializer_list>
#include <cstdio>

#include "CashBookFile.h"
#include "DataItem.h"
#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "DbError.h"
#include "DovraSvrIniFile.h"
#include "KnownFolders.h"
#include "PrintFmtFile.h"
#include "RendoHelper.h"
#include "RendoKey.h"
#include "TableBase.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {
// "column=integer" with a decimal integer that fits an int.
bool ParseCondition(const std::string& text, std::string& column, int& value) {
  const std::size_t eq = text.find('=');
  // The first equals sign splits the text, and a condition without a column name is refused.
  if (eq == std::string::npos || eq == 0) return false;
  column = text.substr(0, eq);
  const std::string number = text.substr(eq + 1);
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
  // Ten digits are enough for 2147483647 and few enough that stoll cannot overflow. "9999999999"
  // passes here and is refused by the range check below; leading zeros count as digits.
  if (i == number.size() || number.size() - i > 10) return false;
  for (std::size_t j = i; j < number.size(); ++j)
    if (number[j] < '0' || number[j] > '9') return false;
  const long long v = std::stoll(number);
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// "2024-03-05" gives "2024年 3月 5日", with month and day padded to two places. A time behind the
// date is ignored; text without a date, or a year before 1900, gives an empty string.
std::string JapaneseDate(const std::string& isoText) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(isoText.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || y < 1900) return std::string();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d年%2d月%2d日", y, m, d);
  return buf;
}

// An item the row does not have reads as empty text, so callers need no null check.
std::string ItemText(const DataItemMap& row, const char* name) {
  const DataItem* item = row.Find(name);
  return item ? item->GetText() : std::string();
}
}  // namespace

DOV_SvrDataManager::DOV_SvrDataManager(int tcpPort, ChartServerContext context)
    : CServerDataManager(
          ServerFrameConfig{tcpPort, kDbTemplate, CDovraSvrIniFile::kDefaultDBPassword, "DOV_SvrDataManager"}),
      m_context(std::move(context)) {
  // The folder defaults must be settled first: the clinic table and the postal-code folder below
  // are set from them.
  if (m_context.dataFolder.empty()) m_context.dataFolder = AppDataFolder() + "/Orlo/ソラベルサーバー Ver4";
  if (m_context.programFolder.empty()) m_context.programFolder = ShippedDataFolder();
  // A patient's charts go with the patient, through the chart table's own delete.
  m_personTable.SetChartDeleter([this](int personId, std::string& errorText) {
    const int code = m_iniDovraTable.DeleteByPerson(personId);
    // The failure arose in the chart table, so its error text is handed back along with the code.
    if (code != 0) errorText = m_iniDovraTable.GetLastErrorText();
    return code;
  });
  m_clinicInfoTable.SetFieldFileFolders(m_context.dataFolder, m_context.programFolder);
  // The link starts switched off; the chart verbs load its settings.
  m_rendo = std::make_unique<CRendoHelper>(&m_conn, m_context.settings);
  // A cash book locked by its program makes the posting wait without
  // stopping the other clients.
  m_rendo->GetConnection().SetLockWait(&LockWait());
  // This pointer only borrows the helper that m_rendo owns. The chart verbs reach the link through
  // it as an IFeeLink.
  m_feeLink = m_rendo.get();
  const std::string yubinFolder = m_context.dataFolder + "/YubinData";
  // Missing postal-code files are only traced; the server starts without them.
  if (m_yubinTable.Init(yubinFolder) != 0)
    WriteTrace("[CYubinTable::Init] ▲ 初期化エラー　郵便番号ファイルなし\n");
  RegisterVerbs();
}

// Defined here, where CRendoHelper is a complete type, as deleting it through its unique_ptr
// requires.
DOV_SvrDataManager::~DOV_SvrDataManager() = default;

// The list also decides which tables the count and column verbs accept, as IsKnownTable reads it
// through GetAllTableList. A layout table left out here would be unknown to them, unless 雛型一覧
// names it.
const std::vector<std::string>& DOV_SvrDataManager::FixedTables() {
  // Every layout table is listed, so that an export holds the whole database.
  static const std::vector<std::string> kTables = {
      "個人情報",     "初診カルテ",     "カルテ",         "固定料金",
      "雛型一覧",     "項目定義",       "印刷雛型一覧",   "編集項目定義",
      "はがき表面雛型（横書き）", "はがき表面雛型（縦書き）", "はがき裏面雛型", "診察券表面雛型",
      "診察券裏面雛型", "名刺表面雛型", "名刺裏面雛型", "領収書雛型",
      "領収書明細項目雛型", "診療所情報", "個人情報カウンタ", "初診カルテカウンタ",
      "カルテカウンタ"};
  return kTables;
}

void DOV_SvrDataManager::RegisterVerbs() {
  CVerbTable& v = m_verbs;
  v.Add("REQ.VERSION", [this](CVerbContext& ctx) { ctx.SetResult(0, m_context.version); });
  v.Add("REQ.STATUS", [this](CVerbContext& ctx) {
    // Without a state callback in the context the answer is 0.
    ctx.SetResult(0, BodyNumber(m_context.serverState ? m_context.serverState() : 0));
  });
  // The client does not wait for this answer; the server goes on serving.
  v.Add("REQ.TERMINATE", [](CVerbContext& ctx) { ctx.SetResult(0); });
  v.Add("GEN.GETCOUNT", [this](CVerbContext& ctx) { OnGetCount(ctx); });
  v.Add("GEN.GETCOLUMNS", [this](CVerbContext& ctx) { OnGetColumns(ctx); });
  v.Add("GEN.DBEXISTS", [this](CVerbContext& ctx) { OnDbExists(ctx); });
  v.Add("RENDO.SETPARAM", [this](CVerbContext& ctx) { OnRendoSetParam(ctx); });
  v.Add("RENDO.GETPARAM", [this](CVerbContext& ctx) { OnRendoGetParam(ctx); });
  v.Add("PRNFMT.GETFMT", [this](CVerbContext& ctx) { OnPrintFormat(ctx); });
  v.Add("PRNFMT.GETSHT", [this](CVerbContext& ctx) { OnSheetFormat(ctx); });
  RegisterChartTableVerbs(*this, v);
}

bool DOV_SvrDataManager::IsKnownTable(const std::string& table) {
  std::vector<std::string> list;
  // The result is not needed: when the template names cannot be read, the list still holds the
  // fixed tables, so these stay known and only the template tables are refused.
  GetAllTableList(list);
  return std::find(list.begin(), list.end(), table) != list.end();
}

void DOV_SvrDataManager::OnGetCount(CVerbContext& ctx) {
  const std::string& table = ctx.Arg(1);
  const std::string condition = ctx.Tokens().size() > 2 ? ctx.Tokens()[2] : std::string();
  int count = 0;
  // The request counts as failed until a count succeeds, so a missing connection, an unknown
  // table, a bad condition and an unknown column all end with this code.
  int rc = kErrSearch;
  std::string column;
  int value = 0;
  // The try block is the whole body of this if. The order matters: the client's table name is
  // matched against the known list before a table object is made from it.
  if (IsConnected() && IsKnownTable(table) && (condition.empty() || ParseCondition(condition, column, value))) try {
    CTableBase t(&m_conn, table);
    bool columnOk = true;
    if (!condition.empty()) {
      std::vector<DataItem> columns;
      // The column must be one of the table's own before it goes into the statement. For カルテ,
      // "種類=0" gives the column 種類 and the value 0, and counts the rows where they match.
      columnOk = t.GetTableColumns(table, columns) == 0 &&
                 std::any_of(columns.begin(), columns.end(), [&](const DataItem& c) { return c.name == column; });
    }
    if (columnOk) {
      // The number goes into the statement as the integer we parsed, never as the client's text.
      rc = condition.empty() ? t.GetCount(&count)
                             : t.GetCount(QuoteSqlIdent(column) + "=" + std::to_string(value), &count);
      if (rc != 0) {
        // A failed count may have left a number behind, so it is set back to 0 before the body is
        // written.
        count = 0;
        rc = kErrSearch;
      }
    }
  } catch (const CDbError& e) {
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 件数取得失敗 %s\n", e.what());
    count = 0;
    rc = kErrSearch;
  }
  // The body is sent in both cases; a failure carries a code that has a message.
  ctx.ok = rc == 0;
  ctx.code = rc;
  // The body is a space and the decimal number, so twelve rows give " 12".
  ctx.body = " " + std::to_string(count);
}

void DOV_SvrDataManager::OnGetColumns(CVerbContext& ctx) {
  const std::string& table = ctx.Arg(1);
  std::vector<DataItem> columns;
  int rc = kErrColumns;
  if (IsConnected() && IsKnownTable(table)) try {
    CTableBase t(&m_conn, table);
    if (t.GetTableColumns(table, columns) == 0) rc = 0;
  } catch (const CDbError& e) {
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ カラム定義取得失敗 %s\n", e.what());
  }
  ctx.ok = rc == 0;
  ctx.code = rc;
  // The list is sent on failure too; for an unknown table or without a connection it is empty.
  ctx.body = BodyList(columns);
}

// Only the name "Dovra" asks about the connection. Any other name, or none, is answered with code
// 0. A closed database leaves ok true and shows only in the code.
void DOV_SvrDataManager::OnDbExists(CVerbContext& ctx) {
  ctx.ok = true;
  ctx.code = 0;
  if (ctx.HasArg(1) && ctx.Arg(1) == "Dovra") {
    const bool open = IsConnected();
    ctx.code = open ? 0 : kErrNotConnected;
    WriteTrace("[DOV_SvrDataManager::ResponseProc] Zezidiru IsConnected = %d\n", open ? 1 : 0);
  }
}

void DOV_SvrDataManager::OnRendoSetParam(CVerbContext& ctx) {
  // The link writes into another program's database: only a client on this
  // computer may change where and what it writes.
  if (!ctx.IsAdmin()) {
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 管理クライアント以外からの連携設定を拒否\n");
    ctx.Fail(kErrNotAdminClient);
    return;
  }
  RendoKey key;
  // All the checks on the key come before SetParam, so a refused request leaves the link's
  // settings as they were.
  LoadRecordImage(BlockWhole(ctx.Block()), key);
  // A value the settings file cannot give back is refused, not half stored;
  // the fee labels, which the file does not keep, must be one line too.
  for (const std::string& text : key.sValueName) {
    if (HasControlChars(text)) {
      WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 連携設定拒否 <%s>\n", text.c_str());
      return ctx.Fail(kErrSettingValue);
    }
  }
  for (const std::string* text : {&key.sSyosinryoItem, &key.sItemName1, &key.sItemName2, &key.sDBFilePath}) {
    if (!CZvInifileBase::ReadsBack(*text)) {
      WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 連携設定拒否 <%s>\n", text->c_str());
      return ctx.Fail(kErrSettingValue);
    }
  }
  // The link writes into the file: an existing file must be the cash book's
  // database. A file not there yet is kept; the link reports it when it posts.
  std::error_code ec;
  std::string problem;
  // An empty path skips the check. The error_code form of exists does not throw for a path that
  // cannot be examined; such a path counts as not there. The lock wait is handed on because the
  // cash book's own program may hold the file.
  if (!key.sDBFilePath.empty() && std::filesystem::exists(key.sDBFilePath, ec) &&
      !IsCashBookDatabase(key.sDBFilePath, problem, &LockWait())) {
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 出納データベースではありません <%s> %s\n",
               key.sDBFilePath.c_str(), problem.c_str());
    return ctx.Fail(kErrNotCashBook);
  }
  ctx.SetResult(m_rendo->SetParam(key));
}

void DOV_SvrDataManager::OnRendoGetParam(CVerbContext& ctx) {
  RendoKey key;
  const int code = m_rendo->GetParam(key);
  ctx.SetResult(code, code == 0 ? BodyRecord(key) : std::string());
}

void DOV_SvrDataManager::OnPrintFormat(CVerbContext& ctx) {
  const int kind = ctx.IntArg(1);
  DataItemMapMap items;
  // The format source is optional in the context; without it every kind gets the same failure as a
  // list that does not load.
  if (!m_context.printFormats || !m_context.printFormats->LoadPrintFormatList(kind, items)) {
    ctx.Fail(kErrPrintFormat);
    return;
  }
  ctx.SetResult(0, BodyRecord(items));
}

void DOV_SvrDataManager::OnSheetFormat(CVerbContext& ctx) {
  const int kind = ctx.IntArg(1);
  DataItemMap sheet;
  if (!m_context.printFormats || !m_context.printFormats->LoadSheetFormat(kind, sheet)) {
    ctx.Fail(kErrSheetFormat);
    return;
  }
  ctx.SetResult(0, BodyRecord(sheet));
}

std::string DOV_SvrDataManager::DatabasePassword() {
  // Without a settings object this falls back to the same default password the constructor gives
  // the base class.
  return m_context.settings ? m_context.settings->LoadDBPassword() : CDovraSvrIniFile::kDefaultDBPassword;
}

bool DOV_SvrDataManager::ConnectTo(const std::string& path) {
  // The base class must open m_conn first, as everything below works through it.
  if (!CServerDataManager::ConnectTo(path)) {
    WriteTrace("[DOV_SvrDataManager::ConnectTo] ▲ ベースクラス接続失敗\n");
    return false;
  }
  // A new table member has to be added to this list, or it is left without the connection. The
  // search view is set separately because this list holds only CTableBase pointers.
  for (CTableBase* table : std::initializer_list<CTableBase*>{
           &m_personTable, &m_iniDovraTable, &m_dovraTable, &m_templateTable, &m_printTemplateTable,
           &m_printFormatTable, &m_clinicInfoTable, &m_fixedChargeTable})
    table->SetConnection(&m_conn);
  m_searchView.SetConnection(&m_conn);
  WriteTrace("[DOV_SvrDataManager::ConnectTo] 各テーブルへの接続を設定\n");
  struct Counter {
    const char* counter;
    const char* failText;
    const char* valueText;
  };
  // The rows must stay in the order of the tables array below, since one index pairs each table
  // with its counter and its trace texts.
  static const Counter kCounters[] = {
      {"個人情報カウンタ", "[DOV_SvrDataManager::ConnectTo] ▲▲  個人情報カウンタ取得失敗\n",
       "[DOV_SvrDataManager::ConnectTo] □ 個人情報カウンタ Max   = %d\n"},
      {"初診カルテカウンタ", "[DOV_SvrDataManager::ConnectTo] ▲▲  初診カルテカウンタ取得失敗\n",
       "[DOV_SvrDataManager::ConnectTo] □ 初診カルテカウンタ Max = %d\n"},
      {"カルテカウンタ", "[DOV_SvrDataManager::ConnectTo] ▲▲  カルテカウンタ取得失敗\n",
       "[DOV_SvrDataManager::ConnectTo] □ カルテカウンタ Max     = %d\n"},
  };
  try {
    int values[3] = {0, 0, 0};
    CTableBase* tables[3] = {&m_personTable, &m_iniDovraTable, &m_dovraTable};
    for (int i = 0; i < 3; ++i) {
      CTableBase& t = *tables[i];
      // The counter's name is set before the highest ID is asked for. One counter that cannot be
      // read makes the whole connect fail.
      t.SetCounterTableName(kCounters[i].counter);
      if (t.GetMaxID(&values[i]) != 0) {
        WriteTraceText(kCounters[i].failText);
        return false;
      }
    }
    // The values are traced only after all three have been read, so a failed connect shows no
    // partial set.
    for (int i = 0; i < 3; ++i) WriteTrace(kCounters[i].valueText, values[i]);
  } catch (const CDbError& e) {
    WriteTrace("[DOV_SvrDataManager::ConnectTo] *** Com ERROR *** %s \n", e.what());
    return false;
  }
  return true;
}

int DOV_SvrDataManager::CreateDBFile(const std::string& path) {
  const int rc = CServerDataManager::CreateDBFile(path);
  if (rc != 0) return rc;
  try {
    CTableBase clinic(&m_conn, "診療所情報");
    // The table is emptied first so that the row added below is the only clinic row of a new
    // database. It starts with an empty clinic name.
    clinic.DeleteAll();
    DataItemMap row;
    DataItem name("診療所名", kKindText);
    name.SetValueFromText(kKindText, "");
    row.items["診療所名"] = name;
    // A row built by hand needs its item entered in both the map and the name list.
    row.nameList.push_back("診療所名");
    clinic.Add(row);
  } catch (const CDbError& e) {
    WriteTrace("[DOV_SvrDataManager::CreateDBFile] *** Com ERROR *** %s \n", e.what());
    m_nLastResult = kErrDatabase;
  }
  // Still the base class's result, unless the catch above has replaced it with the database error.
  return m_nLastResult;
}

bool DOV_SvrDataManager::GetAllTableList(std::vector<std::string>& list) {
  // The fixed names go in before anything can fail, so the list is usable even when the result is
  // false; it then lacks some or all of the template tables.
  list = FixedTables();
  if (!IsConnected()) return false;
  try {
    CTableBase templates(&m_conn, "雛型一覧");
    std::vector<DataItemMap> rows;
    if (templates.GetAll("種類, 名称", rows) != 0) return false;
    for (const DataItemMap& row : rows) {
      const std::string name = ItemText(row, "名称");
      if (!name.empty()) list.push_back(name);
    }
    return true;
  } catch (const CDbError& e) {
    WriteTrace("[DOV_SvrDataManager::GetAllTableList] *** Com ERROR *** %s \n", e.what());
    return false;
  }
}

// Each figure is read on its own, and one that cannot be read keeps the default of ChartFileInfo.
// Without a connection the whole result is defaults.
ChartFileInfo DOV_SvrDataManager::GetFileInfo() {
  ChartFileInfo info;
  if (!IsConnected()) return info;
  try {
    CTableBase charts(&m_conn, "カルテ");
    std::vector<DataItemMap> rows;
    // MIN and MAX without grouping give one row even for an empty table. JapaneseDate then turns a
    // text that holds no date into an empty string.
    if (charts.Select("SELECT MIN(\"診療日\") AS dtMin, MAX(\"診療日\") AS dtMax FROM \"カルテ\"", rows) == 0 &&
        !rows.empty()) {
      info.firstDate = JapaneseDate(ItemText(rows[0], "dtMin"));
      info.lastDate = JapaneseDate(ItemText(rows[0], "dtMax"));
    }
    int n = 0;
    if (CTableBase(&m_conn, "個人情報").GetCount(&n) == 0) info.persons = n;
    if (CTableBase(&m_conn, "初診カルテ").GetCount(&n) == 0) info.iniCharts = n;
    // Only charts of 種類 0 are counted, while the date range above covers all rows of the table.
    if (charts.GetCount("\"種類\"=0", &n) == 0) info.charts = n;
    CTableBase templates(&m_conn, "雛型一覧");
    for (int kind = 1; kind <= 3; ++kind) {
      std::vector<DataItemMap> list;
      if (templates.Select("\"種類\"=" + std::to_string(kind), "\"名称\"", list) != 0) continue;
      // Kinds 1 to 3 are kept at indexes 0 to 2. The flag tells a kind that was read and has no
      // templates from one whose query failed.
      info.templatesRead[kind - 1] = true;
      for (const DataItemMap& row : list) {
        std::string name = ItemText(row, "名称");
        const std::size_t slash = name.find('\\');
        // Only the part behind the first backslash is shown: "はがき\春" gives "春". A name without one
        // is kept whole.
        if (slash != std::string::npos) name = name.substr(slash + 1);
        info.templates[kind - 1].push_back(name);
      }
    }
  } catch (const CDbError& e) {
    // What was filled in before the error is still returned.
    WriteTrace("[CFileInfoDialog::OnInitDialog] *** Com ERROR *** %s \n", e.what());
  }
  return info;
}
