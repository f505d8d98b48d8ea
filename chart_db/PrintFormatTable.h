// The edit-item definitions of the print-template kinds (table 編集項目定義):
// the items a print template of a kind can place.
#pragma once

#include <vector>

#include "DataItemMap.h"
#include "TableBase.h"

class CPrintFormatTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "編集項目定義";

  CPrintFormatTable() { SetTableName(kTableName); }
  explicit CPrintFormatTable(CDBConnection* conn) : CTableBase(conn, kTableName) {}

  // The definitions of one kind in the order of 順序; 17 when the query fails.
  int GetItems(int kind, std::vector<DataItemMap>& list);
};
