// The name of a duplicated or renamed print template; the caller gives the
// title and the first name. OK needs a name the item-name rule accepts.
#pragma once

#include "ZvEdit.h"
#include "ZvVDialogBase.h"

#include <QLabel>

#include <string>

class CPrintTemplNameDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdName = 1000;

  explicit CPrintTemplNameDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_strTitle;
  std::string m_strName;
  CZvEdit m_editName;

 private:
  QLabel m_labelName;
};
