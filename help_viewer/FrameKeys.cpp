/*
 * Sorts a key press into one of the window's actions from the key, its modifiers and the repeat
 * flag alone. It keeps no state; CMainFrame::PreTranslateKey carries out the result.
 */
#include "FrameKeys.h"

FrameKey CFrameKeys::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  // Tested before the modifiers, so Escape stops speech even with Ctrl or Alt held.
  if (key == Qt::Key_Alt) return FrameKey::StopSpeech;
  if (key == Qt::Key_Escape) return FrameKey::StopSpeech;
  // Keeps Alt+F4 from being taken as the function key F4.
  if (alt) return FrameKey::Normal;
  if (ctrl) {
    switch (key) {
      case Qt::Key_F: return FrameKey::Find;
      case Qt::Key_N: return FrameKey::FindNext;
      case Qt::Key_P: return FrameKey::PrevItem;
      case Qt::Key_Z: return FrameKey::NextItem;
      default: return FrameKey::Normal;
    }
  }
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return FrameKey::SwitchPane;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
      // A held function key opens its menu once; the repeats go to the pane.
      return autoRepeat ? FrameKey::Normal : FrameKey::FunctionKey;
    default:
      return FrameKey::Normal;
  }
}
