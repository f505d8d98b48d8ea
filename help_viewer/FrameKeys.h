// What a key pressed in the help viewer's window does before the focused
// pane sees it, without a widget.
#pragma once

#include <Qt>

enum class FrameKey {
  Normal,       // the pane handles it
  SwitchPane,   // the other pane becomes the active one; consumed
  StopSpeech,   // speech stops, then the pane handles it
  Find,         // consumed
  FindNext,     // consumed
  PrevItem,     // consumed
  NextItem,     // consumed
  FunctionKey,  // to the function-key menu; consumed
};

class CFrameKeys {
 public:
  static FrameKey OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
};
