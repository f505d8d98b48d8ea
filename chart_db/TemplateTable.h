// The templates of patients and charts: one row of 雛型一覧 per template, one
// row of 項目定義 per item, and a table of the template's own, named after
// it, that holds the item values of every record using it (linked by 親ID).
#pragma once

#include <string>
#include <vector>

#include "ItemUpdateInfo.h"
#include "TableBase.h"
#include "Template.h"

class CTemplateTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "雛型一覧";
  static constexpr const char* kItemTableName = "項目定義";
  // Templates up to this ID come with every chart database; they are never
  // checked or removed by the list.
  static constexpr int kLastBuiltInId = 4;

  CTemplateTable();
  explicit CTemplateTable(CDBConnection* conn);

  using CTableBase::Delete;
  using CTableBase::Update;

  // The template with its items, the name list in the order of 順序.
  // 26 when there is no such template (the template is then empty).
  int GetTemplate(int id, CTemplate& templ);
  // The templates of the given kinds (all kinds for an empty list), without
  // their items. Templates whose own table is gone or no longer fits their
  // items are removed from the database on the way (they are still listed
  // this once).
  int GetList(const std::vector<int>& kinds, std::vector<CTemplate>& list);
  int GetList(int kind, std::vector<CTemplate>& list);
  // Creates a template (rows and table) in one transaction; *id is its new ID.
  int Add(CTemplate& templ, int* id);
  // Applies item changes (add, remove, rename, retype, unit) to the stored
  // template with templ's ID, or only renumbers the items when there are no
  // changes. 26 when the template does not exist.
  int Update(const CTemplate& templ, const ItemUpdateInfoMap& changes);
  // The template's rows and its own table.
  int Delete(int id) override;
  // Removes the template's rows when its table is missing or lacks a column
  // of the right type for one of its items.
  int RepareTable(const CTemplate& templ);

  // Whether 雛型一覧 holds the template id with that kind and exactly that
  // name: the check a record's template name passes before it is used as a
  // table name.
  bool MatchesTemplate(int id, int kind, const std::string& name);
};
