// The suite's text field: sets its Japanese input mode when it gets the
// focus (with PC-Talker's reading of the mode change off meanwhile), limits
// its text in code page 932 bytes, and reads its label and text on focus
// (only the label when its text is hidden, as a password field's is).
#pragma once

#include "ZvKeyRouter.h"

#include <QLineEdit>
#include <QValidator>

#include <string>

// Refuses a text longer than the limit in code page 932 bytes.
class CZvByteLimitValidator : public QValidator {
 public:
  CZvByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}
  State validate(QString& input, int& pos) const override;
  int MaxBytes() const { return m_maxBytes; }

 private:
  int m_maxBytes;
};

// A control's label: its buddy label, or the label or group box right before
// it among its siblings; null when none.
QWidget* ControlLabel(const QWidget* control);
// The text a control's label shows, access-key marks dropped; "" when none.
std::string ControlLabelText(const QWidget* control);
// Label, a blank and value, as a screen reader reads a field on focus.
std::string FieldSpeechText(const std::string& label, const std::string& value);

class CZvEdit : public QLineEdit, public IZvKeyHook {
 public:
  explicit CZvEdit(QWidget* parent = nullptr);

  // 0 default, 1 hiragana, 2 full-width katakana, 3 half-width katakana.
  void SetInputMode(int mode) { m_nInputMode = mode; }
  int InputMode() const { return m_nInputMode; }
  // At most maxBytes code page 932 bytes; 0 or less: no limit.
  void SetLimitText(int maxBytes);
  std::string Text() const { return text().toStdString(); }
  void SetText(const std::string& text) { setText(QString::fromStdString(text)); }
  // A name said (and given to screen readers) in place of the label before
  // the field, for fields whose label names a group of them.
  void SetSpeechName(const std::string& name);

  bool PreTranslateKey(QKeyEvent*) override { return false; }

 protected:
  // The validator every change of the text passes (typing, input-method
  // commits, pastes, drops); none for no limit. The field owns it.
  virtual QValidator* MakeValidator(int maxBytes);
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The input-mode step of a focus gain.
  void ApplyInputModeWithReaderOff();

  int m_nInputMode = 0;
  std::string m_strSpeechName;
  // Set from a focus gain to the next loss: a dialog that opens tells its
  // focused field once before the window is active and once as it gets
  // active, and the field is read once.
  bool m_bFocusRead = false;
};
