// The free postal-code search (template 190): by postal code or by the
// beginning of an address, the candidates in a list, and the chosen row's
// address or code copied to the clipboard.
#pragma once

#include <QRadioButton>

#include <string>
#include <vector>

#include "ZvEdit.h"
#include "ZvIntegerEdit.h"
#include "ZvVDialogBase.h"
#include "ZvVListCtrl.h"

class CClientSocket;

// What a search with the typed text does.
struct YubinSearchStep {
  enum Kind { kNothing, kTooShort, kSearch } kind = kNothing;
  std::string query;
};
// By address: trimmed; fewer than 4 bytes (two full-width characters) is too
// short. By code: trimmed, every "-" removed.
YubinSearchStep YubinSearchQuery(bool byAddress, const std::string& typed);

class CYubinSearchDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 190;
  static constexpr int kIdByCode = 1238;
  static constexpr int kIdByAddress = 1239;
  static constexpr int kIdCode = 1270;
  static constexpr int kIdAddress = 1271;
  static constexpr int kIdSearch = 1264;
  static constexpr int kIdList = 1043;
  static constexpr int kIdCopy = 1241;

  CYubinSearchDlg(CClientSocket& socket, QWidget* parent = nullptr);
  ~CYubinSearchDlg() override;

  bool OnInitDialog() override;
  bool PreTranslateKey(QKeyEvent* event) override;
  void OnByCode();
  void OnByAddress();
  void DoSearch();
  void OnCopy();
  bool ByAddress() const { return m_byAddress.isChecked(); }

  QRadioButton m_byCode, m_byAddress;
  CZvIntegerEdit m_editCode;
  CZvEdit m_editAddress;
  CZvButton m_btnSearch, m_btnCopy;
  CZvVListCtrl m_list;
  std::vector<std::string> m_codes, m_addresses;

 private:
  CClientSocket& m_socket;
};
