// The go-to-date dialog (a day or a month) and the closed-day range dialog:
// number fields for the dates; thin layers on their models.
#pragma once

#include <QComboBox>
#include <QLabel>

#include <array>

#include "AppointDialogBase.h"
#include "DateDialogModels.h"
#include "ZvIntegerEdit.h"
#include "ZvVComboBox.h"

class CMoveDateDlg : public CAppointDialogBase {
 public:
  static constexpr unsigned kTemplateId = 138;
  static constexpr int kIdYear = 1013, kIdMonth = 1014, kIdDay = 1015, kIdDayLabel = 1018;

  CMoveDateDlg(QWidget* parent, int mode);
  bool OnInitDialog() override;
  void OnOK() override;

  OleDateTime m_date;
  CMoveDateModel m_model;
  std::array<CZvIntegerEdit, 3> m_edits;

 protected:

 private:
  std::array<QLabel, 3> m_labels;
};

class CKyusinSettingsDlg : public CAppointDialogBase {
 public:
  static constexpr unsigned kTemplateId = 135;
  static constexpr int kIdKind = 1025;
  static constexpr int kIds[6] = {1022, 1023, 1024, 1026, 1027, 1028};

  explicit CKyusinSettingsDlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

  // Set by the caller, read after OK.
  OleDateTime m_start, m_end;
  int m_nKind = 0;
  CKyusinSettingsModel m_model;
  CZvVComboBox m_cbKind;
  std::array<CZvIntegerEdit, 6> m_edits;

 protected:

 private:
  QLabel m_labelKind, m_labelTo;
  std::array<QLabel, 6> m_labels;
};

// The number in a field, -1 when it holds none.
int FieldNumber(const CZvIntegerEdit& edit);
