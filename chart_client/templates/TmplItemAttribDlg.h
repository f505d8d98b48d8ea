// A template item's name and attributes: several new names at once (one per
// line) or one existing item, whether it holds a number, and its unit.
#pragma once

#include "ChartTextBox.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"

#include <QCheckBox>
#include <QLabel>

#include <string>

class CTmplItemAttribDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdNames = 1000;
  static constexpr int kIdNumeric = 1001;
  static constexpr int kIdUnit = 1002;

  // New items.
  explicit CTmplItemAttribDlg(QWidget* parent = nullptr);
  // One existing item.
  CTmplItemAttribDlg(const std::string& name, bool numeric, const std::string& unit, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  // After OK: the names joined by CR LF, the kind and the unit.
  std::string m_strName;
  bool m_bNumeric = false;
  std::string m_strUnit;

  QLabel m_labelName;
  CChartTextBox m_editNames;   // new items
  CZvEdit m_editName;          // one item
  QCheckBox m_checkNumeric;
  QLabel m_labelUnit;
  CZvEdit m_editUnit;

 private:
  void Build(bool several);
  bool m_bSeveral;
};
