// The appointment dialog: registers or changes one appointment. A thin layer
// on its model; the caller sends the record.
#pragma once

#include <QLabel>

#include <array>

#include "AppointDialogBase.h"
#include "AppointDlgModel.h"
#include "ZvButton.h"
#include "ZvVComboBox.h"
#include "ZvVIntegerComboBox.h"

class IAppointDialogHost;

class CAppointDlg : public CAppointDialogBase {
 public:
  static constexpr unsigned kTemplateId = 130;
  static constexpr int kIdCustomers = 1061;
  static constexpr int kIdTime = 1007, kIdName = 1008, kIdYomi = 1013, kIdCategory = 1010, kIdPersonId = 1011,
                       kIdTelephone = 1012, kIdMemo = 1009;

  CAppointDlg(IAppointDialogHost& host, QWidget* parent, int mode, int firstField);
  ~CAppointDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  // The customer list; its choice fills the boxes.
  void OnCustomers();
  QComboBox& BoxAt(int box) { return *m_boxes[static_cast<std::size_t>(box)]; }

  CAppointDlgModel m_model;

 protected:
  bool OnEnter(QWidget* focus) override;

 private:
  void ShowBoxes();
  void ShowBox(int box);

  IAppointDialogHost& m_host;
  CZvButton m_btnCustomers;
  CZvVComboBox m_cbTime, m_cbName, m_cbYomi, m_cbCategory, m_cbMemo;
  CZvVIntegerComboBox m_cbPersonId, m_cbTelephone;
  std::array<QComboBox*, CAppointDlgModel::kBoxCount> m_boxes{};
  std::array<QLabel, CAppointDlgModel::kBoxCount> m_labels;
};
