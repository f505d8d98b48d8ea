// The editor of one chart or patient template: its name and its item list.
// The manager sends the result; this dialog sends nothing.
#pragma once

#include "MainTemplEditModel.h"
#include "ZvButton.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

#include <array>
#include <functional>
#include <string>

class CMainTemplEditDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdName = 1000;
  static constexpr int kIdList = 1001;
  static constexpr int kIdAdd = 1002;
  static constexpr int kIdChange = 1003;
  static constexpr int kIdDelete = 1004;
  static constexpr int kIdFirst = 1005;
  static constexpr int kIdUp = 1006;
  static constexpr int kIdDown = 1007;
  static constexpr int kIdLast = 1008;

  using NameListed = std::function<bool(const std::string&)>;

  // A new template of the kind.
  CMainTemplEditDlg(int kind, NameListed isListed, QWidget* parent = nullptr);
  // A stored template.
  CMainTemplEditDlg(int kind, const CTemplate& stored, NameListed isListed, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // After OK: the template and its change map.
  const CTemplate& Template() const { return m_model.Working(); }
  const ItemUpdateInfoMap& Changes() const { return m_model.Changes(); }

  void OnAdd();
  void OnChange();
  void OnDelete();
  void MoveTo(int target);

  CZvEdit m_editName;
  CZvVListCtrl m_listItems;

 private:
  void Build();
  void FillList(int select);
  int Selected() const { return m_listItems.GetFirstSelectedRow(); }

  CMainTemplEditModel m_model;
  NameListed m_isListed;
  QLabel m_labelName;
  QLabel m_labelItems;
  std::array<CZvButton, 7> m_buttons;
};
