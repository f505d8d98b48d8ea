// The month of the horizontal axis "同じ月を毎年". Away from the month box
// only Tab works, so Enter on a button cannot end the dialog by mistake;
// Enter in the box confirms it. The mouse still clicks the buttons.
#pragma once

#include "MonthDlgBase.h"

class CSummaryMonthDlg : public CMonthDlgBase {
 public:
  static constexpr unsigned kTemplateId = 147;
  explicit CSummaryMonthDlg(QWidget* parent = nullptr);

  bool PreTranslateKey(QKeyEvent* event) override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether a button is ending the dialog for the key or click now handled.
  bool Allowed();

  bool m_bMouse = false;
};
