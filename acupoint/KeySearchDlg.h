// The point-name and the indication search dialogs: an editable list with the
// search history; OK searches the data file with the text (see CKeySearch)
// and ends only when something was found.
#pragma once

#include "AnaData.h"
#include "KeySearch.h"
#include "LirkaDialog.h"
#include "ZvVComboBox.h"

#include <QLabel>

#include <string>
#include <vector>

class CLirkaApp;

class CKeySearchDlg : public CLirkaDialog {
 public:
  static constexpr int kIdLabel = 1038;
  static constexpr const char* kTitle = "検索文字入力";

  CKeySearchDlg(CKeySearch::Kind kind, unsigned templateId, int comboId, const char* label, CLirkaApp& app,
                QWidget* parent);
  ~CKeySearchDlg() override;

  void OnOK() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  CZvVComboBox& Combo() { return m_combo; }
  // True while the field holds a list entry the user chose (not typed).
  bool EntryChosen() const { return m_bChosen; }

  std::string m_strKey;
  AnaDataArray m_records;

 protected:
  bool OnInitDialog() override;

 private:
  std::vector<std::string> ListEntries() const;

  CKeySearch m_search;
  QLabel m_label;
  CZvVComboBox m_combo;
  bool m_bChosen = false;
  bool m_bFilling = false;
};

class CKetumeiSrchDlg : public CKeySearchDlg {
 public:
  CKetumeiSrchDlg(CLirkaApp& app, QWidget* parent) : CKeySearchDlg(CKeySearch::kPointName, 130, 1007, "穴名", app, parent) {}
};

class CSyutisyouSrchDlg : public CKeySearchDlg {
 public:
  CSyutisyouSrchDlg(CLirkaApp& app, QWidget* parent)
      : CKeySearchDlg(CKeySearch::kIndication, 131, 1008, "主治症", app, parent) {}
};
