// The mail program setting (template 139): the program the patient form's
// mail command starts, kept as Setup/Mailer of the settings file.
#pragma once

#include <QLabel>

#include <memory>
#include <string>

#include "ZvEdit.h"
#include "ZvVDialogBase.h"
#include "ZvVFileDialog.h"

class CDovraIniFile;

class CMailerPathDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 139;
  static constexpr int kIdPath = 1030;
  static constexpr int kIdBrowse = 1031;
  static constexpr int kMaxPath = 260;

  CMailerPathDlg(CDovraIniFile& ini, QWidget* parent = nullptr);
  ~CMailerPathDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnBrowse();
  // The chooser of the mail program: any file, as programs here carry no
  // file-name extension.
  std::unique_ptr<CZvVFileDialog> MakeChooser();

  CZvEdit m_editPath;
  CZvButton m_btnBrowse;
  std::string m_strPath;

 private:
  CDovraIniFile& m_ini;
  QLabel m_label;
};
