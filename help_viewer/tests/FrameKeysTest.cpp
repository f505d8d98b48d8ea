// What each key does in the help viewer's window before a pane sees it.
#include "FrameKeys.h"

#include <gtest/gtest.h>

namespace {

// Each row is one key press with the action expected for it. The pairs show what decides: F with
// Ctrl finds, but with Alt is left for the menu; Z needs Ctrl, and Shift on top changes nothing;
// F5 is taken on the first press, but its auto-repeat is passed on as Normal. F6 marks the end of
// the function keys that are taken.
TEST(FrameKeys, KeysOfTheWindow) {
  const auto ctrl = Qt::ControlModifier;
  const auto none = Qt::NoModifier;
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    FrameKey action;
  } cases[] = {
      {"Tab", Qt::Key_Tab, none, false, FrameKey::SwitchPane},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false, FrameKey::SwitchPane},
      {"Enter", Qt::Key_Return, none, false, FrameKey::SwitchPane},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, FrameKey::SwitchPane},
      {"Escape", Qt::Key_Escape, none, false, FrameKey::StopSpeech},
      {"Alt", Qt::Key_Alt, Qt::AltModifier, false, FrameKey::StopSpeech},
      {"Ctrl+F", Qt::Key_F, ctrl, false, FrameKey::Find},
      {"Ctrl+N", Qt::Key_N, ctrl, false, FrameKey::FindNext},
      {"Ctrl+P", Qt::Key_P, ctrl, false, FrameKey::PrevItem},
      {"Ctrl+Z", Qt::Key_Z, ctrl, false, FrameKey::NextItem},
      {"Ctrl+Shift+Z", Qt::Key_Z, ctrl | Qt::ShiftModifier, false, FrameKey::NextItem},
      {"Ctrl+C goes to the pane", Qt::Key_C, ctrl, false, FrameKey::Normal},
      {"Alt+F opens the menu", Qt::Key_F, Qt::AltModifier, false, FrameKey::Normal},
      {"a plain Z", Qt::Key_Z, none, false, FrameKey::Normal},
      {"F1", Qt::Key_F1, none, false, FrameKey::FunctionKey},
      {"F5", Qt::Key_F5, none, false, FrameKey::FunctionKey},
      {"F5 held", Qt::Key_F5, none, true, FrameKey::Normal},
      {"F6", Qt::Key_F6, none, false, FrameKey::Normal},
      {"Down", Qt::Key_Down, none, false, FrameKey::Normal},
  };
  // The modifiers go in as the rows give them, so Shift with Backtab and the keypad flag with
  // Enter must not hide the pane switch. The row's name tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(CFrameKeys::OnKeyDown(c.key, c.modifiers, c.autoRepeat), c.action) << c.name;
}

}  // namespace
