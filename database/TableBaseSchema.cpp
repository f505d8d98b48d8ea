// The schema operations of the table layer: creating, copying, dropping and
// listing tables and reading their columns.
#include <sqlcipher/sqlite3.h>

#include "ColumnTypes.h"
#include "DbError.h"
#include "DovraConverter.h"
#include "TableBase.h"
#include "Trace.h"

namespace {

// Tells Col1 from ColNameHeader when the caller filters keys. The empty test has to come first,
// since back() on an empty string is undefined.
bool EndsWithDigit(const std::string& s) { return !s.empty() && s.back() >= '0' && s.back() <= '9'; }

}  // namespace

std::vector<TableColumnInfo> ReadTableColumns(CDBConnection& conn, const std::string& table) {
  std::vector<TableColumnInfo> cols;
  CRecordset rs = conn.Execute("PRAGMA table_info(" + QuoteSqlIdent(table) + ")");
  for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext())
    cols.push_back({rs.GetText(1), rs.GetText(2), rs.IsNull(4) ? std::string() : rs.GetText(4), rs.GetInt64(5) != 0});
  return cols;
}

// Turns a column back into the text for CREATE TABLE. table_info does not report AUTOINCREMENT, so
// a primary key named ID is replaced by the counter definition as a whole instead of being rebuilt
// from its parts.
std::string ColumnDefinitionOf(const TableColumnInfo& column) {
  if (column.primaryKey && column.name == "ID") return kCounterColumn;
  std::string def = QuoteSqlIdent(column.name);
  if (!column.decl.empty()) def += " " + column.decl;
  if (!column.defaultValue.empty()) def += " DEFAULT " + column.defaultValue;
  return def;
}

// Builds the whole column list before any SQL runs, so a bad definition leaves the database
// untouched. There are two ways to fail: a refused definition returns ERR_CREATE_TABLE, a failed
// statement leaves RunCreateTable as an exception. A section without usable Col lines gives an
// empty pair of brackets, which SQLite rejects as a syntax error.
int CTableBase::CreateTable(const std::string& schemaIniPath, const std::string& csvBaseName,
                            const std::string& newTableName) {
  m_nError = 0;
  std::vector<std::pair<std::string, std::string>> defs;
  ReadIniSection(schemaIniPath, csvBaseName + ".csv", defs);
  std::string columns;
  std::string problem;
  if (!IsStorableSqlName(newTableName)) problem = "table name";
  for (const auto& [key, value] : defs) {
    if (!problem.empty()) break;
    // Col1 passes; ColNameHeader has the prefix but no final digit, and CharacterSet lacks the
    // prefix. Both are settings, not columns, and are skipped without being a problem.
    if (key.compare(0, 3, "Col") != 0 || !EndsWithDigit(key) || value.empty()) continue;
    std::string name, words;
    if (!SplitColumnDefinition(value, name, words) || !IsStorableSqlName(name)) {
      problem = "column " + value;
      break;
    }
    std::string def;
    // Whatever type the file states for ID, the column becomes the counter, so new rows go on
    // getting their own numbers.
    if (name == "ID") {
      def = kCounterColumn;
    } else {
      // The type words end where the text driver's attributes begin.
      const std::size_t attribute = (" " + words + " ").find(" Attribute ");
      // The blanks put around the words let the search match Attribute as a whole word at either
      // end too. With "Char Attribute x" it finds position 5 in the padded text, and substr(0, 5)
      // of the unpadded words gives "Char " with its blank. Attribute as the first word gives 0
      // and so no type words.
      const std::string typeWords = attribute == std::string::npos ? words : words.substr(0, attribute);
      std::string sqlType;
      if (!SchemaWordsToSqlType(typeWords, sqlType)) {
        problem = "column type " + typeWords;
        break;
      }
      // An accepted type may be empty; the column is then declared by name alone.
      def = QuoteSqlIdent(name) + (sqlType.empty() ? "" : " " + sqlType);
    }
    if (!columns.empty()) columns += ',';
    columns += def;
  }
  if (!problem.empty()) {
    // Names and types from the file become SQL only when they pass.
    WriteTrace("[CTableBase::CreateTable] 定義不正 <%s> %s\n", newTableName.c_str(), problem.c_str());
    m_nError = ERR_CREATE_TABLE;
    return m_nError;
  }
  return RunCreateTable("CREATE TABLE " + QuoteSqlIdent(newTableName) + " (" + columns + ")");
}

// The counter column is put first whether or not the template lists ID, and a listed ID is skipped
// so that it is not defined twice. A name without an item is treated as kind 0.
int CTableBase::CreateTable(const CTemplate& templ) {
  m_nError = 0;
  std::string columns = kCounterColumn;
  for (const std::string& name : templ.items.nameList) {
    if (name == "ID") continue;
    const DataItem* item = templ.items.Find(name);
    const std::string type = GetColumnTypeName(item ? item->kind : 0);
    columns += "," + QuoteSqlIdent(name) + (type.empty() ? "" : " " + type);
  }
  return RunCreateTable("CREATE TABLE " + QuoteSqlIdent(templ.name) + " (" + columns + ")");
}

// Shared end of both CreateTable forms. On failure m_nError is set before the exception goes on,
// so a caller that catches it can still read the code; the return value is seen only on success.
int CTableBase::RunCreateTable(const std::string& sql) {
  try {
    ExecuteInTransaction(sql);
  } catch (const CDbError& e) {
    m_nError = ERR_CREATE_TABLE;
    WriteTrace("[CTableBase::CreateTable] *** Com ERROR ***%s \n%s", e.what(), sql.c_str());
    throw;
  }
  return m_nError;
}

// The order of writes matters: the list row comes first because its new ID is the parent ID of
// every definition row, and the table comes last. If the third item fails, the list row and two
// definition rows have already been written.
int CTableBase::AddTemplate(CTemplate& templ) {
  m_nError = 0;
  try {
    // Each step below rolls back what it opened itself, so the caller's
    // transaction is the one that decides about the rows already written.
    CTableBase list(m_pConnection, "雛型一覧");
    DataItemMap row;
    row["名称"] = DataItem("名称", kKindText);
    row["名称"].SetValueFromText(kKindText, templ.name);
    row["種類"] = DataItem("種類", kKindShort);
    row["種類"].SetValue(kKindShort, templ.kind);
    int code = list.Add(row);
    if (code != 0) return code;
    // Add has put the new row's ID into the map; the caller's template keeps it even when a later
    // step fails.
    templ.id = row["ID"].GetInt();

    CTemplate created;
    created.name = templ.name;
    created.kind = templ.kind;
    CTableBase defs(m_pConnection, "項目定義");
    for (const std::string& name : templ.items.nameList) {
      if (name == "ID") continue;
      const DataItem* found = templ.items.Find(name);
      // A listed name without an item is still stored, with the default item's kind, unit and
      // order and the list's name in place of the missing one.
      const DataItem item = found ? *found : DataItem();
      const std::string itemName = item.name.empty() ? name : item.name;
      DataItemMap def;
      def["親ID"] = DataItem("親ID", kKindLong);
      def["親ID"].SetValue(kKindLong, templ.id);
      def["名称"] = DataItem("名称", kKindText);
      def["名称"].SetValueFromText(kKindText, itemName);
      def["型"] = DataItem("型", kKindShort);
      def["型"].SetValue(kKindShort, item.kind);
      def["単位"] = DataItem("単位", kKindText);
      def["単位"].SetValueFromText(kKindText, item.unit);
      def["順序"] = DataItem("順序", kKindShort);
      def["順序"].SetValue(kKindShort, item.order);
      code = defs.Add(def);
      if (code != 0) return code;
      // CreateTable takes its column names from nameList and looks up the kinds by the same key,
      // so both are filled together.
      created.items.nameList.push_back(name);
      created.items[name] = DataItem(itemName, item.kind, item.unit, item.order);
    }
    return CreateTable(created);
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::AddTemplate] *** Com ERROR ***%s \n", e.what());
    throw;
  }
}

int CTableBase::CreateTableStub(int) {
  m_nError = 0;
  return 0;
}

// Creation and filling share one transaction: an exception before Commit undoes both, so no empty
// copy stays behind. Failure is told by the exception alone; m_nError stays 0.
int CTableBase::CopyTable(const std::string& sourceTable, const std::string& newTable) {
  m_nError = 0;
  m_strError.clear();
  try {
    CTransaction tx(Conn());
    std::string columns;
    for (const TableColumnInfo& c : ReadTableColumns(Conn(), sourceTable)) {
      if (!columns.empty()) columns += ',';
      columns += ColumnDefinitionOf(c);
    }
    Conn().Execute("CREATE TABLE " + QuoteSqlIdent(newTable) + " (" + columns + ")");
    // SELECT * matches columns by position, which works because the new table was built in the
    // order table_info gave. The ID values are copied too.
    Conn().Execute("INSERT INTO " + QuoteSqlIdent(newTable) + " SELECT * FROM " + QuoteSqlIdent(sourceTable));
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Execute) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// Without IF EXISTS, dropping a table that is not there is an error in SQLite.
int CTableBase::DropTable(const std::string& tableName) {
  Execute("DROP TABLE " + QuoteSqlIdent(tableName));
  return m_nError;
}

int CTableBase::GetTableList(std::vector<std::string>& names) {
  m_nError = 0;
  m_strError.clear();
  names.clear();
  try {
    // The condition in the loop leaves out names such as sqlite_sequence, which SQLite makes for
    // AUTOINCREMENT, and sqlite_stat1, along with names that start with "~".
    CRecordset rs = Conn().Execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid");
    for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
      const std::string name = rs.GetText(0);
      // SQLite's own tables are not the database's tables.
      if (name.empty() || name[0] == '~' || name.compare(0, 7, "sqlite_") == 0) continue;
      names.push_back(name);
    }
  } catch (const CDbError& e) {
    m_nError = ERR_TABLE_LIST;
    WriteTrace("[CTableBase::GetTableList] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

// The answer goes to *exists and the return value is only the error code; a null pointer is
// accepted. Names are compared byte by byte, so case counts, and no name is left out as in
// GetTableList.
int CTableBase::TableExists(const std::string& tableName, int* exists) {
  m_nError = 0;
  m_strError.clear();
  if (exists) *exists = 0;
  try {
    CRecordset rs = Conn().Execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid");
    for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
      if (rs.GetText(0) == tableName) {
        if (exists) *exists = 1;
        break;
      }
    }
  } catch (const CDbError& e) {
    m_nError = ERR_TABLE_LIST;
    WriteTrace("[CTableBase::TableExists] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

int CTableBase::GetTableColumns(std::vector<DataItem>& columns) {
  m_nError = 0;
  m_strError.clear();
  columns.clear();
  try {
    for (const TableColumnInfo& c : ReadTableColumns(Conn(), m_strTableName)) {
      const ColumnType t = ColumnTypeOfDeclared(c.decl);
      // The kind is passed through its schema data type, so the code reported is the one belonging
      // to that type. A declared type that is not recognised gives 0.
      DataItem item(c.name, t.known ? GetColumnKindCode(SchemaDataTypeOfKind(t.kind)) : 0);
      item.maxLength = t.kind == kKindText ? t.maxLength : 0;
      columns.push_back(std::move(item));
    }
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::GetTableColumns) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

int CTableBase::GetTableColumns(const std::string& tableName, std::vector<DataItem>& columns) {
  // The second object keeps this one's table name and error state unchanged.
  CTableBase table(m_pConnection, tableName);
  return table.GetTableColumns(columns);
}

// Fills items by column name, without the lengths that the vector form sets; nameList is not
// touched.
int CTableBase::GetTableColumns(DataItemMap& columns) {
  m_nError = 0;
  m_strError.clear();
  columns.items.clear();
  try {
    for (const TableColumnInfo& c : ReadTableColumns(Conn(), m_strTableName)) {
      const ColumnType t = ColumnTypeOfDeclared(c.decl);
      columns.items[c.name] = DataItem(c.name, t.known ? GetColumnKindCode(SchemaDataTypeOfKind(t.kind)) : 0);
    }
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Get) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}
