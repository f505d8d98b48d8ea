// A text field for integers: takes only digits (and "-" when negatives are
// allowed) and, on losing the focus with a value outside its range, says so
// and takes the focus back with the text selected.
#pragma once

#include "ControlSpeech.h"
#include "ZvEdit.h"

class CZvIntegerEdit : public CZvEdit {
 public:
  explicit CZvIntegerEdit(QWidget* parent = nullptr);

  // Stores the rule; maxDigits > 0 limits the text to that many characters.
  void SetRange(int allowNegative, int minimum, int maximum, int maxDigits);
  const CZvIntegerRange& Range() const { return m_range; }
  // The value was refused and the focus sent back; the owner's own focus-loss
  // handling leaves it alone meanwhile.
  bool IsRangeError() const { return m_bRangeError; }
  bool EscapePressed() const { return m_bEscape; }

  bool PreTranslateKey(QKeyEvent* event) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CZvIntegerRange m_range;
  bool m_bEscape = false;
  bool m_bRangeError = false;
};
