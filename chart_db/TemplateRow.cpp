/*
 * Keeps a record's template values in the table named after its template, as a row tied to the
 * record through 親ID. Add and Save put the owner's ID into the item map and write that map through
 * a CTableBase opened on record.templateName. Neither checks the name, so IsStoredTemplate has to
 * accept it beforehand. Read goes the other way: it finds the name from the template ID and copies
 * the row's values into the chart.
 */
#include "TemplateRow.h"

#include "DbError.h"
#include "TableBase.h"
#include "TemplateTable.h"
#include "Trace.h"

namespace {

constexpr const char* kParentIdItem = "親ID";

// The row is linked by the record's own ID, whatever the request held.
void SetParentId(CDovraDataBase& record, int ownerId) {
  DataItem& parent = record.templateItems[kParentIdItem];
  // The lookup may just have created this item, so its name is set along with its value.
  parent.name = kParentIdItem;
  parent.SetValue(kKindLong, ownerId);
}

}  // namespace

int CTemplateRow::TemplateIdOf(const DataItemMap& record) {
  const DataItem* item = record.Find("雛型ID");
  return item ? item->GetInt() : 0;
}

bool CTemplateRow::IsStoredTemplate(CDBConnection* conn, const CDovraDataBase& record, int kind) {
  CTemplateTable templates(conn);
  if (templates.MatchesTemplate(TemplateIdOf(record), kind, record.templateName)) return true;
  WriteTrace("[CTemplateRow::IsStoredTemplate] ▲雛型不一致 ID = %d <%s> kind = %d\n", TemplateIdOf(record),
             record.templateName.c_str(), kind);
  return false;
}

int CTemplateRow::Add(CDBConnection* conn, CDovraDataBase& record, int ownerId, std::string& errorText) {
  SetParentId(record, ownerId);
  CTableBase own(conn, record.templateName);
  const int code = own.Add(record.templateItems);
  if (code != 0) errorText = own.GetLastErrorText();
  return code;
}

int CTemplateRow::Save(CDBConnection* conn, CDovraDataBase& record, int ownerId, std::string& errorText) {
  SetParentId(record, ownerId);
  CTableBase own(conn, record.templateName);
  const int code = own.Update("親ID=" + std::to_string(ownerId), record.templateItems);
  // No row has this 親ID yet, so the same items are inserted instead.
  if (code == CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND) {
    WriteTrace("[CTemplateRow::Save] 雛型データなし: 追加 <%s> 親ID = %d\n", record.templateName.c_str(), ownerId);
    return Add(conn, record, ownerId, errorText);
  }
  if (code != 0) errorText = own.GetLastErrorText();
  return code;
}

void CTemplateRow::Read(CDBConnection* conn, CDovraDataBase& chart, int chartId) {
  const int templateId = TemplateIdOf(chart);
  if (templateId <= 0) return;
  try {
    CTemplateTable templates(conn);
    CTemplate templ;
    if (templates.GetTemplate(templateId, templ) != 0 || templ.name.empty()) return;
    CTableBase own(conn, templ.name);
    std::vector<DataItemMap> rows;
    if (own.Select("親ID=?1", "ID", rows, {std::int64_t{chartId}}) != 0) return;
    if (!rows.empty()) {
      for (const auto& [key, item] : rows.front().items) {
        // Null columns get no item and no place in the name list.
        if (item.value.vt == kKindNull) continue;
        chart.templateItems[key] = item;
        chart.templateItems.nameList.push_back(key);
      }
    }
    // Set even when no row was found: the chart then names its template but gains no values.
    chart.templateName = templ.name;
  } catch (const CDbError& e) {
    // A template table dropped by hand: the chart is still read, without its values.
    WriteTrace("[CTemplateRow::Read] *** Com ERROR ***[%s]\n", e.what());
  }
}
