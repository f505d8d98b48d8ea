// The fixed charges of each patient in 固定料金: one row per patient whose
// columns 治療代, 往診料 and 雑費 hold that fee kind's amounts as
// comma-separated integers.
#pragma once

#include <vector>

#include "TableBase.h"

class CFixedChargeTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "固定料金";

  CFixedChargeTable();
  explicit CFixedChargeTable(CDBConnection* conn);

  using CTableBase::Add;
  using CTableBase::Get;

  // A row holding only the patient's ID; *newId its ID.
  int Add(int patientId, int* newId);
  // The amounts of one fee kind (1 治療代, 2 往診料, 3 雑費); an empty list
  // for a patient without a row. Another kind: 17, nothing read.
  int Get(int patientId, int kind, std::vector<int>& amounts);
  // Stores the amounts of one fee kind in the patient's row, which is made
  // when the patient has none. Another kind: 21, nothing written.
  int AddOrUpdate(int patientId, int kind, const std::vector<int>& amounts);
};
