// The two month dialogs of the summary: a label, the month box (digits only,
// 1 to 12), OK and Cancel. The caller sets `month` before DoModal and takes
// it after IDOK.
#pragma once

#include <QLabel>

#include "ZvIntegerEdit.h"
#include "ZvVDialogBase.h"

class CMonthDlgBase : public CZvVDialogBase {
 public:
  static constexpr int kIdMonth = 1006;

  bool OnInitDialog() override;
  void OnOK() override;

  unsigned month = 1;
  CZvIntegerEdit m_editMonth;

 protected:
  CMonthDlgBase(unsigned templateId, const char* title, const char* label, QWidget* parent);
  // What the dialog does with a month it closes with.
  virtual void KeepMonth(unsigned) {}

 private:
  QLabel m_label;
};
