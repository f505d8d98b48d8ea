// The first-visit charts (table 初診カルテ). A first-visit chart lives in
// three places that change together in one transaction: its own row, the
// visit row of kind 1 in カルテ that holds the first visit's fees, and, with
// a template, its row in the template's own table.
#pragma once

#include <string>
#include <vector>

#include "ChartTable.h"
#include "IniDovraData.h"

class CIniDovraTable : public CChartTable {
 public:
  static constexpr const char* kTableName = "初診カルテ";
  static constexpr const char* kCounterTableName = "初診カルテカウンタ";

  CIniDovraTable();
  // Bound to 初診カルテ with its counter table on the connection.
  explicit CIniDovraTable(CDBConnection* conn);

  using CTableBase::AddWithID;
  using CTableBase::Delete;
  using CTableBase::Select;
  using CTableBase::Update;

  // *id: -1 for a new ID from the counter table, or the ID to use; out: the
  // chart's ID. The main item "初診料" goes to the template row only.
  int AddWithID(CIniDovraData& chart, int* id);
  int Update(CIniDovraData& chart);
  // The chart and every row of カルテ that belongs to it; its template row stays.
  int Delete(int id) override;
  int Delete(int id, int /*unused*/) { return Delete(id); }
  // Every first-visit chart of the patient with their visits.
  int DeleteByPerson(int personId, int unused = 0);
  // One chart with its first-visit fees and its template values; 26 when missing.
  int GetByID(int id, CIniDovraData& chart);
  // Charts by ID or by patient, main items only. The order is a column of
  // 初診カルテ, optionally with ASC or DESC; anything else is refused with 17.
  int GetList(const std::vector<int>& ids, const std::string& order, std::vector<CIniDovraData>& charts);
  int GetByPerson(int personId, const std::string& order, std::vector<CIniDovraData>& charts);
  // The search's own join query (parts made by the search code only); each
  // chart completed. The order names a column of the alias i.
  int Select(const std::string& columns, const std::string& tables, const std::string& where,
             const std::string& order, std::vector<CIniDovraData>& charts, const std::vector<SqlValue>& params = {});

  // Reads the first-visit fees and the template values of a chart whose
  // main items are read.
  void Complete(CIniDovraData& chart);
};
