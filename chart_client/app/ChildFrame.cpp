#include "ChildFrame.h"

#include <QApplication>

#include "ScreenSupport.h"

CChildFrame::CChildFrame(QWidget* view, QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A frame is no control: the keyboard goes to its views.
  setFocusPolicy(Qt::NoFocus);
  setWidget(view);
  setWindowTitle(view->windowTitle());
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::closeEvent(QCloseEvent* event) {
  QWidget* back = m_returnFocus;
  if (back && back->isVisible() && back->isEnabled() && !isAncestorOf(back) &&
      isAncestorOf(QApplication::focusWidget())) {
    // While the keyboard is in this window, it goes back to the control the
    // window was opened from; the window the area activates as this one
    // goes, and its first control, are not said.
    {
      const CZvQuietFocus quiet;
      hide();
    }
    back->setFocus(Qt::OtherFocusReason);
  }
  QMdiSubWindow::closeEvent(event);
}
