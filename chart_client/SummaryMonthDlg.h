// The month of the horizontal axis "同じ月を毎年". Away from the month box
// only Tab works, so Enter on a button cannot end the dialog by mistake;
// Enter in the box confirms it.
#pragma once

#include "MonthDlgBase.h"

class CSummaryMonthDlg : public CMonthDlgBase {
 public:
  static constexpr unsigned kTemplateId = 147;
  explicit CSummaryMonthDlg(QWidget* parent = nullptr);

  bool PreTranslateKey(QKeyEvent* event) override;
};
