// The indication check list: every indication name of the data file, sorted,
// with a check box each; OK searches for the points that have all the checked
// indications. The 移動 menu jumps to a kana row or to the next checked name.
#pragma once

#include "AnaData.h"
#include "LirkaDialog.h"
#include "ZvVListCtrl.h"

#include <QLabel>

#include <string>
#include <vector>

class CLirkaApp;

class CSyutisyouListDlg : public CLirkaDialog {
 public:
  static constexpr unsigned kTemplateId = 132;
  static constexpr int kIdLabel = 1038;
  static constexpr int kIdList = 1009;
  static constexpr unsigned kIdNextChecked = 32773;
  static constexpr const char* kTitle = "主治症一覧";

  CSyutisyouListDlg(CLirkaApp& app, QWidget* parent);
  ~CSyutisyouListDlg() override;

  void OnOK() override;
  bool PreTranslateKey(QKeyEvent* event) override;
  // The first entry whose first character is one of chars becomes the
  // selection; nothing changes without one.
  void JumpToKanaRow(const std::string& chars);
  void JumpToNextChecked();

  CZvVListCtrl& List() { return m_list; }
  std::vector<std::string> Entries() const;

  std::vector<std::string> m_checkedNames;
  AnaDataArray m_records;

 protected:
  bool OnInitDialog() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SelectEntry(int row);

  CLirkaApp& m_app;
  QLabel m_label;
  CZvVListCtrl m_list;
};
