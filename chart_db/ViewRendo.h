// The balance view of the cash-book database (View_出納簿): every entry with
// the kind (仕分けID) of its account item.
#pragma once

#include "OleDate.h"
#include "TableBase.h"

class CViewRendo : public CTableBase {
 public:
  static constexpr const char* kViewName = "View_出納簿";
  static constexpr int kErrQuery = 17;

  CViewRendo();
  explicit CViewRendo(CDBConnection* conn);

  // Money in (kind 1) minus money out (kind 2) of every entry dated before
  // the day; 0 on an empty book. A failing query leaves *balance 0.
  virtual int GetBalance(const OleDateTime& date, int* balance);
};
