#include "StartupSettingsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CStartupSettingsDialog::CStartupSettingsDialog(CZvInifileBase& settings, const std::string& productName,
                                               const std::string& programPath, QWidget* parent)
    : QDialog(parent), m_model(settings, productName, programPath) {
  setWindowTitle(QStringLiteral("起動設定"));
  auto* layout = new QVBoxLayout(this);
  m_launch = new QCheckBox(QStringLiteral("パソコン起動時に本アプリケーションを自動起動する"), this);
  m_launch->setObjectName(QString::number(IDC_LAUNCH));
  m_taskIcon = new QCheckBox(QStringLiteral("アイコン状態で起動する"), this);
  m_taskIcon->setObjectName(QString::number(IDC_TASKICON));
  layout->addWidget(m_launch);
  layout->addWidget(m_taskIcon);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK(&O)"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル(&C)"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CStartupSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CStartupSettingsDialog::reject);
  layout->addWidget(buttons);
  m_model.Load();
  m_launch->setChecked(m_model.launch);
  m_taskIcon->setChecked(m_model.minimised);
}

void CStartupSettingsDialog::accept() {
  m_model.launch = m_launch->isChecked();
  m_model.minimised = m_taskIcon->isChecked();
  m_model.Save();
  QDialog::accept();
}
