#include "ZvFocusReturn.h"

#include <QApplication>
#include <QWindow>

namespace {
bool CanTakeFocus(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// The window the last Return asked to activate. The activation arrives with
// the next round of events; a window opened before it (the editor after a
// failed print) finds no active window, and takes this one as the window it
// came from.
QPointer<QWidget>& Activating() {
  static QPointer<QWidget> window;
  return window;
}

// Once any window of the program has become active, no activation is on its
// way any more: a window opened later finds its own way back.
void ForgetOnActivation() {
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
    if (window) Activating() = nullptr;
  });
}
}  // namespace

CZvFocusReturn::CZvFocusReturn()
    : m_window(QApplication::activeWindow()), m_control(QApplication::focusWidget()) {
  if (m_window || !Activating() || !Activating()->isVisible()) return;
  m_window = Activating();
  m_control = m_window->focusWidget();
}

CZvFocusReturn::~CZvFocusReturn() { Return(); }

void CZvFocusReturn::Return() {
  if (!m_window || !m_window->isVisible()) return;
  if (const QWidget* now = QApplication::focusWidget(); now && now->isVisible()) return;
  if (!QApplication::activeWindow()) {
    m_window->activateWindow();
    Activating() = m_window;
    ForgetOnActivation();
  }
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
