// The wait cursor while an object of this class lives (nothing without a
// graphical application).
#pragma once

class CZvWaitCursor {
 public:
  CZvWaitCursor();
  ~CZvWaitCursor();
  CZvWaitCursor(const CZvWaitCursor&) = delete;
  CZvWaitCursor& operator=(const CZvWaitCursor&) = delete;

 private:
  bool m_shown = false;
};
