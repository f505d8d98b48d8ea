/*
 * Lets the user edit two start-up flags through check boxes that speak. The dialog works on its
 * own model: OnInitDialog loads it and ticks the boxes, and OnOK reads the ticks back and saves.
 * Until OnOK runs, neither the settings file nor the autostart entry is changed here.
 */
#include "StartupSettingsDialog.h"

#include "ControlSpeech.h"
#include "ScreenSupport.h"

CSpeakingCheckBox::CSpeakingCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  // Focus comes by Tab and by click, so a clicked box has it when the toggled handler asks.
  setFocusPolicy(Qt::StrongFocus);
  // A screen reader says the new state of a box the user ticks or unticks.
  connect(this, &QCheckBox::toggled, this, [this](bool on) {
    // Without the focus test, a change made by code would be spoken as well.
    if (hasFocus()) ZvSpeak(on ? "チェックをつけました。" : "チェックをはずしました。");
  });
}

std::string CSpeakingCheckBox::FocusSpeech() const {
  return StripAccessKeys(text().toStdString()) + (isChecked() ? " チェックあり" : " チェックなし");
}

void CSpeakingCheckBox::focusInEvent(QFocusEvent* event) {
  QCheckBox::focusInEvent(event);
  ZvSpeakFocus(FocusSpeech());
}

CStartupSettingsDialog::CStartupSettingsDialog(CZvInifileBase& settings, const std::string& productName,
                                               const std::string& programPath, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent),
      m_model(settings, productName, programPath),
      m_launch(QStringLiteral("パソコン起動時に本アプリケーションを自動起動する")),
      m_taskIcon(QStringLiteral("アイコン状態で起動する")) {
  setWindowTitle(QStringLiteral("起動設定"));
  SetTemplateSize(255, 66);
  AddControl(&m_launch, IDC_LAUNCH, 14, 10, 227, 12);
  AddControl(&m_taskIcon, IDC_TASKICON, 14, 26, 227, 12);
  AddControl(&m_btnOK, kIdOk, 130, 45, 56, 14);
  AddControl(&m_btnCancel, kIdCancel, 192, 45, 56, 14);
  m_btnOK.setText(QStringLiteral("OK(&O)"));
  m_btnCancel.setText(QStringLiteral("キャンセル(&C)"));
}

bool CStartupSettingsDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_model.Load();
  // Ticked before setFocus, so that the focus reading tells the loaded state.
  m_launch.setChecked(m_model.launch);
  m_taskIcon.setChecked(m_model.minimised);
  m_launch.setFocus();
  return true;
}

void CStartupSettingsDialog::OnOK() {
  m_model.launch = m_launch.isChecked();
  m_model.minimised = m_taskIcon.isChecked();
  // Saves from the model, so both ticks must be copied first.
  m_model.Save();
  CZvVDialogBase::OnOK();
}
