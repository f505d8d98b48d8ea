// Picking one of several postal-code and address candidates that a lookup
// returned (template 189): a speaking list of code and address; OK (or Enter
// in the list) takes the selected row.
#pragma once

#include "ZvVDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

#include <string>
#include <vector>

// A stored postal code as the list shows it: seven digits ("%07d") with "-"
// after the third.
std::string FormatPostalCodeForList(const std::string& stored);

class CYubinSelectDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 189;
  static constexpr int kIdQueryLabel = 1001;
  static constexpr int kIdQuery = 1237;
  static constexpr int kIdList = 1043;

  // Both lists are copied as they are (null: empty); they are meant to hold
  // one entry each per candidate.
  CYubinSelectDlg(QWidget* parent, const std::vector<std::string>* numbers,
                  const std::vector<std::string>* addresses);
  ~CYubinSelectDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  CZvVListCtrl m_listCandidates;
  std::string m_strQuery;
  std::string m_strQueryLabel;
  std::string m_strSelectedNumber;
  std::string m_strSelectedAddress;
  std::vector<std::string> m_arrNumbers;
  std::vector<std::string> m_arrAddresses;

 private:
  QLabel m_labelQuery;
  QLabel m_textQuery;
};
