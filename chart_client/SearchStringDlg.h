// A search text of up to 100 characters (template 196), for a summary item
// that needs one.
#pragma once

#include <QLabel>

#include <string>

#include "ZvEdit.h"
#include "ZvVDialogBase.h"

class CSearchStringDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 196;
  static constexpr int kIdText = 1261;
  static constexpr int kMaxChars = 100;

  explicit CSearchStringDlg(QWidget* parent = nullptr);
  ~CSearchStringDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;

  CZvEdit m_editText;
  std::string m_strText;

 private:
  QLabel m_label;
};
