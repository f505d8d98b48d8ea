// The chart server's engine for condition searches and summaries. A search
// turns a CSearchConditions into the patients (with the first-visit and
// return-visit charts) that meet it; a summary counts or sums charts over a
// row key and a column key into a CSummaryResult.
//
// Every name that a request brings (template tables, items, the order
// column) is checked against the database's own tables and columns before
// any statement is built; values enter statements only as literals of their
// kind (CCondition::MakeSql). A request that fails the check fails with 17
// and runs no statement.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DovraTree.h"
#include "PersonTreeElem.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"
#include "TableBase.h"

class CSearchTable : public CTableBase {
 public:
  using CTableBase::CTableBase;
};

class CSearchView {
 public:
  // The search or summary failed, or a name of the request is not the database's.
  static constexpr int ERR_SEARCH = 17;

  CSearchView() = default;
  explicit CSearchView(CDBConnection* conn) : m_pConnection(conn) {}
  virtual ~CSearchView() = default;
  CSearchView(const CSearchView&) = delete;
  CSearchView& operator=(const CSearchView&) = delete;

  // The chart database's connection, bound to the tables at the start of
  // every search and summary.
  void SetConnection(CDBConnection* conn) { m_pConnection = conn; }

  // The patients that meet the conditions; the order is a column of 個人情報
  // optionally followed by ASC or DESC (empty: by フリガナ).
  int GetSearchList(const CSearchConditions& conditions, const std::string& order,
                    std::vector<CPersonTreeElem>& output);
  int SearchAND(const CSearchConditions& conditions, const std::string& order, std::vector<CPersonTreeElem>& output);
  int SearchOR(const CSearchConditions& conditions, const std::string& order, std::vector<CPersonTreeElem>& output);

  // The WHERE text of a list's active conditions (empty when none), each
  // template condition tied to its owner by 親ID. With params the values
  // go there as the statement's numbered parameters (CCondition::MakeSql).
  // With narrowing each condition tells SQLite that few rows meet it
  // (unlikely()), so that a join starts from the table it narrows: SQLite
  // cannot tell how many rows a LIKE or a date range leaves.
  static std::string MakeConditionString(const CConditions& list, int matchAny, const std::string& alias,
                                         std::vector<SqlValue>* params = nullptr, bool narrowing = false);
  // The list's template tables, quoted and joined with ", ".
  static std::string MakeTemplateTableString(const CConditions& list);

  int MakeDovraTree(const std::vector<CIniDovraData>& charts, const std::vector<CDovraData>& visits,
                    std::vector<CDovraTree>& trees);
  int MakePersonTreeINI(const std::vector<CDovraTree>& trees, const std::string& order,
                        std::vector<CPersonTreeElem>& output);

  // The count matrix of a summary (see SearchViewSummary.cpp).
  int GetSummary(const CSummaryInfo& query, const CSearchConditions& conditions, CSummaryResult& result);
  // GetSummary in stages, for a caller that lets others work between them:
  // the matrix; the patients its rows name (SummaryPersonIds, read in parts
  // by ReadSummaryPersons); then FinishSummary with the rows' charts.
  int GetSummaryMatrix(const CSummaryInfo& query, const CSearchConditions& conditions, CSummaryResult& result);
  // The matrix's statement, run over the patients a part at a time: a
  // summary of a large practice is one long statement otherwise. Rows of a
  // summary by patient or chart begin with the patient, so the parts'
  // rows, one after the other, are the statement's rows.
  struct SummaryMatrixRun {
    std::size_t patientsPerPart = 300;
    std::string sql;
    std::string countSql;
    std::vector<SqlValue> params;
    // Part i reads the patients with bounds[i] < ID <= bounds[i + 1].
    std::vector<int> bounds;
    std::vector<std::vector<DataItemMap>> parts;
    std::size_t PartCount() const { return parts.size(); }
    // The years of the visits are read in parts of visits too: the charts
    // after yearsFrom are still to read.
    std::size_t visitsPerPart = 20000;
    std::int64_t yearsFrom = 0;
    bool yearsRead = false;
    bool anyYear = false;
  };
  int BeginSummaryMatrix(const CSummaryInfo& query, const CSearchConditions& conditions, SummaryMatrixRun& run,
                         CSummaryResult& result);
  // A part read again replaces what it read before.
  int ReadSummaryMatrixPart(SummaryMatrixRun& run, std::size_t part);
  // The next part of the visits' years into result; run.yearsRead once all
  // are read. A part read again reads the same visits.
  int ReadSummaryYearsPart(SummaryMatrixRun& run, CSummaryResult& result);
  int EndSummaryMatrix(const CSummaryInfo& query, SummaryMatrixRun& run, CSummaryResult& result);
  static std::vector<int> SummaryPersonIds(const CSummaryInfo& query, const CSummaryResult& result);
  void ReadSummaryPersons(const std::vector<int>& ids, CSummaryResult& result);
  void FinishSummary(const CSummaryInfo& query, CSummaryResult& result);
  // Builds the summary statement and the statement that counts its patients.
  // False when the query or the conditions fail the name check.
  // Both statements take the same parameters.
  // With byPatient the statement's last two parameters bound its patients'
  // IDs (lower, not included, and upper).
  bool MakeSummarySQLString(const CSummaryInfo& query, const CSearchConditions& conditions, std::string& sql,
                            std::string& countSql, std::vector<SqlValue>& params, bool byPatient = false);

  // Whether every active condition names a table and columns the database
  // has and gives a fragment.
  bool CheckConditions(const CSearchConditions& conditions);

 private:
  using TableList = std::vector<std::pair<std::string, std::string>>;  // (quoted table, alias)
  using JoinList = std::vector<std::pair<std::string, std::string>>;

  // The columns of a table (read once per search); empty when it has none.
  const std::vector<DataItem>& ColumnsOf(const std::string& table);
  bool HasTable(const std::string& table);
  bool CheckList(const CConditions& list, const std::string& ownTable, const std::string& alias);
  int Refuse(const char* where, const std::string& what);
  void BeginRequest();

  int SummaryLevel(const CSummaryInfo& query, const CSearchConditions& conditions) const;
  bool MakeSummaryItems(const CSummaryInfo& query, int level, std::string& items, std::string& groupBy);
  void MakeSummaryTables(const CSearchConditions& conditions, const CSummaryInfo& query, int level, TableList& tables);
  void MakeSearchFilter(const CSearchConditions& conditions, const CSummaryInfo& query, JoinList& joins, int level,
                        std::string& filter, std::vector<SqlValue>& params);
  void MakeSummaryFilter(const CSummaryInfo& query, JoinList& joins, int level, std::string& filter,
                         std::vector<SqlValue>& params);
  static std::string MakeJoinString(const JoinList& joins);
  static void AddJoin(JoinList& joins, const std::string& left, const std::string& right);
  void FillSummaryMatrix(const CSummaryInfo& query, std::vector<DataItemMap>& rows, CSummaryResult& result);

  CDBConnection* m_pConnection = nullptr;
  CSearchTable m_searchTable;
  std::vector<std::string> m_tables;
  bool m_tablesRead = false;
  std::map<std::string, std::vector<DataItem>> m_columns;
};

std::string AppendWithComma(const std::string& a, const std::string& b);
std::string AppendWithConnector(const std::string& a, const std::string& b, const std::string& connector);

// Chart trees by their first-visit chart's 初診日, later first (a tree
// without a valid date is never later); equal dates by the higher ID.
bool CompareByFirstVisitDateDesc(const CDovraTree& a, const CDovraTree& b);
// Patients by the item of that name: numbers and dates by value, texts by
// the C library's collation; equal values by ID.
bool ComparePersonsByItem(const CPersonTreeElem& a, const CPersonTreeElem& b, const std::string& item,
                          bool descending);
