// The installer menu's one dialog: the guide, the three choices and the run
// and end buttons, white on black, centred in the maximised window. Its
// logic is the model's.
#pragma once

#include "InstallerMenuModel.h"
#include "ZvVDialogBase.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <array>

// A choice that says its caption when it gets the focus.
class CInstallerRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// The read-only guide, reachable by Tab, read when it gets the focus.
class CInstallerGuide : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class CInstallerMenuDlg : public CZvVDialogBase {
 public:
  explicit CInstallerMenuDlg(CInstallerMenuModel& model);

  bool OnInitDialog() override;
  // 実行: the dialog ends with IDOK once the install ended well.
  void OnOK() override;
  // The window goes away (終了, closed, the program told to end): an
  // install under way is followed by nothing more.
  void done(int result) override;

  CInstallerMenuModel& Model() { return m_model; }
  QRadioButton& Radio(int id);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CInstallerMenuModel& m_model;
  CInstallerGuide m_guide;
  QGroupBox m_group;
  std::array<CInstallerRadio, 3> m_radios;
  QButtonGroup m_choices;
};
