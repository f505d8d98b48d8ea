// The visit charts (table カルテ): every visit of a patient is one row tied
// to the first-visit chart of its course of treatment by 初診ID. 種類 0 is
// a return visit, 1 the row of the first visit's own fees (written by the
// first-visit chart table). With a template, the chart's template values are
// one row in the template's own table, tied to it by 親ID.
#pragma once

#include <string>
#include <vector>

#include "ChartTable.h"
#include "DovraData.h"
#include "OleDate.h"

class CDovraTable : public CChartTable {
 public:
  static constexpr const char* kTableName = "カルテ";
  static constexpr const char* kCounterTableName = "カルテカウンタ";

  CDovraTable();
  // Bound to カルテ with its counter table on the connection.
  explicit CDovraTable(CDBConnection* conn);

  using CTableBase::AddWithID;
  using CTableBase::Select;
  using CTableBase::Update;

  // *id: -1 for a new ID from the counter table, or the ID to use; out: the ID.
  int AddWithID(CDovraData& chart, int* id);
  // The row named by the chart's ID and 種類 (an update never changes a
  // row's kind: another kind matches no row and gives 23) and its template row.
  int Update(CDovraData& chart);
  // Every visit row of a first-visit chart; their template rows stay.
  int DeleteByIniDovra(int iniDovraId);
  // One chart with its first visit's complaint ("_主訴・病名") and its
  // template values; 26 when missing.
  int GetByID(int id, CDovraData& chart);
  // Main items only; the order is a column of カルテ with ASC or DESC, else 17.
  int GetList(const std::vector<int>& ids, const std::string& order, std::vector<CDovraData>& charts);
  // The return visits (種類 0) of a first-visit chart.
  int GetByIniDovra(int iniDovraId, const std::string& order, std::vector<CDovraData>& charts);
  // The visits of a patient from the first day 00:00:00 to the last day
  // 23:59:59 ("%Y/%m/%d" texts; 17 without a query when one is no date),
  // each with its first visit's complaint, by 診療日. The order is not used.
  int GetByDate(int personId, const std::string& firstDate, const std::string& lastDate,
                const std::string& order, std::vector<CDovraData>& charts);
  // The row of kind 1 of a first-visit chart (0 and an empty chart when none).
  int GetFirstVisitRecord(int iniDovraId, CDovraData& chart);
  // The search's own join query; the order names a column of the alias k.
  int Select(const std::string& columns, const std::string& tables, const std::string& where,
             const std::string& order, std::vector<CDovraData>& charts, const std::vector<SqlValue>& params = {});
  // The earliest and the latest 診療日; both stay 1.0 when the table is empty.
  int GetDateRange(OleDateTime* first, OleDateTime* last);
};
