/*
 * Tests run from cheap to costly and stop at the first failure: path, leading bytes, connection,
 * then the tables and columns listed in kTables. The failing step writes its reason to problem; on
 * success problem keeps its earlier content.
 */
#include "CashBookFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "DBConnection.h"
#include "DbError.h"
#include "TableBase.h"

namespace {

struct NeededTable {
  const char* name;
  std::vector<std::string> columns;
};

const NeededTable kTables[] = {
    {"勘定科目",
     {"ID", "科目名称", "レベル", "子フラグ", "親科目ID", "仕分けID", "階層番号", "有効開始日使用",
      "有効終了日使用", "有効開始日", "有効終了日", "表示幅", "印刷幅", "備考"}},
    {"出納簿", {"ID", "日付", "勘定科目ID", "金額", "取引先ID", "カルテID", "備考"}},
};

// Every SQLite database file begins with these 16 bytes; an empty file,
// which SQLite would take for an empty database, does not.
bool HasSqliteHeader(const std::string& path) {
  static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  std::ifstream in(path, std::ios::binary);
  // A file shorter than 16 bytes fails the read, so the comparison is skipped and the result is
  // false.
  char head[16] = {};
  return in.read(head, sizeof head) && std::equal(head, head + 16, kHeader);
}

}  // namespace

bool IsCashBookDatabase(const std::string& path, std::string& problem, CLockWait* wait) {
  std::error_code ec;
  // With ec, a file system error counts as a missing file instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    problem = "ファイルがありません";
    return false;
  }
  if (!HasSqliteHeader(path)) {
    problem = "データベースファイルではありません";
    return false;
  }
  CDBConnection conn;
  conn.SetPassword("");
  // SQLite stores write-ahead mode in the file itself, so turning it on would alter the cash book.
  conn.SetUseWriteAheadLog(false);
  conn.SetLockWait(wait);
  if (conn.Connect(path) != 0) {
    problem = conn.GetLastErrorText();
    return false;
  }
  try {
    for (const NeededTable& t : kTables) {
      std::vector<DataItem> have;
      CTableBase(&conn, t.name).GetTableColumns(have);
      // An absent table shows up here as an empty column list.
      if (have.empty()) {
        problem = std::string("テーブルがありません: ") + t.name;
        return false;
      }
      for (const std::string& c : t.columns) {
        // Order and extra columns don't matter; 出納簿 lacking only 備考 yields "列がありません: 出納簿.備考".
        if (std::none_of(have.begin(), have.end(), [&](const DataItem& h) { return h.name == c; })) {
          problem = std::string("列がありません: ") + t.name + "." + c;
          return false;
        }
      }
    }
  } catch (const CDbError& e) {
    problem = e.what();
    return false;
  }
  return true;
}
