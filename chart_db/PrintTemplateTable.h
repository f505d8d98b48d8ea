// Print templates: a header row in 印刷雛型一覧 and one layout row in the
// layout table of the template's kind (linked by 雛型ID), whose columns the
// kind's edit items in 編集項目定義 describe.
#pragma once

#include <string>
#include <vector>

#include "DataItemMap.h"
#include "TableBase.h"

// The layout table of a print-template kind (5 to 13); "" for other kinds
// (the print format files are named after it too).
std::string GetPrintTemplateTableName(int kind);

class CPrintTemplateTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "印刷雛型一覧";
  static constexpr const char* kDefinitionTableName = "編集項目定義";

  CPrintTemplateTable();
  explicit CPrintTemplateTable(CDBConnection* conn);

  using CTableBase::Add;
  using CTableBase::Delete;
  using CTableBase::Update;

  // The templates of a kind, or of every kind above 0 for -1; by kind, then name.
  int GetList(int kind, std::vector<DataItemMap>& rows);
  // The edit items of a kind in the order of 順序.
  int GetDefinition(int kind, std::vector<DataItemMap>& rows);
  // The edit items of the template's kind.
  int GetItems(int templateId, std::vector<DataItemMap>& rows);
  // The template's layout row; empty with 0 when it has none.
  int GetData(int templateId, DataItemMap& row);
  // A new template of the kind with its layout row; *newId its ID.
  int Add(int kind, const std::string& name, DataItemMap& layout, int* newId);
  // Replaces the values of the template's layout row.
  int Update(int templateId, DataItemMap& layout);
  // The template and its layout row.
  int Delete(int templateId) override;
  // A copy of the template and its layout under a new name.
  int Duplicate(int templateId, const std::string& newName);
  int Rename(int templateId, const std::string& newName);

 private:
  // The template's kind from its header row; the code of the read.
  int KindOf(int templateId, int* kind);
  void Reset();
};
