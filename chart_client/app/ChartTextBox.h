// A multi-line text field of the chart forms: Tab moves on, it takes at most
// its limit of characters however they arrive, sets its input mode and reads
// its label and text when it gets the focus.
#pragma once

#include <QPlainTextEdit>

#include <string>

class CChartTextBox : public QPlainTextEdit {
 public:
  explicit CChartTextBox(QWidget* parent = nullptr);

  // 0 or less: no limit.
  void SetLimitText(int maxChars) { m_nMaxChars = maxChars; }
  int LimitText() const { return m_nMaxChars; }
  // A limit in code page 932 bytes instead, a line break counting 2 (as
  // CR LF); 0 or less: no limit.
  void SetLimitBytes(int maxBytes) { m_nMaxBytes = maxBytes; }
  // Typed characters other than digits are refused (lines stay possible).
  void SetDigitsOnly(bool on) { m_bDigitsOnly = on; }
  void SetInputMode(int mode) { m_nInputMode = mode; }
  int InputMode() const { return m_nInputMode; }
  // The name read with the text (the field's label).
  void SetSpeechName(const std::string& name);
  std::string Text() const { return toPlainText().toStdString(); }
  void SetText(const std::string& text) { setPlainText(QString::fromStdString(text)); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CutToLimit();

  int m_nMaxChars = 0;
  int m_nMaxBytes = 0;
  int m_nInputMode = 0;
  bool m_bDigitsOnly = false;
  std::string m_strName;
};
