// The prepared statements of one connection, kept by their SQL text and
// reused: preparing costs more than most of the statements the servers run.
// A statement is reset and its parameters cleared after each use. When the
// cache lets statements go (the connection closes, the schema changes), a
// statement in use stays valid for its user, who finalises it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DataItemMap.h"

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement and what its current use has learnt about the
// fields of its rows.
class CPreparedStatement {
 public:
  explicit CPreparedStatement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
  ~CPreparedStatement();
  CPreparedStatement(const CPreparedStatement&) = delete;
  CPreparedStatement& operator=(const CPreparedStatement&) = delete;

  sqlite3_stmt* Get() const { return m_stmt; }
  // Ends a use: the statement is reset, with its parameters cleared, for
  // the next one; a statement the cache no longer keeps goes with its last
  // user.
  void Release();

  // The fields of the rows, as the recordset reads them: learnt once per
  // use (a schema change may have given the statement other columns). The
  // names are SQLite's own, valid while the use lasts.
  struct Field {
    std::string_view name;
    std::string declared;  // the declared type, as the last use found it
    int adoType = 0;       // from the declared type; 0 when the column has none the table knows
  };
  std::vector<Field> fields;
  bool fieldsRead = false;
  // The items of a row without values, in the code-page-932 order of the
  // field names (a record's order), one per name (of fields of the same
  // name the later one wins); the field each takes its value from; whether
  // its kind follows the value (a field without a declared type the table
  // knows). Kept from use to use while the fields' names and types stay
  // those it was made for.
  struct RowItems {
    DataItems items;
    std::vector<int> fields;
    std::vector<char> kindByValue;
  };
  RowItems rowItems;
  std::vector<std::string> rowItemNames;
  std::vector<int> rowItemTypes;
  bool rowItemsChecked = false;

 private:
  friend class CStatementCache;
  sqlite3_stmt* m_stmt;
  bool m_inUse = false;
  std::uint64_t m_lastUse = 0;
};

class CStatementCache {
 public:
  // Statements kept at most; the one unused longest goes first. The servers
  // run a few dozen different statements; texts that carry values of their
  // own (a WHERE text of a request) would otherwise pile up.
  static constexpr std::size_t kMaxStatements = 128;

  CStatementCache() = default;
  ~CStatementCache() { Clear(); }
  CStatementCache(const CStatementCache&) = delete;
  CStatementCache& operator=(const CStatementCache&) = delete;

  // A statement of the text ready to run: the kept one when it is free,
  // else a new one, kept when keep is set and no kept one is in use. Null
  // for a text without a statement (blanks, comments). Throws CDbError when
  // the text does not prepare or holds more than one statement.
  std::shared_ptr<CPreparedStatement> Acquire(sqlite3* db, const std::string& sql, bool keep);
  // Lets every statement go.
  void Clear();
  std::size_t Size() const { return m_statements.size(); }

 private:
  // Lets the statement unused longest go when the cache is full; false when
  // every kept statement is in use.
  bool MakeRoom();

  std::unordered_map<std::string, std::shared_ptr<CPreparedStatement>> m_statements;
  std::uint64_t m_uses = 0;
};
