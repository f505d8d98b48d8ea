#include "ZvFocusReturn.h"

#include <QApplication>

CZvFocusReturn::CZvFocusReturn()
    : m_window(QApplication::activeWindow()), m_control(QApplication::focusWidget()) {}

CZvFocusReturn::~CZvFocusReturn() { Return(); }

namespace {
bool CanTakeFocus(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }
}  // namespace

void CZvFocusReturn::Return() {
  if (!m_window || !m_window->isVisible()) return;
  if (const QWidget* now = QApplication::focusWidget(); now && now->isVisible()) return;
  if (!QApplication::activeWindow()) m_window->activateWindow();
  if (const QWidget* now = QApplication::focusWidget(); now && now->isVisible()) return;
  if (CanTakeFocus(m_control) && m_control->window() == m_window) {
    m_control->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The control is gone: the window's first control in the tab order.
  for (QWidget* w = m_window->nextInFocusChain(); w && w != m_window; w = w->nextInFocusChain()) {
    if (w->window() == m_window && (w->focusPolicy() & Qt::TabFocus) && CanTakeFocus(w)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}
