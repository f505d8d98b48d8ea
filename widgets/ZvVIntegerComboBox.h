// A speaking combo box of integers: only digits (and "-" when negatives are
// allowed) can be typed; the range is the owner's to check.
#pragma once

#include "ControlSpeech.h"
#include "ZvVComboBox.h"

class CZvVIntegerComboBox : public CZvVComboBox {
 public:
  explicit CZvVIntegerComboBox(QWidget* parent = nullptr);

  // Name, sign rule, range and digits (the edit field limited to maxDigits
  // characters when above 0); minimum 0 and maximum -1 leave the range unset.
  virtual void SetRangeInfo(const std::string& name, int allowNegative, int minimum, int maximum, int maxDigits);
  void Setup(const std::string& name, int allowNegative, int minimum, int maximum, int maxDigits) {
    SetRangeInfo(name, allowNegative, minimum, maximum, maxDigits);
  }
  void SetSpeechAndRange(const std::string& name, int allowNegative, int minimum, int maximum, int maxDigits) {
    SetRangeInfo(name, allowNegative, minimum, maximum, maxDigits);
  }
  const CZvIntegerRange& Range() const { return m_range; }
  bool EscapePressed() const { return m_bEscape; }
  // The owner's range check: the flag is given back and cleared, so one
  // Escape spares one check.
  bool TakeEscape();

  bool PreTranslateKey(QKeyEvent* event) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void ApplyDigitLimit();

  CZvIntegerRange m_range;
  bool m_bEscape = false;
};
