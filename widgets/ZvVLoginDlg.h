// The start-up password dialog (template 184) and the shared part of the
// password dialogs: one password field that says its name when it gets the
// focus and keeps the screen reader's own reading off while the user types,
// so that typed characters are never read aloud.
#pragma once

#include "ZvEdit.h"
#include "ZvLoginModel.h"
#include "ZvVDialogBase.h"

#include <functional>
#include <string>

// The password field: hidden text, never read out.
class CZvPasswordEdit : public CZvEdit {
 public:
  explicit CZvPasswordEdit(QWidget* parent = nullptr);
  std::function<void()> onFocusIn;
  std::function<void()> onFocusOut;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CZvPasswordDlgBase : public CZvVDialogBase {
 public:
  static constexpr int kIdPassword = 1037;

  CZvPasswordDlgBase(unsigned templateId, int labelId, QWidget* parent);
  ~CZvPasswordDlgBase() override;

  bool PreTranslateKey(QKeyEvent* event) override;
  void done(int result) override;
  // True while this dialog holds the screen reader's reading off.
  bool ReadingOff() const { return m_bReadOff; }

  CZvPasswordEdit m_editPassword;
  int m_bReady = 0;

 protected:
  // The shared steps of OnInitDialog after the title: field limit and input
  // mode, the prompt spoken (when not empty), the zoom layout, ready.
  void InitPasswordDialog(const std::string& prompt);
  void FocusField();
  void hideEvent(QHideEvent* event) override;

 private:
  void OnFieldFocus();
  void ReadOff();
  void ReadOn();

  bool m_bReadOff = false;
  // The field's name has been said since it got the focus: a window
  // activation that gives it the focus again, without the focus having
  // left it, says nothing more.
  bool m_bFieldSaid = false;
};

class CZvVLoginDlg : public CZvPasswordDlgBase {
 public:
  static constexpr unsigned kTemplateId = 184;
  static constexpr int kIdLabel = 1040;

  // registryKey: the program's key under which the password is stored.
  CZvVLoginDlg(QWidget* parent, std::string registryKey);

  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_strTitle;
  std::string m_strPrompt;

 private:
  CZvLoginModel m_model;
};
