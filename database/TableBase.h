// One SQL table on one connection: rows become records (DataItemMap of
// DataItem, keyed by column name) and records become statements. Every
// outcome is an int result code; database errors (CDbError) are traced and
// thrown on after the operation has rolled back what it opened.
//
// Names the table builds into statements (its own table name, column names
// taken from records) are always quoted; every value taken from a record is a
// bound parameter. Text fragments that callers pass (WHERE, ORDER BY, SET
// lists, whole statements) are the callers' own SQL.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "DBConnection.h"
#include "DataItem.h"
#include "DataItemMap.h"
#include "DbError.h"
#include "Recordset.h"
#include "Template.h"
#include "TextHelpers.h"

class CTableBase {
 public:
  // Result codes of the table layer.
  static constexpr int ERR_NONE = 0;
  static constexpr int ERR_FILE_NOT_FOUND = 4;       // the file to import does not exist
  static constexpr int ERR_SCHEMA_NOT_FOUND = 9;     // "Schema.ini" could not be opened
  static constexpr int ERR_CSV_IMPORT = 10;          // the CSV import failed (nothing changed)
  static constexpr int ERR_EXPORT_DELETE = 12;       // an existing CSV file could not be replaced
  static constexpr int ERR_CREATE_TABLE = 13;        // creating a table failed
  static constexpr int ERR_TABLE_LIST = 14;          // listing the tables failed
  static constexpr int ERR_TABLE_UPDATE_RECORD_NOTFOUND = 23;  // an UPDATE touched no row
  static constexpr int ERR_END_OF_RECORDSET = 24;    // the cursor has passed the last row
  static constexpr int ERR_NO_RECORDSET = 25;        // the query gave no recordset
  static constexpr int ERR_RECORD_NOT_FOUND = 26;    // no row matches
  static constexpr int ERR_TEXT_TOO_LONG = 41;       // a record's text is longer than its column takes

  // The longest texts a row takes, in characters. A text column takes its
  // declared size, at least 255 (Jet's largest text column, which no chart
  // column exceeds); a memo 65,535, as many as Jet's memo takes when typed,
  // thirty times what the chart client's largest box lets a user enter.
  static constexpr std::size_t kMaxShortTextChars = 255;
  static constexpr std::size_t kMaxLongTextChars = 65535;

  CTableBase();
  explicit CTableBase(CDBConnection* conn);
  CTableBase(CDBConnection* conn, std::string tableName);
  CTableBase(const CTableBase&) = delete;
  CTableBase& operator=(const CTableBase&) = delete;

  virtual ~CTableBase();

  // Cursor over the whole table.
  virtual int ReadAll(std::vector<DataItemMap>& list);
  virtual int SetFirstPosition();
  virtual int GetNext(DataItemMap& record);

  // Reading (no transaction).
  virtual int Get(int id, DataItemMap& record);
  virtual int GetFiter(const std::string& filter, DataItemMap& record);

  // Writing (each in a transaction of its own).
  virtual int Add(const std::string& columns, const std::string& values, int* newId);
  virtual int Add(DataItemMap& record);
  virtual int Add(DataItemMap& record, int* newId);
  virtual int AddWithID(DataItemMap& record, int* id);
  virtual int NotSupported(int unused);
  virtual int Update(const std::string& setList, const std::string& where);
  virtual int Update(const std::string& statement);
  virtual int Update(const std::string& where, DataItemMap& record);
  virtual int Update(DataItemMap& record);
  virtual int Delete(const std::string& where);
  virtual int Delete(int id);
  virtual int DeleteAll(const std::string& tableName);
  virtual int DeleteAll();
  virtual int Execute(const std::string& statement);

  // CSV import and export.
  virtual int ImportFile(const std::string& csvPath);
  virtual int Import(const std::string& folder);
  virtual int Export(const std::vector<std::string>& tables, const std::string& folder);
  virtual int Export(const std::string& csvPath);

  virtual int GetCount(const std::string& where, int* count);
  virtual int GetCount(int* count);
  // Record IDs and counter tables.
  virtual int GetDataMaxID(int* highest);
  virtual int GetMaxID(int* value);
  virtual int SetMaxCount(int* highest);

  virtual int GetAll(const std::string& orderBy, std::vector<DataItemMap>& list);
  // params: the values of the statement's parameters (?N takes params[N-1]).
  virtual int Select(const std::string& table, const std::string& columns, const std::string& where,
                     const std::string& orderBy, std::vector<DataItemMap>& list,
                     const std::vector<SqlValue>& params = {});
  virtual int Select(const std::string& statement, const std::vector<std::string>& names,
                     std::vector<DataItemMap>& list);
  virtual int Select(const std::string& statement, std::vector<DataItemMap>& list,
                     const std::vector<SqlValue>& params = {});
  virtual int Select(const std::string& where, const std::string& orderBy, std::vector<DataItemMap>& list,
                     const std::vector<SqlValue>& params = {});
  virtual int GetSingle(DataItemMap& record);
  // The IDs of the rows that match, in the order given (by ID when none):
  // only the ID column is read, no record is made.
  int SelectIds(const std::string& where, const std::string& orderBy, std::vector<int>& ids,
                const std::vector<SqlValue>& params = {});

  // Schema.
  virtual int CreateTable(const std::string& schemaIniPath, const std::string& csvBaseName,
                          const std::string& newTableName);
  virtual int CreateTable(const CTemplate& templ);
  virtual int CreateTableStub(int unused);
  virtual int CopyTable(const std::string& sourceTable, const std::string& newTable);
  virtual int DropTable(const std::string& tableName);
  virtual int GetTableList(std::vector<std::string>& names);
  virtual int GetTableColumns(DataItemMap& columns);
  virtual int GetTableColumns(std::vector<DataItem>& columns);
  virtual int GetTableColumns(const std::string& tableName, std::vector<DataItem>& columns);
  virtual int TableExists(const std::string& tableName, int* exists);
  // Stores a new template in 雛型一覧 and 項目定義 and creates its table;
  // the template's id is set on the way.
  virtual int AddTemplate(CTemplate& templ);

  CDBConnection* GetConnection() const { return m_pConnection; }
  void SetConnection(CDBConnection* conn) { m_pConnection = conn; }
  const std::string& GetTableName() const { return m_strTableName; }
  void SetTableName(const std::string& name) { m_strTableName = name; }
  const std::string& GetCounterTableName() const { return m_strCounterTableName; }
  void SetCounterTableName(const std::string& name) { m_strCounterTableName = name; }
  const std::string& GetLastErrorText() const { return m_strError; }

  // The result code of the last operation.
  int m_nError = 0;

 protected:
  CDBConnection& Conn() const;
  // This table's name as a quoted identifier.
  std::string TableIdent() const;
  // Puts every field of the recordset's current row into the record as an
  // item; with addNames the names are appended to its name list as well;
  // with replaceItems the record keeps no other item.
  static void FillRecord(const CRecordset& rs, DataItemMap& record, bool addNames, bool replaceItems = false);
  // Runs a query and reads every row into list (item fill).
  int QueryList(const std::string& statement, std::vector<DataItemMap>& list, const char* noRecordsetText,
                const std::vector<SqlValue>& params = {});
  // Runs a query and reads its first row, if any, into record (item fill);
  // with replaceItems the record ends with the row's items only (none
  // without a row).
  int QueryFirst(const std::string& statement, const std::vector<SqlValue>& params, DataItemMap& record,
                 bool addNames, bool replaceItems = false);
  // Runs one statement in a transaction of its own; rows changed.
  int ExecuteInTransaction(const std::string& statement, const std::vector<SqlValue>& params = {});
  // Runs the work in one transaction, committed when the work gives 0. A
  // database error is kept as the error text (and, when dbErrorCode is not
  // 0, as the result code), traced under caller and thrown on.
  template <class Work>
  int InTransaction(const char* caller, Work work, int dbErrorCode = 0);
  // The statement form of Update with bound values: 23 when no row changed.
  int UpdateStatement(const std::string& statement, const std::vector<SqlValue>& params);
  // The INSERT of a record and its values; withId includes the "ID" item.
  static std::string BuildInsert(const std::string& tableIdent, const DataItemMap& record, bool withId,
                                 std::vector<SqlValue>& params);
  // The SET list of a record and its values.
  static std::string BuildSetList(const DataItemMap& record, std::vector<SqlValue>& params);

  // CSV helpers.
  int ExportTable(const std::string& table, const std::string& folder, const std::string& fileName);
  bool ImportCsv(const std::string& table, const std::string& csvPath, const std::string& schemaIniPath,
                 const std::string& section, std::string& problem);

  CDBConnection* m_pConnection = nullptr;
  std::string m_strTableName;
  CRecordset m_recordset;  // the open cursor; closed when none
  std::string m_strError;
  std::string m_strCounterTableName;

 private:
  // The read by ID of the table it was made for.
  std::string m_getByIdSql;
  std::string m_getByIdTable;
  void KeepDbError(const char* caller, const CDbError& error, int dbErrorCode);
  // The record forms of Update with no column to set: 0, and no statement.
  int NothingToSet();
  // ERR_TEXT_TOO_LONG (with the column as the error text) when a text of
  // the record is longer than its column takes; else 0.
  int CheckTextLengths(const DataItemMap& record);
  // Runs a CREATE TABLE statement; a database error is 13, traced and thrown on.
  int RunCreateTable(const std::string& sql);
};

template <class Work>
int CTableBase::InTransaction(const char* caller, Work work, int dbErrorCode) {
  try {
    CTransaction tx(Conn());
    const int code = work();
    if (code != 0) return code;
    tx.Commit();
  } catch (const CDbError& e) {
    KeepDbError(caller, e, dbErrorCode);
    throw;
  }
  return 0;
}

// The table that hands out the next ID of a record table (column COUNT).
class CCounterTable : public CTableBase {
 public:
  using CTableBase::CTableBase;
};

// Helpers of the table layer.
// The counter column every record table starts with.
inline constexpr const char* kCounterColumn = "\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT";
// One column as the database declares it.
struct TableColumnInfo {
  std::string name;
  std::string decl;          // the declared type, "" when none
  std::string defaultValue;  // the DEFAULT expression, "" when none
  bool primaryKey = false;
};
// The columns of a table in their order; none when there is no such table.
std::vector<TableColumnInfo> ReadTableColumns(CDBConnection& conn, const std::string& table);
// The definition that makes the column again: the counter column for the ID
// key, else the quoted name, the declared type and the default.
std::string ColumnDefinitionOf(const TableColumnInfo& column);
// Splits a request's binary block into its length-prefixed segments.
void SplitDataSegments(const std::string& bytes, std::vector<std::string>& segments);
// Whether a name read from a file (a CSV folder) may name a table or a
// column: any text but an empty one, one with a control character, a double
// quote, a square bracket or U+FFFD. Names are always quoted in statements;
// the first are refused because no name the client accepts holds them and
// they would not read back from "Schema.ini" as written. U+FFFD stands where
// the file held bytes that did not decode, and an export could not write
// such a name into "Schema.ini" again.
bool IsStorableSqlName(const std::string& name);
// The CSV file base name of a table and the reverse. A template table P\X
// gives P_X; every character a file name (here or on a copy made on
// Windows) or a "Schema.ini" section name cannot hold is written as %XX, as
// are "%" itself and the "_" of a plain name that begins with P_, I_ or R_,
// so every table name has its own file name and reads back from it.
std::string CsvBaseNameOfTable(const std::string& table);
// False when the base name is none that CsvBaseNameOfTable gives.
bool TableNameOfCsvBase(const std::string& base, std::string& table);
// The CSV file base name of a "Schema.ini" section: the name without its
// ".csv", else the name up to its first ".".
std::string CsvBaseOfSection(const std::string& section);
