/*
 * Steps through a prepared statement's rows and converts their columns, while sharing what it
 * learns about the fields with later uses of the same statement. The statement arrives already
 * stepped once, MoveNext steps it further, and Close hands it back for reuse. Field names, types
 * and the row's item template live in the CPreparedStatement, not here; two flags there, cleared
 * when the cache hands the statement out again, tell whether they have been checked for this use.
 * Value getters test for the end first, so reading without a row gives NULL, zero or empty text.
 */
#include "Recordset.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <utility>

#include "ColumnTypes.h"
#include "Cp932.h"
#include "DbError.h"
#include "StatementCache.h"

namespace {

// NULL and blob values have no counterpart here and give adEmpty.
int AdoTypeOfStorage(int storage) {
  switch (storage) {
    case SQLITE_INTEGER: return adInteger;
    case SQLITE_FLOAT: return adDouble;
    case SQLITE_TEXT: return adVarWChar;
    default: return adEmpty;
  }
}

}  // namespace

CRecordset::CRecordset(std::shared_ptr<CPreparedStatement> stmt, bool hasRow)
    : m_prepared(std::move(stmt)), m_stmt(m_prepared ? m_prepared->Get() : nullptr), m_hasRow(hasRow) {}

// The source is left closed, so its destructor does not release the statement the new owner is
// reading.
CRecordset::CRecordset(CRecordset&& other) noexcept
    : m_prepared(std::move(other.m_prepared)),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_hasRow(std::exchange(other.m_hasRow, false)) {}

CRecordset& CRecordset::operator=(CRecordset&& other) noexcept {
  if (this != &other) {
    // The statement held so far must be released first, or it would stay marked as in use. The
    // self-assignment test keeps this from closing the very recordset being moved.
    Close();
    m_prepared = std::move(other.m_prepared);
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
  // Cleared before the throw, so a failed recordset reads as finished. It also stops further
  // steps, since stepping a finished statement would start the query over.
  m_hasRow = false;
  if (rc != SQLITE_DONE) {
    std::string msg = sqlite3_errmsg(sqlite3_db_handle(m_stmt));
    throw CDbError(rc, msg);
  }
}

void CRecordset::Close() {
  // Release resets the statement and must come before the pointer is dropped. A second Close finds
  // no pointer and does nothing.
  if (m_prepared) m_prepared->Release();
  m_prepared.reset();
  m_stmt = nullptr;
  m_hasRow = false;
}

void CRecordset::ReadFields() const {
  CPreparedStatement& p = *m_prepared;
  if (p.fieldsRead) return;
  const int n = sqlite3_column_count(m_stmt);
  // Taken before the resize: when the column count has changed, the stored types can't be matched
  // by position and each is parsed again.
  const bool fieldsKnown = p.fields.size() == static_cast<std::size_t>(n);
  p.fields.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    CPreparedStatement::Field& f = p.fields[static_cast<std::size_t>(i)];
    const char* name = sqlite3_column_name(m_stmt, i);
    f.name = name ? std::string_view(name) : std::string_view();
    // The declared type is parsed again only when it is not the one the
    // statement's last use found.
    const char* decl = sqlite3_column_decltype(m_stmt, i);
    const std::string_view declared = decl ? std::string_view(decl) : std::string_view();
    if (!fieldsKnown || declared != f.declared) {
      const ColumnType t = ColumnTypeOfDeclared(declared);
      f.declared.assign(declared);
      f.adoType = t.known ? t.adoType : adEmpty;
    }
  }
  p.fieldsRead = true;
}

int CRecordset::GetFieldCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

std::string_view CRecordset::GetFieldName(int i) const {
  if (!m_stmt || i < 0 || i >= GetFieldCount()) return std::string_view();
  ReadFields();
  return m_prepared->fields[static_cast<std::size_t>(i)].name;
}

int CRecordset::GetFieldType(int i) const {
  if (!m_stmt || i < 0 || i >= GetFieldCount()) return adEmpty;
  ReadFields();
  const int declared = m_prepared->fields[static_cast<std::size_t>(i)].adoType;
  // A field without a known declared type may change its type from row to row, as it follows the
  // current value.
  return declared != adEmpty ? declared : AdoTypeOfStorage(GetStorageType(i));
}

// Builds the template at most once per use, and rebuilds it only when the field names or types
// differ from those it was last built for. A repeated query thus skips the sorting.
const CPreparedStatement::RowItems& CRecordset::ItemsOfRow() const {
  static const CPreparedStatement::RowItems kNone;
  if (!m_stmt) return kNone;
  ReadFields();
  CPreparedStatement& p = *m_prepared;
  if (p.rowItemsChecked) return p.rowItems;
  const std::size_t n = p.fields.size();
  bool same = p.rowItemNames.size() == n;
  for (std::size_t i = 0; same && i < n; ++i)
    same = p.rowItemNames[i] == p.fields[i].name && p.rowItemTypes[i] == p.fields[i].adoType;
  if (!same) {
    p.rowItemNames.clear();
    p.rowItemTypes.clear();
    std::vector<int> order;
    for (std::size_t i = 0; i < n; ++i) {
      p.rowItemNames.emplace_back(p.fields[i].name);
      p.rowItemTypes.push_back(p.fields[i].adoType);
      order.push_back(static_cast<int>(i));
    }
    // Fields of the same name stay in their order: the later one wins.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return cp932::compare(p.fields[static_cast<std::size_t>(a)].name, p.fields[static_cast<std::size_t>(b)].name) < 0;
    });
    // Of names that sort as one, the first is the key and the last field
    // gives the item, as when the items go in one by one.
    CPreparedStatement::RowItems row;
    auto field = [&](std::size_t k) -> const CPreparedStatement::Field& {
      return p.fields[static_cast<std::size_t>(order[k])];
    };
    // Each pass handles one group of equal names. For fields a, b, a the sorted order is 0, 2, 1:
    // the first group takes field 2, the next takes field 1, and row.fields becomes 2, 1.
    for (std::size_t k = 0; k < order.size();) {
      std::size_t last = k;
      while (last + 1 < order.size() && cp932::compare(field(last + 1).name, field(k).name) == 0) ++last;
      const CPreparedStatement::Field& f = field(last);
      // No kind is known from the declaration, so the item starts empty and is flagged as taking
      // its kind from the value.
      const bool byValue = f.adoType == adEmpty;
      // The keys arrive already sorted, so the end is the fitting place for each insertion.
      row.items.emplace_hint(row.items.end(), std::string(field(k).name),
                             DataItem(std::string(f.name), byValue ? kKindEmpty : ItemKindOfAdoType(f.adoType)));
      row.fields.push_back(order[last]);
      row.kindByValue.push_back(byValue ? 1 : 0);
      k = last + 1;
    }
    p.rowItems = std::move(row);
  }
  p.rowItemsChecked = true;
  return p.rowItems;
}

// An exact match anywhere beats an earlier one that differs in case: with fields "id" and "ID",
// asking for "ID" gives 1, while "Id" gives 0.
int CRecordset::FindField(std::string_view name) const {
  const int n = GetFieldCount();
  for (int i = 0; i < n; ++i)
    if (GetFieldName(i) == name) return i;
  for (int i = 0; i < n; ++i)
    if (cp932::equalsNoCase(GetFieldName(i), name)) return i;
  return -1;
}

// Ask for the type before reading a number as text; after such a conversion SQLite leaves the
// reported type undefined.
int CRecordset::GetStorageType(int i) const {
  return IsEOF() ? SQLITE_NULL : sqlite3_column_type(m_stmt, i);
}

bool CRecordset::IsNull(int i) const { return GetStorageType(i) == SQLITE_NULL; }

std::int64_t CRecordset::GetInt64(int i) const { return IsEOF() ? 0 : sqlite3_column_int64(m_stmt, i); }

double CRecordset::GetDouble(int i) const { return IsEOF() ? 0.0 : sqlite3_column_double(m_stmt, i); }

std::string CRecordset::GetText(int i) const { return std::string(GetTextView(i)); }

std::string_view CRecordset::GetTextView(int i) const {
  if (IsEOF()) return std::string_view();
  const unsigned char* t = sqlite3_column_text(m_stmt, i);
  // The byte count is asked after the text, so it fits the converted form, and text with embedded
  // zero bytes keeps its full length.
  const int n = sqlite3_column_bytes(m_stmt, i);
  return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n)) : std::string_view();
}

SqlValue CRecordset::GetValue(int i) const {
  switch (GetStorageType(i)) {
    case SQLITE_INTEGER: return GetInt64(i);
    case SQLITE_FLOAT: return GetDouble(i);
    case SQLITE_NULL: return std::monostate{};
    // Blobs also end up here and are returned as text.
    default: return GetText(i);
  }
}
