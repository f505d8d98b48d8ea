/*
 * Keeps each patient's fixed amounts as comma-separated text, one column per fee kind. Get splits
 * the text into integers, and AddOrUpdate joins them again and makes the patient's row if needed.
 * Both map the fee kind to its column first and stop before touching the database when there is
 * none.
 */
#include "FixedChargeTable.h"

#include "DbError.h"
#include "TableErrors.h"
#include "Trace.h"

namespace {

// The column of a fee kind; null for any other kind.
const char* ColumnOfKind(int kind) {
  // Column names come from this fixed set alone, so a caller's number never gets into the SQL as a
  // name.
  switch (kind) {
    case 1: return "治療代";
    case 2: return "往診料";
    case 3: return "雑費";
    default: return nullptr;
  }
}

std::string PatientFilter(int patientId) { return "顧客ID=" + std::to_string(patientId); }

}  // namespace

CFixedChargeTable::CFixedChargeTable() : CTableBase(nullptr, kTableName) {}

CFixedChargeTable::CFixedChargeTable(CDBConnection* conn) : CTableBase(conn, kTableName) {}

int CFixedChargeTable::Add(int patientId, int* newId) {
  m_nError = 0;
  m_strError.clear();
  DataItemMap row;
  row["顧客ID"] = DataItem("顧客ID", kKindLong);
  row["顧客ID"].SetValue(kKindLong, patientId);
  return CTableBase::Add(row, newId);
}

int CFixedChargeTable::Get(int patientId, int kind, std::vector<int>& amounts) {
  m_nError = 0;
  m_strError.clear();
  amounts.clear();
  const char* column = ColumnOfKind(kind);
  if (!column) {
    WriteTrace("[CFixedChargeTable::Get] ▲種類不正 kind = %d\n", kind);
    return m_nError = kErrSearchFailed;
  }
  std::vector<DataItemMap> rows;
  // Ordered by ID, so if a patient had several rows, the one with the lowest ID would count.
  const int code = Select("顧客ID=?1", "ID", rows, {std::int64_t{patientId}});
  if (code != 0 || rows.empty()) return code;
  const std::string text = rows.front()[column].GetText();
  // Without this return the loop below would add one amount for an empty text, and "no amounts"
  // would look like one charge.
  if (text.empty()) return code;
  std::size_t start = 0;
  // "3000,1500" is cut at position 4 into 3000; start moves to 5, no further comma is found, and
  // 1500 is added as the last amount.
  while (true) {
    const std::size_t comma = text.find(',', start);
    amounts.push_back(LeadingInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return code;
}

int CFixedChargeTable::AddOrUpdate(int patientId, int kind, const std::vector<int>& amounts) {
  m_nError = 0;
  m_strError.clear();
  const char* column = ColumnOfKind(kind);
  if (!column) {
    WriteTrace("[CFixedChargeTable::AddOrUpdate] ▲種類不正 kind = %d\n", kind);
    return m_nError = kErrUpdateFailed;
  }
  std::string list;
  // Amounts 3000 and 1500 become "3000,1500". An empty list gives an empty text, which Get reads
  // back as no amounts.
  for (int amount : amounts) {
    if (!list.empty()) list += ',';
    list += std::to_string(amount);
  }
  try {
    int rows = 0;
    int code = GetCount(PatientFilter(patientId), &rows);
    if (code != 0) return m_nError = code;
    CTransaction tx(Conn());
    // The patient's row is made only when there is none: an empty list of
    // one kind does not mean that the row is missing.
    if (rows == 0) {
      int newId = 0;
      code = Add(patientId, &newId);
      if (code != 0) return m_nError = code;
    }
    // The record form: the list is a bound value, held to the column's length.
    DataItemMap row;
    // The record holds just this kind's column, so the amounts of the other two kinds are not part
    // of the update.
    row[column] = DataItem(column, kKindText);
    row[column].SetValueFromText(kKindText, list);
    code = CTableBase::Update(PatientFilter(patientId), row);
    if (code != 0) return m_nError = code;
    // Reached only when both the insert, if one was needed, and the update have succeeded; the
    // returns above leave without a commit.
    tx.Commit();
  } catch (const CDbError& e) {
    // Code and text are kept before the exception goes on, so a caller that catches it can still
    // ask the table for them.
    m_strError = e.what();
    m_nError = kErrUpdateFailed;
    WriteTrace("[CFixedChargeTable::AddOrUpdate] *** Com ERROR ***[%s]\n", e.what());
    throw;
  }
  return 0;
}
