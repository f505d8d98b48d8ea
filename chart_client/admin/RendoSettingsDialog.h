// The cash-book link settings dialog ("ヨルベ帳への登録"): whether and
// which chart fees go into the cash book, the chart items that carry them,
// and where the cash book's database lies.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "RendoSettingsModel.h"
#include "ZvButton.h"
#include "ZvEdit.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

class CRendoSettingsDialog : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 200;
  static constexpr int kIdLinked = 1281;
  static constexpr int kIdFee0 = 1283;
  static constexpr int kIdSyosinryo = 1284;
  static constexpr int kIdFee1 = 1273;
  static constexpr int kIdFee2 = 1274;
  static constexpr int kIdFee3 = 1275;
  static constexpr int kIdItem1 = 1277;
  static constexpr int kIdItem2 = 1282;
  static constexpr int kIdPath = 1189;
  static constexpr int kIdBrowse = 1280;
  static constexpr int kIdGroup = 1272;

  // held: the client's copy of the settings.
  CRendoSettingsDialog(IRendoSource& source, RendoKey& held, QWidget* parent = nullptr);
  ~CRendoSettingsDialog() override;

  bool OnInitDialog() override;
  void OnOK() override;

  CRendoSettingsModel& Model() { return m_model; }

  QCheckBox m_checkLinked;
  std::array<QCheckBox, 4> m_checkFees;
  CZvVComboBox m_comboSyosinryo;
  CZvVComboBox m_comboItem1;
  CZvVComboBox m_comboItem2;
  CZvEdit m_editPath;
  CZvButton m_btnBrowse;

 private:
  void OnLinkClicked();
  void OnBrowse();
  void EnableLinkControls(bool on);
  int Message(const std::string& text);

  CRendoSettingsModel m_model;
  RendoKey& m_held;
  QGroupBox m_group;
};
