// A text field for integers: takes only digits (and "-" when negatives are
// allowed) and, on losing the focus with a value outside its range, says so
// and takes the focus back with the text selected.
#pragma once

#include "ControlSpeech.h"
#include "ZvEdit.h"

// Refuses a text with a character an integer field does not take, whichever
// way it arrives, and (with a limit above 0) a longer text than the limit.
class CZvIntegerValidator : public CZvByteLimitValidator {
 public:
  CZvIntegerValidator(const CZvIntegerRange& range, int maxBytes, QObject* parent)
      : CZvByteLimitValidator(maxBytes, parent), m_range(range) {}
  State validate(QString& input, int& pos) const override;

 private:
  const CZvIntegerRange& m_range;
};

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
  QValidator* MakeValidator(int maxBytes) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CZvIntegerRange m_range;
  bool m_bEscape = false;
  bool m_bRangeError = false;
};
