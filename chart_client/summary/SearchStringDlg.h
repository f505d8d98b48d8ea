// Asks the search text (at most 100 characters) that a text item of the
// summary is counted by.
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
  static constexpr const char* kEmptyMessage = "文字列を入力してください。";

  explicit CSearchStringDlg(QWidget* parent = nullptr);
  ~CSearchStringDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_strText;
  CZvEdit m_editText;

 private:
  QLabel m_label;
};
