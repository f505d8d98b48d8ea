// Asks for a patient's furigana or card number for the name search of the
// patient tree; the typed texts are kept as a history in the settings file.
#pragma once

#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

#include <QLabel>

#include <string>
#include <vector>

class CDovraIniFile;

class CPersonSearchDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 132;
  static constexpr int kIdText = 1048;
  static constexpr int kIdLabel = 1001;
  static constexpr int kMaxText = 100;

  CPersonSearchDlg(CDovraIniFile& ini, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  // The column a text searches ("ID" for digits only, else "フリガナ"; empty
  // for no text) and the text as the search sends it.
  static void Classify(const std::string& typed, std::string& column, std::string& text);

  CZvVComboBox m_cbText;
  std::string m_strText;
  std::string m_strColumn;

 protected:
  void setVisible(bool visible) override;

 private:
  CDovraIniFile& m_ini;
  QLabel m_label;
};
