// The first month of the business year; it stores the month in the settings
// ([Summary] FirstMonth) as it closes with OK.
#pragma once

#include "MonthDlgBase.h"

class CFirstMonthDlg : public CMonthDlgBase {
 public:
  static constexpr unsigned kTemplateId = 146;
  explicit CFirstMonthDlg(QWidget* parent = nullptr);

 protected:
  void KeepMonth(unsigned month) override;
};
