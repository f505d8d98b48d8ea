// The Japanese input mode of a text field (hiragana, full-width or half-width
// katakana). It is kept on the field as its input scope, where the input
// method can read it; the application owns one of these.
#pragma once

class QWidget;

class CZvInputScope {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kHiragana = 44;
  static constexpr int kKatakanaHalfWidth = 45;
  static constexpr int kKatakanaFullWidth = 46;

  CZvInputScope() = default;
  virtual ~CZvInputScope() = default;

  // mode 1 hiragana, 2 full-width katakana, 3 half-width katakana, anything
  // else the default scope. 0 (success) when a window was given.
  int SetInputScope(QWidget* window, unsigned mode);

  // The input scope a field holds (kDefault when none was set).
  static int GetInputScope(const QWidget* window);
  static int ScopeOfMode(unsigned mode);
};

// Sets the mode through the application's input scope, or directly when the
// program has none.
void ApplyInputMode(QWidget* window, int mode);
