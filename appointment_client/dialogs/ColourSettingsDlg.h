// The colour settings dialog: text, background, Sunday and holiday, and
// Saturday colours from named colours or red, green and blue numbers, with a
// preview of text and background on the dialog. A thin layer on its model.
#pragma once

#include <QLabel>

#include <array>

#include "AppointDialogBase.h"
#include "ColourSettingsModel.h"
#include "ZvIntegerEdit.h"
#include "ZvVComboBox.h"

class IAppointSettings;

class CSchColorSettingsDlg : public CAppointDialogBase {
 public:
  static constexpr unsigned kTemplateId = 133;
  static constexpr int kBoxIds[4] = {1013, 1014, 1029, 1033};
  static constexpr int kEditIds[4][3] = {{1015, 1016, 1017}, {1018, 1019, 1020}, {1030, 1031, 1032}, {1034, 1035, 1036}};

  CSchColorSettingsDlg(IAppointSettings& settings, QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

  CSchColorSettingsModel m_model;
  std::array<CZvVComboBox, 4> m_boxes;
  std::array<std::array<CZvIntegerEdit, 3>, 4> m_edits;

 protected:

 private:
  void Apply(int box);
  void OnEditChanged(int box);
  void Preview();

  std::array<QLabel, 4> m_boxLabels;
  std::array<std::array<QLabel, 3>, 4> m_editLabels;
  bool m_bFilling = false;
};
