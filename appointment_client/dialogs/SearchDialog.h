// The appointment search: a patient by name or reading, then that patient's
// appointments in a grid, each of which opens in the appointment dialog. A
// thin layer on its model.
#pragma once

#include <QLabel>

#include "AppointDialogBase.h"
#include "SearchDialogModel.h"
#include "ZvButton.h"
#include "ZvVComboBox.h"
#include "ZvVFlexGrid.h"

class IAppointDialogHost;

class CSearchDialog : public CAppointDialogBase {
 public:
  static constexpr unsigned kTemplateId = 145;
  static constexpr int kIdText = 1050, kIdDirection = 1057, kIdSearch = 1052, kIdName = 1053, kIdCount = 1289,
                       kIdGrid = 1059;

  CSearchDialog(IAppointDialogHost& host, QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnSearch();
  void ListAppointments();
  // Opens the grid's cursor row in the appointment dialog.
  void ShowAppoint();

  CSearchDialogModel m_model;
  CZvVComboBox m_cbText;
  CZvVComboBox m_cbDirection;
  CZvButton m_btnSearch;
  QLabel m_name;
  QLabel m_count;
  CZvVFlexGrid m_grid;

 protected:
  bool OnEnter(QWidget* focus) override;

 private:
  void SetRow(long row, const CSearchDialogModel::GridRow& cells);

  IAppointDialogHost& m_host;
  QLabel m_labelText, m_labelDirection, m_labelName, m_labelCount;
  std::vector<CSearchDialogModel::GridRow> m_rows;
};
