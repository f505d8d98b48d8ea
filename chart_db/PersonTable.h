// The patients of the chart database: the table 個人情報, one row per
// patient, and each patient's template values in the template's own table
// (one row per patient, linked by 親ID). Both servers use it; the chart
// server writes, the appointment server only reads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Person.h"
#include "Template.h"
#include "TableBase.h"

class CPersonTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "個人情報";

  // Deletes the first-visit charts of a patient (with their visits) inside
  // the patient's transaction; 0 or the chart table's code, with its error
  // text. The chart server sets its chart table here; without one the rows
  // of 初診カルテ and カルテ are deleted directly.
  using ChartDeleter = std::function<int(int personId, std::string& errorText)>;

  CPersonTable();
  explicit CPersonTable(CDBConnection* conn, std::string tableName = kTableName);

  void SetChartDeleter(ChartDeleter deleter) { m_chartDeleter = std::move(deleter); }

  using CTableBase::AddWithID;
  using CTableBase::Delete;
  using CTableBase::Select;
  using CTableBase::Update;

  // Adds the patient and, with a template, its template row. *id: -1 for a
  // new ID from the counter table, else the ID to use; out: the ID used.
  int AddWithID(CPerson& person, int* id);
  // Changes the patient's row and its template row (made when missing).
  int Update(CPerson& person);
  // Deletes the patient with its charts and its template row.
  int Delete(int id) override;
  // The patient with its template's items and values; 26 when missing.
  int GetByID(int id, CPerson& person);
  // The patients of those IDs (each as GetByID gives it) added to persons by
  // ID, read a few hundred rows per statement; IDs without a row are left
  // out. Each template is read once.
  int GetByIDs(const std::vector<int>& ids, std::map<int, CPerson>& persons);

  // Lists. Orders are a column of 個人情報, optionally followed by ASC or
  // DESC; columns must be columns of 個人情報. Anything else is refused with
  // 17 and runs no query.
  int GetIDList(const std::string& order, std::vector<int>& ids);
  int FindIDList(const std::string& column, const std::string& text, const std::string& order,
                 std::vector<int>& ids);
  int GetAllPersons(const std::string& order, std::vector<CPerson>& persons);
  // "ID" matches the number exactly, the telephone columns ignore hyphens,
  // other columns match when they contain the text.
  int FindPersons(const std::string& column, const std::string& text, const std::string& order,
                  std::vector<CPerson>& persons);
  // The search's own query (columns, tables, condition and order made by the
  // search code, never taken from a request as they stand).
  int Select(const std::string& columns, const std::string& tables, const std::string& where,
             const std::string& order, std::vector<CPerson>& persons, const std::vector<SqlValue>& params = {});

 private:
  bool CheckOrder(const std::string& order, std::string& sqlOrder);
  // The WHERE text of a column match and the value it binds, or false when
  // the column is refused.
  bool MatchWhere(const std::string& column, const std::string& text, std::string& where,
                  std::vector<SqlValue>& params);
  int RefuseSearch();
  // A patient template as read for the patients that use it.
  struct TemplateRead {
    bool read = false;  // false: 雛型一覧 could not give it (error text kept)
    bool hasTable = false;
    std::string error;
    CTemplate templ;
  };
  // Reads the template of that ID (into the cache when one is given).
  const TemplateRead& ReadTemplate(int templateId, std::map<int, TemplateRead>& cache);
  // Adds the patient's template, with the values of its template row.
  void AddTemplateItems(int id, CPerson& person, std::map<int, TemplateRead>& cache);
  // False (with the code set) when the patient's template is not a patient
  // template of 雛型一覧 under that name.
  bool CheckTemplate(const CPerson& person, int refusal);
  void DeleteChartsDirectly(int id);

  ChartDeleter m_chartDeleter;
};
