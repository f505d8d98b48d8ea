// "起動設定": whether the server starts with the session and whether it
// starts minimised.
#pragma once

#include <QCheckBox>

#include "StartupSettings.h"
#include "ZvKeyRouter.h"
#include "ZvVDialogBase.h"

// A check box that says its caption and whether it is ticked when it gets
// the focus, and its new state when it is toggled.
class CSpeakingCheckBox : public QCheckBox {
 public:
  explicit CSpeakingCheckBox(const QString& caption, QWidget* parent = nullptr);
  // The focus reading: caption and " チェックあり" / " チェックなし".
  std::string FocusSpeech() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class CStartupSettingsDialog : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 134;
  static constexpr int IDC_LAUNCH = 1024;
  static constexpr int IDC_TASKICON = 1025;

  CStartupSettingsDialog(CZvInifileBase& settings, const std::string& productName, const std::string& programPath,
                         QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  CStartupSettings& Model() { return m_model; }
  QCheckBox* LaunchBox() { return &m_launch; }
  QCheckBox* TaskIconBox() { return &m_taskIcon; }

 private:
  CStartupSettings m_model;
  CSpeakingCheckBox m_launch;
  CSpeakingCheckBox m_taskIcon;
};
