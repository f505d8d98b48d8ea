/*
 * Works out the cash balance before a given day from two sums over the view, one per 仕分けID.
 */
#include "ViewRendo.h"

#include "DbError.h"
#include "TableAccountItem.h"

CViewRendo::CViewRendo() { SetTableName(kViewName); }

CViewRendo::CViewRendo(CDBConnection* conn) : CTableBase(conn, kViewName) {}

int CViewRendo::GetBalance(const OleDateTime& date, int* balance) {
  m_nError = 0;
  m_strError.clear();
  if (balance) *balance = 0;
  long long sums[2] = {0, 0};
  try {
    for (int kind = 1; kind <= 2; ++kind) {
      CRecordset rs = Conn().Execute(
          "SELECT SUM(\"金額\") AS 合計 FROM " + TableIdent() + " WHERE \"日付\" < ? AND \"仕分けID\" = ?",
          {rendodb::DayValue(date), SqlValue{static_cast<std::int64_t>(kind)}});
      // SUM over no rows is NULL, which leaves the sum at 0.
      if (!rs.IsEOF() && !rs.IsNull(0)) sums[kind - 1] = rs.GetInt64(0);
    }
  } catch (const CDbError& e) {
    m_strError = e.Description();
    m_nError = kErrQuery;
    return m_nError;
  }
  // Sums of 5000 in and 1200 out give 3800.
  if (balance) *balance = static_cast<int>(sums[0] - sums[1]);
  return 0;
}
