// The dialog that sets the start-up password (template 185); on OK the
// password's digest is stored and the password switched on.
#pragma once

#include "ZvVLoginDlg.h"

class CZvVPasswordSettingDlg : public CZvPasswordDlgBase {
 public:
  static constexpr unsigned kTemplateId = 185;
  static constexpr int kIdLabel = 1041;

  CZvVPasswordSettingDlg(QWidget* parent, std::string registryKey);

  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_strTitle;
  std::string m_strPrompt;
  std::string m_strNote;

 private:
  CZvPasswordSettingModel m_model;
};
