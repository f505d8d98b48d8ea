// "起動設定": whether the server starts with the session and whether it
// starts minimised.
#pragma once

#include <QDialog>

#include "StartupSettings.h"

class QCheckBox;

class CStartupSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int IDC_LAUNCH = 1024;
  static constexpr int IDC_TASKICON = 1025;

  CStartupSettingsDialog(CZvInifileBase& settings, const std::string& productName, const std::string& programPath,
                         QWidget* parent = nullptr);
  void accept() override;
  CStartupSettings& Model() { return m_model; }
  QCheckBox* LaunchBox() const { return m_launch; }
  QCheckBox* TaskIconBox() const { return m_taskIcon; }

 private:
  CStartupSettings m_model;
  QCheckBox* m_launch;
  QCheckBox* m_taskIcon;
};
