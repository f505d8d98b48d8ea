// The kind and the name of a new print template ("印刷雛型の新規作成"). The
// caller presets the kind; OK needs a name that the item-name rule accepts.
#pragma once

#include "ZvEdit.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

#include <QLabel>

#include <string>

class CPrintTemplNewDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdKind = 1000;
  static constexpr int kIdName = 1001;
  static constexpr const char* kNoName = "雛型の名前を入力してください。";

  explicit CPrintTemplNewDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  // The print kind (5 to 11) and the name; set before the run, read after OK.
  int m_nKind = 5;
  std::string m_strName;

  CZvVComboBox m_comboKind;
  CZvEdit m_editName;

 private:
  QLabel m_labelKind;
  QLabel m_labelName;
};
