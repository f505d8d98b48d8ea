// The rows a query gives, read one at a time as ADO's recordset offered them:
// the recordset is positioned on the first row when it is opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "SqlValue.h"
#include "StatementCache.h"

class CRecordset {
 public:
  // No recordset (what a statement without result columns gives).
  CRecordset() = default;
  // Takes the statement for its use (already stepped once; hasRow tells
  // whether that step gave a row) and releases it when closed.
  CRecordset(std::shared_ptr<CPreparedStatement> stmt, bool hasRow);
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;
  CRecordset(CRecordset&& other) noexcept;
  CRecordset& operator=(CRecordset&& other) noexcept;
  ~CRecordset();

  // True while the recordset holds a query's result.
  bool IsOpen() const { return m_stmt != nullptr; }
  // True past the last row (and for a closed recordset).
  bool IsEOF() const { return m_stmt == nullptr || !m_hasRow; }
  // Moves to the next row. Throws CDbError when the step fails.
  void MoveNext();
  void Close();

  int GetFieldCount() const;
  // Valid while the recordset stays open.
  std::string_view GetFieldName(int i) const;
  // The ADO type of the field: by the declared type of the column it comes
  // from, else (an expression, a word the table does not know) by the
  // storage class of the current row's value.
  int GetFieldType(int i) const;
  // Index of the field of that name (ASCII case ignored, as Jet does); -1 when none.
  int FindField(std::string_view name) const;
  // The items of a row without values, in the order of a record's items.
  const CPreparedStatement::RowItems& ItemsOfRow() const;

  // The current row's value: its storage class (SQLITE_INTEGER, SQLITE_FLOAT,
  // SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL) and its content.
  int GetStorageType(int i) const;
  bool IsNull(int i) const;
  std::int64_t GetInt64(int i) const;
  double GetDouble(int i) const;
  std::string GetText(int i) const;
  // The text without a copy; valid until the recordset moves or closes.
  std::string_view GetTextView(int i) const;
  SqlValue GetValue(int i) const;

 private:
  // The statement's fields, learnt on first need for this use.
  void ReadFields() const;

  std::shared_ptr<CPreparedStatement> m_prepared;
  sqlite3_stmt* m_stmt = nullptr;
  bool m_hasRow = false;
};
