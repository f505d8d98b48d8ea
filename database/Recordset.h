// The rows a query gives, read one at a time as ADO's recordset offered them:
// the recordset is positioned on the first row when it is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "SqlValue.h"

struct sqlite3_stmt;

class CRecordset {
 public:
  // No recordset (what a statement without result columns gives).
  CRecordset() = default;
  // Takes the statement (already stepped once; hasRow tells whether that step
  // gave a row).
  CRecordset(sqlite3_stmt* stmt, bool hasRow);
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
  std::string GetFieldName(int i) const;
  // The declared type of the column the field comes from; "" for expressions.
  std::string GetDeclaredType(int i) const;
  // Index of the field of that name (ASCII case ignored, as Jet does); -1 when none.
  int FindField(std::string_view name) const;

  // The current row's value: its storage class (SQLITE_INTEGER, SQLITE_FLOAT,
  // SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL) and its content.
  int GetStorageType(int i) const;
  bool IsNull(int i) const;
  std::int64_t GetInt64(int i) const;
  double GetDouble(int i) const;
  std::string GetText(int i) const;
  SqlValue GetValue(int i) const;

 private:
  sqlite3_stmt* m_stmt = nullptr;
  bool m_hasRow = false;
};
