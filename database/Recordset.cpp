#include "Recordset.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

#include "Cp932.h"
#include "DbError.h"

CRecordset::CRecordset(sqlite3_stmt* stmt, bool hasRow) : m_stmt(stmt), m_hasRow(hasRow) {}

CRecordset::CRecordset(CRecordset&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_hasRow(std::exchange(other.m_hasRow, false)) {}

CRecordset& CRecordset::operator=(CRecordset&& other) noexcept {
  if (this != &other) {
    Close();
    m_stmt = std::exchange(other.m_stmt, nullptr);
    m_hasRow = std::exchange(other.m_hasRow, false);
  }
  return *this;
}

CRecordset::~CRecordset() { Close(); }

void CRecordset::MoveNext() {
  if (!m_stmt || !m_hasRow) return;
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return;
  m_hasRow = false;
  if (rc != SQLITE_DONE) {
    std::string msg = sqlite3_errmsg(sqlite3_db_handle(m_stmt));
    throw CDbError(rc, msg);
  }
}

void CRecordset::Close() {
  if (m_stmt) sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
  m_hasRow = false;
}

int CRecordset::GetFieldCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

std::string CRecordset::GetFieldName(int i) const {
  const char* n = m_stmt ? sqlite3_column_name(m_stmt, i) : nullptr;
  return n ? n : "";
}

std::string CRecordset::GetDeclaredType(int i) const {
  const char* t = m_stmt ? sqlite3_column_decltype(m_stmt, i) : nullptr;
  return t ? t : "";
}

int CRecordset::FindField(std::string_view name) const {
  const int n = GetFieldCount();
  for (int i = 0; i < n; ++i)
    if (GetFieldName(i) == name) return i;
  for (int i = 0; i < n; ++i)
    if (cp932::equalsNoCase(GetFieldName(i), name)) return i;
  return -1;
}

int CRecordset::GetStorageType(int i) const {
  return IsEOF() ? SQLITE_NULL : sqlite3_column_type(m_stmt, i);
}

bool CRecordset::IsNull(int i) const { return GetStorageType(i) == SQLITE_NULL; }

std::int64_t CRecordset::GetInt64(int i) const { return IsEOF() ? 0 : sqlite3_column_int64(m_stmt, i); }

double CRecordset::GetDouble(int i) const { return IsEOF() ? 0.0 : sqlite3_column_double(m_stmt, i); }

std::string CRecordset::GetText(int i) const {
  if (IsEOF()) return std::string();
  const unsigned char* t = sqlite3_column_text(m_stmt, i);
  const int n = sqlite3_column_bytes(m_stmt, i);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n)) : std::string();
}

SqlValue CRecordset::GetValue(int i) const {
  switch (GetStorageType(i)) {
    case SQLITE_INTEGER: return GetInt64(i);
    case SQLITE_FLOAT: return GetDouble(i);
    case SQLITE_NULL: return std::monostate{};
    default: return GetText(i);
  }
}
