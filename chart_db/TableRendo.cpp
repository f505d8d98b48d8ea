/*
 * Reads and writes the entries booked on accounts and remembers one step for undo. Add and
 * UpdateEntry record that step in a RendoUndo object, which several table objects can share, and a
 * later change replaces it. Undo then deletes the added row or writes the earlier values back
 * through WriteEntry, which records nothing itself. Range deletes and account merges leave the
 * undo record alone.
 */
#include "TableRendo.h"

#include "DbError.h"
#include "TableAccountItem.h"
#include "Trace.h"

namespace {

SqlValue Int(int v) { return SqlValue{static_cast<std::int64_t>(v)}; }

}  // namespace

// An nID of 0 is what Undo takes as nothing to undo; resetting the kind alone would not be enough.
void RendoUndo::Clear() {
  kind = kNone;
  nID = 0;
  entry = RendoEntry();
  entry.date = OleDateTime(2000, 1, 1, 0, 0, 0);
}

// Missing or NULL columns become 0 or empty text, and a missing date becomes 1.0, so the result
// does not show which columns were NULL.
RendoEntry ReadRendoEntry(const CRecordset& rs) {
  RendoEntry e;
  e.nID = rendodb::ReadInt(rs, "ID");
  e.nAmount = rendodb::ReadInt(rs, "金額");
  e.date = rendodb::ReadDate(rs, rs.FindField("日付"));
  e.nAccountID = rendodb::ReadInt(rs, "勘定科目ID");
  e.nPartnerID = rendodb::ReadInt(rs, "取引先ID");
  e.nChartID = rendodb::ReadInt(rs, "カルテID");
  e.sRemark = rendodb::ReadText(rs, "備考");
  return e;
}

CTableRendo::CTableRendo() : m_undo(std::make_shared<RendoUndo>()) { SetTableName(kTableName); }

// Passing the same undo object to several tables lets one of them undo what another recorded. A
// null pointer is replaced by a fresh object, since the methods use m_undo without a check.
CTableRendo::CTableRendo(CDBConnection* conn, std::shared_ptr<RendoUndo> undo)
    : CTableBase(conn, kTableName), m_undo(undo ? std::move(undo) : std::make_shared<RendoUndo>()) {}

void CTableRendo::ResetError() {
  m_nError = 0;
  m_strError.clear();
}

int CTableRendo::Update(const std::string& setList, const std::string& where) {
  return CTableBase::Update(setList, where);
}

int CTableRendo::GetEntry(int id, RendoEntry& entry) {
  ResetError();
  CRecordset rs = Conn().Execute("SELECT * FROM " + TableIdent() + " WHERE \"ID\" = ?", {Int(id)});
  if (rs.IsEOF()) {
    m_nError = ERR_RECORD_NOT_FOUND;
    return m_nError;
  }
  entry = ReadRendoEntry(rs);
  entry.date.SetStatus(OleDateTime::valid);
  return 0;
}

int CTableRendo::Add(RendoEntry& entry, int* newId) {
  ResetError();
  // Columns, marks and params have to grow together, one of each per optional value. A partner or
  // chart ID of 0 and an empty remark are left out of the insert, so those columns get the table's
  // default.
  std::string columns = "\"日付\", \"勘定科目ID\", \"金額\"";
  std::string marks = "?, ?, ?";
  std::vector<SqlValue> params = {rendodb::DayValue(entry.date), Int(entry.nAccountID), Int(entry.nAmount)};
  if (entry.nPartnerID != 0) {
    columns += ", \"取引先ID\"";
    marks += ", ?";
    params.push_back(Int(entry.nPartnerID));
  }
  if (entry.nChartID != 0) {
    columns += ", \"カルテID\"";
    marks += ", ?";
    params.push_back(Int(entry.nChartID));
  }
  if (!entry.sRemark.empty()) {
    columns += ", \"備考\"";
    marks += ", ?";
    params.emplace_back(entry.sRemark);
  }
  int id = 0;
  InTransaction("CTableRendo::Add", [&] {
    Conn().Execute("INSERT INTO " + TableIdent() + " (" + columns + ") values (" + marks + ")", params);
    id = static_cast<int>(Conn().LastInsertId());
    return 0;
  });
  entry.nID = id;
  if (newId) *newId = id;
  // Recorded only after the transaction call has returned; an exception leaves the previous undo
  // step in place.
  m_undo->kind = RendoUndo::kAdd;
  m_undo->nID = entry.nID;
  m_undo->entry = entry;
  return 0;
}

// A partner or chart ID of 0 leaves the stored column as it is, while an empty remark is written
// as NULL. The entry's ID is bound last, for the WHERE.
int CTableRendo::WriteEntry(const RendoEntry& entry) {
  std::string set = "\"日付\" = ?, \"勘定科目ID\" = ?, \"金額\" = ?";
  std::vector<SqlValue> params = {rendodb::DayValue(entry.date), Int(entry.nAccountID), Int(entry.nAmount)};
  if (entry.nPartnerID != 0) {
    set += ", \"取引先ID\" = ?";
    params.push_back(Int(entry.nPartnerID));
  }
  if (entry.nChartID != 0) {
    set += ", \"カルテID\" = ?";
    params.push_back(Int(entry.nChartID));
  }
  set += ", \"備考\" = ?";
  params.push_back(entry.sRemark.empty() ? SqlValue{} : SqlValue{entry.sRemark});
  params.push_back(Int(entry.nID));
  return UpdateStatement("UPDATE " + TableIdent() + " SET " + set + " WHERE \"ID\" = ?", params);
}

int CTableRendo::UpdateEntry(const RendoEntry& entry) {
  ResetError();
  // Undo must be able to put back what the update overwrites.
  RendoEntry before;
  // When no row has this ID, the earlier undo step is kept and the caller gets the code from
  // WriteEntry.
  const bool found = GetEntry(entry.nID, before) == 0;
  const int code = WriteEntry(entry);
  if (found) {
    m_undo->kind = RendoUndo::kUpdate;
    m_undo->nID = entry.nID;
    m_undo->entry = before;
  }
  return code;
}

int CTableRendo::DeleteWith(const char* where, const std::string& filter, const OleDateTime& from,
                            const OleDateTime& to) {
  ResetError();
  std::string shown = filter;
  // The filter must hold exactly two marks, from before to. The 7 is the length of "? AND ?", so
  // the trace reads, for example, BETWEEN #2024/04/01# AND #2024/04/30#.
  const auto at = shown.find("? AND ?");
  if (at != std::string::npos)
    shown.replace(at, 7, "#" + rendodb::DayText(from) + "# AND #" + rendodb::DayText(to) + "#");
  WriteTrace("%s sFilter = <%s>\n", where, shown.c_str());
  try {
    ExecuteInTransaction("DELETE FROM " + TableIdent() + " WHERE " + filter,
                         {rendodb::DayValue(from), rendodb::DayValue(to)});
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Delete) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

// BETWEEN includes both ends. Rows with a NULL date match neither this filter nor the NOT BETWEEN
// of DeleteRangeOut.
int CTableRendo::DeleteRangeIn(const OleDateTime& from, const OleDateTime& to) {
  return DeleteWith("[CTableRendo::DeleteRangeIn]", "\"日付\" BETWEEN ? AND ?", from, to);
}

int CTableRendo::DeleteRangeOut(const OleDateTime& from, const OleDateTime& to) {
  return DeleteWith("[CTableRendo::DeleteRangeOut]", "\"日付\" NOT BETWEEN ? AND ?", from, to);
}

int CTableRendo::CountByAccount(int accountId, unsigned* count) {
  ResetError();
  // Zeroed before the query, so the caller has a defined value even if Execute throws.
  if (count) *count = 0;
  CRecordset rs =
      Conn().Execute("SELECT COUNT(*) AS counts FROM " + TableIdent() + " WHERE \"勘定科目ID\" = ?", {Int(accountId)});
  if (!rs.IsEOF() && count) *count = static_cast<unsigned>(rs.GetInt64(0));
  return 0;
}

int CTableRendo::GetSpan(OleDateTime* first, OleDateTime* last, int* count) {
  ResetError();
  // An aggregate without GROUP BY yields one row even for an empty table. Both dates are then NULL
  // and read as 1.0, so the count of 0 is what shows that there is no span.
  CRecordset rs = Conn().Execute("SELECT MIN(\"日付\") AS startDate, MAX(\"日付\") AS endDate, COUNT(*) AS counts FROM " +
                                 TableIdent());
  if (rs.IsEOF()) return 0;
  if (first) *first = rendodb::ReadDate(rs, 0);
  if (last) *last = rendodb::ReadDate(rs, 1);
  if (count) *count = static_cast<int>(rs.GetInt64(2));
  return 0;
}

int CTableRendo::FindByAccountAndChart(int accountId, int chartId, RendoEntry& entry) {
  ResetError();
  CRecordset rs = Conn().Execute("SELECT * FROM " + TableIdent() + " WHERE \"勘定科目ID\" = ? AND \"カルテID\" = ?",
                                 {Int(accountId), Int(chartId)});
  // The code is only returned; unlike in GetEntry, m_nError stays 0. If several rows match, the
  // first one delivered is used, and no order is set.
  if (rs.IsEOF()) return ERR_RECORD_NOT_FOUND;
  entry = ReadRendoEntry(rs);
  return 0;
}

int CTableRendo::MergeAccount(int fromId, int toId, CTableAccountItem* accounts, bool deleteFrom) {
  ResetError();
  return InTransaction(
      "CTableRendo::MergeAccount",
      [&] {
        // Entries move before the account is deleted, and a non-zero code skips the delete, so no
        // entry is left pointing at a removed account. Merging 5 into 3 turns each 5 into 3 and
        // then deletes account 5, if deleteFrom is set and a table is given.
        int code = UpdateStatement("UPDATE " + TableIdent() + " SET \"勘定科目ID\" = ? WHERE \"勘定科目ID\" = ?",
                                   {Int(toId), Int(fromId)});
        if (code == 0 && deleteFrom && accounts) {
          code = accounts->Delete(fromId);
          // The accounts object keeps its own error state, so its code is copied into this one.
          if (code != 0) m_nError = code;
        }
        return code;
      },
      kErrAdd);
}

int CTableRendo::Undo() {
  ResetError();
  if (m_undo->nID == 0) return kErrNothingToUndo;
  // An added row is removed by its ID; an updated one gets back the values that UpdateEntry read
  // before writing.
  return InTransaction("CTableRendo::Undo", [&] {
    int code = 0;
    if (m_undo->kind == RendoUndo::kAdd)
      code = Delete(m_undo->nID);
    else if (m_undo->kind == RendoUndo::kUpdate)
      code = WriteEntry(m_undo->entry);
    if (code != 0) m_nError = code;
    return code;
  });
}

void CTableRendo::ClearUndo() { m_undo->Clear(); }
