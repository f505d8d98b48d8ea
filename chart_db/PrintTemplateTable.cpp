/*
 * Keeps print templates as a header row plus a layout row, the latter in a table chosen by the
 * header's kind. Work on a layout first reads the kind through KindOf and then opens the layout
 * table with a second CTableBase on the same connection. The object itself stays bound to the
 * header table, and Reset restores that binding and clears the last error when a public operation
 * starts. Changes that touch both rows share one transaction, and Duplicate runs GetData and Add
 * inside its own.
 */
#include "PrintTemplateTable.h"

#include "DbError.h"
#include "PrintTemplateRequest.h"
#include "TableErrors.h"
#include "Trace.h"

std::string GetPrintTemplateTableName(int kind) {
  // Kind 4 is the postcard layout chooser's, with no layout table of its own.
  return kind == 4 ? std::string() : GetPrintKindName(kind);
}

namespace {

// IdFilter("雛型ID", 7) gives "雛型ID=7". The column goes in unquoted, so it has to be a fixed name
// from the code, as it is in the calls here.
std::string IdFilter(const char* column, int id) { return std::string(column) + "=" + std::to_string(id); }

}  // namespace

CPrintTemplateTable::CPrintTemplateTable() : CTableBase(nullptr, kTableName) {}

CPrintTemplateTable::CPrintTemplateTable(CDBConnection* conn) : CTableBase(conn, kTableName) {}

void CPrintTemplateTable::Reset() {
  m_nError = 0;
  m_strError.clear();
  SetTableName(kTableName);
}

// On failure *kind is left untouched, so callers return the code before they use it.
int CPrintTemplateTable::KindOf(int templateId, int* kind) {
  DataItemMap header;
  const int code = Get(templateId, header);
  if (code == 0) *kind = header["種類"].GetInt();
  return code;
}

int CPrintTemplateTable::GetList(int kind, std::vector<DataItemMap>& rows) {
  Reset();
  rows.clear();
  // -1 leaves out templates of kind 0 or below, while another value must match exactly.
  const std::string where = kind == -1 ? std::string("種類 > 0") : IdFilter("種類", kind);
  return Select(where, "種類, 名称", rows);
}

int CPrintTemplateTable::GetDefinition(int kind, std::vector<DataItemMap>& rows) {
  Reset();
  rows.clear();
  CTableBase defs(m_pConnection, kDefinitionTableName);
  m_nError = defs.Select(IdFilter("種類", kind), "順序", rows);
  // The query ran on another table object, so its error text is copied to where the caller will
  // ask for it.
  m_strError = defs.GetLastErrorText();
  return m_nError;
}

int CPrintTemplateTable::GetItems(int templateId, std::vector<DataItemMap>& rows) {
  Reset();
  rows.clear();
  // The join goes through the header, so the template ID is enough. An unknown ID gives no rows.
  return Select("SELECT e.* FROM 印刷雛型一覧 L, 編集項目定義 e WHERE L.ID = ?1 AND L.種類 = e.種類 ORDER BY e.順序", rows,
                {std::int64_t{templateId}});
}

int CPrintTemplateTable::GetData(int templateId, DataItemMap& row) {
  Reset();
  row.Clear();
  int kind = 0;
  const int code = KindOf(templateId, &kind);
  if (code != 0) return code;
  const std::string layoutTable = GetPrintTemplateTableName(kind);
  // A kind without a layout table has no layout: an empty row.
  if (layoutTable.empty()) return 0;
  CTableBase layout(m_pConnection, layoutTable);
  std::vector<DataItemMap> rows;
  m_nError = layout.Select("雛型ID=?1", "", rows, {std::int64_t{templateId}});
  if (m_nError != 0) {
    m_strError = layout.GetLastErrorText();
    return m_nError;
  }
  if (!rows.empty()) row = rows.front();
  return 0;
}

int CPrintTemplateTable::Add(int kind, const std::string& name, DataItemMap& layout, int* newId) {
  Reset();
  // Stays 0 unless the whole transaction succeeds, so a caller never sees the ID of a header that
  // was not kept.
  if (newId) *newId = 0;
  const std::string layoutTable = GetPrintTemplateTableName(kind);
  if (layoutTable.empty()) {
    // Only the kinds that have a layout table can hold a template.
    WriteTrace("[CPrintTemplateTable::Add] ▲種類不正 kind = %d\n", kind);
    m_nError = kErrAddFailed;
    return m_nError;
  }
  int id = 0;
  const int result = InTransaction("CPrintTemplateTable::Add", [&] {
    DataItemMap header;
    header["名称"] = DataItem("名称", kKindText);
    header["名称"].SetValueFromText(kKindText, name);
    header["種類"] = DataItem("種類", kKindShort);
    header["種類"].SetValue(kKindShort, kind);
    int code = CTableBase::Add(header);
    if (code != 0) return m_nError = code;
    // The base Add has put the new ID into the header map, and the layout row needs it as its
    // link. That is why the header is added first.
    id = header["ID"].GetInt();
    // Overwrites a link the layout may already carry. Duplicate relies on this, because the layout
    // it passes still names the original template.
    DataItem& link = layout["雛型ID"];
    link.name = "雛型ID";
    link.SetValue(kKindLong, id);
    CTableBase rows(m_pConnection, layoutTable);
    code = rows.Add(layout);
    if (code != 0) {
      m_strError = rows.GetLastErrorText();
      return m_nError = code;
    }
    return 0;
  });
  if (result == 0 && newId) *newId = id;
  return result;
}

int CPrintTemplateTable::Update(int templateId, DataItemMap& layout) {
  Reset();
  int kind = 0;
  const int code = KindOf(templateId, &kind);
  if (code != 0) return code;
  const std::string layoutTable = GetPrintTemplateTableName(kind);
  if (layoutTable.empty()) return m_nError = kErrUpdateFailed;
  return InTransaction("CPrintTemplateTable::Update", [&] {
    CTableBase rows(m_pConnection, layoutTable);
    // Only the layout row is matched, through its link. The template's name and kind in the header
    // are not changed here.
    m_nError = rows.Update(IdFilter("雛型ID", templateId), layout);
    if (m_nError != 0) m_strError = rows.GetLastErrorText();
    return m_nError;
  });
}

int CPrintTemplateTable::Delete(int templateId) {
  Reset();
  int kind = 0;
  // The kind must be read before anything is deleted, as the header row is the only place that
  // tells which layout table to clear.
  const int code = KindOf(templateId, &kind);
  if (code != 0) return code;
  const std::string layoutTable = GetPrintTemplateTableName(kind);
  return InTransaction("CPrintTemplateTable::Delete", [&] {
    // A header of a kind without layout goes alone.
    if (!layoutTable.empty()) {
      CTableBase rows(m_pConnection, layoutTable);
      rows.Delete(IdFilter("雛型ID", templateId));
    }
    CTableBase::Delete(templateId);
    return 0;
  });
}

int CPrintTemplateTable::Duplicate(int templateId, const std::string& newName) {
  Reset();
  int kind = 0;
  const int code = KindOf(templateId, &kind);
  if (code != 0) return code;
  return InTransaction("CPrintTemplateTable::Duplicate", [&] {
    DataItemMap layout;
    // Read inside the transaction, so the layout copied and the two new rows belong to one unit of
    // work.
    const int step = GetData(templateId, layout);
    if (step != 0) return step;
    // The copy's row gets its own ID.
    layout.items.erase("ID");
    int newId = 0;
    return Add(kind, newName, layout, &newId);
  });
}

// Only 名称 is put into the row, so the kind, and with it the link to the layout table, stays as it
// is.
int CPrintTemplateTable::Rename(int templateId, const std::string& newName) {
  Reset();
  // The name is a bound value, as every value of a record is.
  DataItemMap row;
  row["名称"] = DataItem("名称", kKindText);
  row["名称"].SetValueFromText(kKindText, newName);
  return CTableBase::Update(IdFilter("ID", templateId), row);
}
