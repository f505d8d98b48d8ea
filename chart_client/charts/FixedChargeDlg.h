// The fixed-charge dialog: the three lists of amounts one patient is charged
// again and again, edited one fee kind at a time.
#pragma once

#include <memory>

#include "ChartTextBox.h"
#include "FixedChargeModel.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

class CDovraDoc;

class CFixedChargeDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 138;
  static constexpr int kIdKind = 1028;
  static constexpr int kIdCharges = 1029;

  // The lists must have been loaded (FixedChargeModel::Load).
  CFixedChargeDlg(QWidget* parent, FixedChargeModel& model);

  // Loads the patient's lists and runs the dialog; nothing when loading failed.
  static int Run(QWidget* parent, CDovraDoc& doc, int personId);

  bool OnInitDialog() override;
  void OnOK() override;

  QComboBox& KindList() { return m_kind; }
  CChartTextBox& ChargesBox() { return m_charges; }

 private:
  // Shows the selected kind's list, or takes the box's text into the kind shown.
  void ExchangeList(bool save);

  FixedChargeModel& m_model;
  CZvVComboBox m_kind;
  CChartTextBox m_charges;
  int m_nShown = -1;
};
