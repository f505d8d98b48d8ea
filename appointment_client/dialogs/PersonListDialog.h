// The customer list: picks one patient, from the patients given or from all
// patients of the chart database. A thin layer on its model.
#pragma once

#include <QLabel>

#include <vector>

#include "AppointDialogBase.h"
#include "PersonListModel.h"
#include "ZvEdit.h"
#include "ZvVListCtrl.h"

class IAppointDialogHost;

class CPersonListDialog : public CAppointDialogBase {
 public:
  static constexpr unsigned kTemplateId = 150;
  static constexpr int kIdList = 1049;
  static constexpr int kIdReading = 1053;

  // Loads every patient itself.
  CPersonListDialog(IAppointDialogHost& host, QWidget* parent);
  // Shows the given patients.
  CPersonListDialog(IAppointDialogHost& host, QWidget* parent, std::vector<CPerson> patients);
  ~CPersonListDialog() override;

  bool OnInitDialog() override;
  void OnOK() override;

  CPerson m_chosen;
  CZvEdit m_editReading;
  CZvVListCtrl m_list;

 protected:
  bool OnEnter(QWidget* focus) override;

 private:
  void Build();
  void SelectRow(int row);

  IAppointDialogHost& m_host;
  CPersonListModel m_model;
  QLabel m_labelReading;
};
