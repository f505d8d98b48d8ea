// Gives the focus back to the control the user came from when a dialog, a
// print run or a child window is over. Qt hands the focus back only when a
// window manager activates the window again; without one (or when the
// window's own focus went astray meanwhile) no control would have it and
// nothing would be said.
#pragma once

#include <QPointer>
#include <QWidget>

class CZvFocusReturn {
 public:
  // Remembers the active window and its focused control; while no window is
  // active, the window a Return is activating and the control it gave the
  // focus to.
  CZvFocusReturn();
  // Returns the focus (see Return).
  ~CZvFocusReturn();
  CZvFocusReturn(const CZvFocusReturn&) = delete;
  CZvFocusReturn& operator=(const CZvFocusReturn&) = delete;

  // When no visible control has the focus: the window is activated again and
  // the remembered control gets the focus (its focus speech says it once), or
  // the window's first control when that one is gone. A control that has the
  // focus already is left alone: it has been said.
  void Return();

 private:
  QPointer<QWidget> m_window;
  QPointer<QWidget> m_control;
};
