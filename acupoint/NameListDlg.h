// The two lists of the flow file's section names: the meridian list, whose
// OK shows the points of the chosen meridian, and the flow list, whose OK
// names the flow to show. Enter, a double-click and OK choose; Home and End
// go to the first and last entry.
#pragma once

#include "AnaData.h"
#include "LirkaDialog.h"

#include <QLabel>
#include <QListWidget>

#include <string>

class CLirkaApp;

class CNameListDlg : public CLirkaDialog {
 public:
  static constexpr int kIdLabel = 1038;

  CNameListDlg(unsigned templateId, const char* title, const char* label, int listId, CLirkaApp& app,
               QWidget* parent);
  ~CNameListDlg() override;

  bool PreTranslateKey(QKeyEvent* event) override;
  QListWidget& List() { return m_list; }
  // The selected entry's text; false when none is selected.
  bool SelectedName(std::string& name) const;

 protected:
  bool OnInitDialog() override;

  CLirkaApp& m_app;

 private:
  QLabel m_label;
  QListWidget m_list;
};

class CKeirakuSelectDlg : public CNameListDlg {
 public:
  CKeirakuSelectDlg(CLirkaApp& app, QWidget* parent) : CNameListDlg(133, "経路一覧", "経絡", 1011, app, parent) {}
  // The chosen meridian is searched; the dialog ends only when it has points.
  void OnOK() override;

  std::string m_strKey;
  AnaDataArray m_records;
};

class CRucyuSelectDlg : public CNameListDlg {
 public:
  CRucyuSelectDlg(CLirkaApp& app, QWidget* parent) : CNameListDlg(134, "流中一覧", "流中", 1012, app, parent) {}
  void OnOK() override;

  std::string m_strName;
};
