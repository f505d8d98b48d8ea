/*
 * Keeps three things in step for a template: its row in 雛型一覧, its item rows in 項目定義, and a table
 * of its own with the item columns. Update and Delete first load the stored template through
 * GetTemplate and take the table name from there. Definitions and columns change inside one
 * transaction, so that they cannot drift apart. GetList passes templates above the built-in IDs to
 * RepareTable, which removes the rows of those whose table no longer fits. Helper CTableBase
 * objects hold their own error state, which is copied into this object where callers need it.
 */
#include "TemplateTable.h"

#include <sqlcipher/sqlite3.h>

#include "ColumnTypes.h"
#include "DbError.h"
#include "TableErrors.h"
#include "Trace.h"

namespace {

constexpr const char* kParentIdItem = "親ID";

// The kind code the column list reports for a column made for an item kind:
// the same map that creates the column, so that a healthy table always fits.
int ColumnCodeOfItemKind(int kind) {
  // An item kind whose declared type is not known gives 0.
  const ColumnType t = ColumnTypeOfDeclared(GetColumnTypeName(kind));
  return t.known ? GetColumnKindCode(SchemaDataTypeOfKind(t.kind)) : 0;
}

std::string ColumnDefinition(const std::string& name, int kind) {
  const std::string type = GetColumnTypeName(kind);
  return QuoteSqlIdent(name) + (type.empty() ? "" : " " + type);
}

std::string ItemFilter(int templateId, const std::string& itemName) {
  return "親ID=" + std::to_string(templateId) + " AND 名称=" + QuoteSqlLiteral(itemName);
}

// The database cannot drop a column or change its type in place: the table
// is made again without the column (or with the new type) and the rows are
// copied over. Runs inside the caller's transaction.
void RebuildTable(CDBConnection& conn, const std::string& table, const std::string& dropColumn,
                  const std::string& retypeColumn, const std::string& newType) {
  const std::vector<TableColumnInfo> cols = ReadTableColumns(conn, table);
  // A call either drops a column or retypes one; the unused name is passed empty, and dropColumn
  // wins when it is set.
  const std::string& wanted = dropColumn.empty() ? retypeColumn : dropColumn;
  bool found = false;
  std::string defs, names;
  for (TableColumnInfo c : cols) {
    if (c.name == wanted) found = true;
    if (!dropColumn.empty() && c.name == dropColumn) continue;
    if (c.name == retypeColumn) c.decl = newType;
    const std::string def = ColumnDefinitionOf(c);
    // Definitions and names grow together, so the new table and the copy below cover the same
    // columns in the same order.
    if (!defs.empty()) {
      defs += ',';
      names += ',';
    }
    defs += def;
    names += QuoteSqlIdent(c.name);
  }
  // Checked before the first statement runs, so an unknown column leaves the table as it was.
  if (!found) throw CDbError(SQLITE_ERROR, "no such column: " + wanted);
  const std::string work = table + "~rebuild";
  conn.Execute("CREATE TABLE " + QuoteSqlIdent(work) + " (" + defs + ")");
  // The same name list stands on both sides, so each value lands in the column of its own name; a
  // dropped column is in neither.
  conn.Execute("INSERT INTO " + QuoteSqlIdent(work) + " (" + names + ") SELECT " + names + " FROM " +
               QuoteSqlIdent(table));
  // The old table has to go first, because the rename needs its name to be free.
  conn.Execute("DROP TABLE " + QuoteSqlIdent(table));
  conn.Execute("ALTER TABLE " + QuoteSqlIdent(work) + " RENAME TO " + QuoteSqlIdent(table));
}

}  // namespace

CTemplateTable::CTemplateTable() : CTableBase(nullptr, kTableName) {}

CTemplateTable::CTemplateTable(CDBConnection* conn) : CTableBase(conn, kTableName) {}

int CTemplateTable::GetTemplate(int id, CTemplate& templ) {
  m_nError = 0;
  m_strError.clear();
  templ.Clear();
  templ.items.nameList.clear();
  DataItemMap row;
  const int code = Get(id, row);
  if (code != 0) return code;
  templ.id = row["ID"].GetInt();
  templ.name = row["名称"].GetText();
  templ.kind = row["種類"].GetInt();

  CTableBase defs(m_pConnection, kItemTableName);
  std::vector<DataItemMap> rows;
  m_nError = defs.Select("親ID=?1", "ID", rows, {std::int64_t{id}});
  if (m_nError != 0) {
    m_strError = defs.GetLastErrorText();
    return m_nError;
  }
  // Names go to the place their 順序 gives; a position that is out of range
  // or taken twice keeps its item, behind the others.
  std::vector<std::string> placed(rows.size());
  // For four rows A=2, B=0, C=2, D=7, B takes place 0 and A place 2. C finds its place taken and D
  // is out of range, so both go to extra. Empty places are skipped, and the list becomes B, A, C,
  // D.
  std::vector<std::string> extra;
  for (DataItemMap& r : rows) {
    const std::string name = r["名称"].GetText();
    const int order = r["順序"].GetInt();
    templ.items[name] = DataItem(name, r["型"].GetInt(), r["単位"].GetText(), order);
    if (order >= 0 && order < static_cast<int>(placed.size()) && placed[static_cast<std::size_t>(order)].empty())
      placed[static_cast<std::size_t>(order)] = name;
    else
      extra.push_back(name);
  }
  for (const std::string& n : placed)
    if (!n.empty()) templ.items.nameList.push_back(n);
  for (const std::string& n : extra) templ.items.nameList.push_back(n);
  return m_nError;
}

int CTemplateTable::GetList(const std::vector<int>& kinds, std::vector<CTemplate>& list) {
  m_nError = 0;
  m_strError.clear();
  list.clear();
  // Stays empty when no kinds are given, which selects every template. Kinds 1 and 2 give "種類=1 OR
  // 種類=2".
  std::string where;
  for (int kind : kinds) {
    if (!where.empty()) where += " OR ";
    where += "種類=" + std::to_string(kind);
  }
  std::vector<DataItemMap> rows;
  const int code = Select(where, "ID", rows);
  if (code != 0) return code;
  for (DataItemMap& row : rows) {
    CTemplate t;
    t.id = row["ID"].GetInt();
    t.name = row["名称"].GetText();
    t.kind = row["種類"].GetInt();
    // Built-in templates and names with a backslash are not checked. RepareTable throws database
    // errors on, so one of them ends the listing here.
    if (t.id > kLastBuiltInId && t.name.find('\\') == std::string::npos) RepareTable(t);
    list.push_back(std::move(t));
  }
  // The checks in the loop work on the same m_nError; the list reports the result of its own
  // query, 0 at this point.
  m_nError = code;
  return code;
}

int CTemplateTable::GetList(int kind, std::vector<CTemplate>& list) {
  m_nError = GetList(std::vector<int>{kind}, list);
  return m_nError;
}

int CTemplateTable::Add(CTemplate& templ, int* id) {
  m_nError = 0;
  m_strError.clear();
  const int result = InTransaction("CTemplateTable::Add", [&] {
    m_nError = AddTemplate(templ);
    return m_nError;
  });
  // The caller's ID is written only when the whole transaction succeeded.
  if (result == 0 && id) *id = templ.id;
  return result;
}

int CTemplateTable::Update(const CTemplate& templ, const ItemUpdateInfoMap& changes) {
  m_nError = 0;
  m_strError.clear();
  // The table to change is the stored template's, never a name the request carries.
  CTemplate stored;
  const int found = GetTemplate(templ.id, stored);
  if (found != 0) return found;
  const std::string table = stored.name;
  const std::string tableIdent = QuoteSqlIdent(table);
  CTableBase defs(m_pConnection, kItemTableName);
  // Callers ask this object for the error, so the code and text of the failed step are carried
  // over from its table object.
  auto fail = [&](CTableBase& step) {
    m_nError = step.m_nError;
    m_strError = step.GetLastErrorText();
    return m_nError;
  };
  // Finds each item by the name it has in templ, so its row must already exist under that name.
  // Items with an order below 1 keep their stored 順序. The first failing update stops the run, and
  // its error is left in defs.
  auto renumber = [&]() {
    for (const auto& [name, item] : templ.items.items) {
      if (item.order < 1) continue;
      if (defs.Update("順序=" + std::to_string(item.order), ItemFilter(templ.id, name)) != 0) return false;
    }
    return true;
  };
  return InTransaction("CTemplateTable::Update", [&] {
    bool structural = false;
    if (changes.empty()) return renumber() ? 0 : fail(defs);
    for (const auto& [key, change] : changes) {
      const DataItem& oldItem = change.oldItem;
      const DataItem& newItem = change.newItem;
      if (change.updateKind == CItemUpdateInfo::kAdded) {
        DataItemMap def;
        def["親ID"] = DataItem("親ID", kKindLong);
        def["親ID"].SetValue(kKindLong, templ.id);
        def["名称"] = DataItem("名称", kKindText);
        def["名称"].SetValueFromText(kKindText, newItem.name);
        def["型"] = DataItem("型", kKindShort);
        def["型"].SetValue(kKindShort, newItem.kind);
        def["順序"] = DataItem("順序", kKindShort);
        def["順序"].SetValue(kKindShort, newItem.order);
        if (!newItem.unit.empty()) {
          def["単位"] = DataItem("単位", kKindText);
          def["単位"].SetValueFromText(kKindText, newItem.unit);
        }
        if (defs.Add(def) != 0) return fail(defs);
        // The definition row and the column belong together: RepareTable removes a template that
        // has one without the other. Rows already in the table hold NULL in the new column.
        Conn().Execute("ALTER TABLE " + tableIdent + " ADD COLUMN " + ColumnDefinition(newItem.name, newItem.kind));
        structural = true;
      } else if (change.updateKind == CItemUpdateInfo::kDeleted) {
        if (defs.Delete(ItemFilter(templ.id, oldItem.name)) != 0) return fail(defs);
        RebuildTable(Conn(), table, oldItem.name, std::string(), std::string());
        structural = true;
      } else {
        // Here updateKind is a set of flags, so one change can rename an item, retype it and
        // change its unit. The steps below run in that order.
        const int flags = change.updateKind;
        if (flags & (CItemUpdateInfo::kNameChanged | CItemUpdateInfo::kKindChanged)) {
          const std::string set =
              "名称=" + QuoteSqlLiteral(newItem.name) + ",型=" + std::to_string(newItem.kind);
          // The row is still found by its old name here; from then on it answers only to the new
          // one.
          if (defs.Update(set, ItemFilter(templ.id, oldItem.name)) != 0) return fail(defs);
        }
        if (flags & CItemUpdateInfo::kNameChanged) {
          // The values move to the new column before the old one goes.
          Conn().Execute("ALTER TABLE " + tableIdent + " ADD COLUMN " +
                         ColumnDefinition(newItem.name, newItem.kind));
          Conn().Execute("UPDATE " + tableIdent + " SET " + QuoteSqlIdent(newItem.name) + "=" +
                         QuoteSqlIdent(oldItem.name));
          RebuildTable(Conn(), table, oldItem.name, std::string(), std::string());
        }
        // By now the column has its new name even if the item was renamed in the same change, so
        // newItem.name finds it either way.
        if (flags & CItemUpdateInfo::kKindChanged)
          RebuildTable(Conn(), table, std::string(), newItem.name, GetColumnTypeName(newItem.kind));
        // Uses the new name because the definition row was renamed above.
        if (flags & CItemUpdateInfo::kUnitChanged) {
          if (defs.Update("単位=" + QuoteSqlLiteral(newItem.unit), ItemFilter(templ.id, newItem.name)) != 0)
            return fail(defs);
        }
      }
    }
    // Comes after the loop because an added item has no row to number before it. Only additions
    // and deletions renumber; renaming, retyping or a new unit leaves 順序 alone.
    if (structural && !renumber()) return fail(defs);
    return 0;
  }, kErrAddFailed);
}

int CTemplateTable::Delete(int id) {
  m_nError = 0;
  m_strError.clear();
  CTemplate templ;
  // The name is read before the rows go, since it is needed afterwards to drop the table.
  const int code = GetTemplate(id, templ);
  if (code != 0) return code;
  return InTransaction("CTemplateTable::Delete", [&] {
    CTableBase::Delete(id);
    CTableBase defs(m_pConnection, kItemTableName);
    defs.Delete("親ID=" + std::to_string(id));
    // A template whose table is already gone can still be removed.
    int exists = 0;
    TableExists(templ.name, &exists);
    if (exists) {
      CTableBase own(m_pConnection, templ.name);
      own.Execute("DROP TABLE " + QuoteSqlIdent(templ.name));
    }
    return 0;
  });
}

int CTemplateTable::RepareTable(const CTemplate& templ) {
  m_nError = 0;
  m_strError.clear();
  try {
    int exists = 0;
    // When the check itself cannot be made, here or in the item query below, the template is kept:
    // only a proven mismatch may remove it.
    if (TableExists(templ.name, &exists) != 0) return 0;
    if (exists) {
      std::vector<DataItem> columns;
      GetTableColumns(templ.name, columns);
      CTableBase defs(m_pConnection, kItemTableName);
      std::vector<DataItemMap> rows;
      if (defs.Select("親ID=?1", "", rows, {std::int64_t{templ.id}}) != 0) return 0;
      bool sound = true;
      for (DataItemMap& r : rows) {
        const std::string name = r["名称"].GetText();
        // 親ID links the row to its record and is not compared as an item.
        if (name == kParentIdItem) continue;
        // Name and kind code must both agree, so a column of the right name but another type
        // counts as missing. One such item is enough to condemn the template.
        const int wanted = ColumnCodeOfItemKind(r["型"].GetInt());
        bool match = false;
        for (const DataItem& c : columns)
          if (c.name == name && c.kind == wanted) match = true;
        if (!match) {
          sound = false;
          break;
        }
      }
      if (sound) return 0;
    }
    // Reached when the table is missing or does not fit. Only the rows in 雛型一覧 and 項目定義 are
    // deleted; a table that exists stays with its values.
    WriteTrace("[CTemplateTable::RepareTable] 雛型削除 <%s>\n", templ.name.c_str());
    CTransaction tx(Conn());
    CTableBase::Delete(templ.id);
    CTableBase defs(m_pConnection, kItemTableName);
    defs.Delete("親ID=" + std::to_string(templ.id));
    tx.Commit();
  } catch (const CDbError& e) {
    m_strError = e.what();
    m_nError = kErrAddFailed;
    WriteTrace("[CTemplateTable::RepareTable] *** Com ERROR ***[%s]\n", e.what());
    // The error is recorded and also thrown on, so callers must be ready for CDbError besides the
    // return code.
    throw;
  }
  return m_nError;
}

bool CTemplateTable::MatchesTemplate(int id, int kind, const std::string& name) {
  if (id <= 0 || name.empty()) return false;
  // A separate table object keeps this lookup from touching the error state of the template table.
  // A failed read counts as no match.
  CTableBase list(m_pConnection, kTableName);
  DataItemMap row;
  if (list.Get(id, row) != 0) return false;
  return row["種類"].GetInt() == kind && row["名称"].GetText() == name;
}
