/*
 * Keeps a field's kana mode as a dynamic property on the widget itself. CZvInputScope has no data
 * members, so ApplyInputMode gets the same result from the application's object or a temporary
 * one.
 */
#include "ZvInputScope.h"

#include "AppContext.h"

#include <QWidget>

namespace {
constexpr const char* kScopeProperty = "zvInputScope";
}

int CZvInputScope::ScopeOfMode(unsigned mode) {
  switch (mode) {
    case 1: return kHiragana;
    // The scope numbers run against the modes here: mode 2 gives 46, mode 3 gives 45.
    case 2: return kKatakanaFullWidth;
    case 3: return kKatakanaHalfWidth;
    default: return kDefault;
  }
}

int CZvInputScope::SetInputScope(QWidget* window, unsigned mode) {
  if (!window) return -1;
  const int scope = ScopeOfMode(mode);
  window->setProperty(kScopeProperty, scope);
  // No input-method hint names a kana mode; a field with a kana mode at least
  // asks for no Latin-only keyboard.
  Qt::InputMethodHints hints = window->inputMethodHints();
  hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
  window->setInputMethodHints(hints);
  return 0;
}

int CZvInputScope::GetInputScope(const QWidget* window) {
  if (!window) return kDefault;
  const QVariant v = window->property(kScopeProperty);
  return v.isValid() ? v.toInt() : kDefault;
}

void ApplyInputMode(QWidget* window, int mode) {
  if (CZvInputScope* scope = AppContext().InputScope()) {
    // A negative mode turns into a huge unsigned value and so ends as kDefault.
    scope->SetInputScope(window, static_cast<unsigned>(mode));
  } else {
    CZvInputScope local;
    local.SetInputScope(window, static_cast<unsigned>(mode));
  }
}
