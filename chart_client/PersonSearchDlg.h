// The name search (template 132): a patient's reading or card number, with
// the texts searched before as the box's list.
#pragma once

#include <QLabel>

#include <string>

#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

class CDovraIniFile;

class CPersonSearchDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 132;
  static constexpr int kIdText = 1048;
  static constexpr int kMaxChars = 100;

  CPersonSearchDlg(CDovraIniFile& ini, QWidget* parent = nullptr);
  ~CPersonSearchDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  CZvVComboBox m_cbText;
  std::string m_strText;
  std::string m_strColumn;

 private:
  CDovraIniFile& m_ini;
  QLabel m_label;
};
