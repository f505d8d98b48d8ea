#include "ChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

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
  const bool wasMaximized = isMaximized();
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
  // The area restores the window it activates next to its last normal size
  // (the small one it was made at): the windows were maximised together,
  // and the one that comes forward stays so.
  if (!event->isAccepted() || !wasMaximized) return;
  if (QMdiArea* area = mdiArea()) {
    QPointer<QMdiArea> guard(area);
    QTimer::singleShot(0, area, [guard, self = QPointer<QMdiSubWindow>(this)] {
      if (!guard) return;
      // The window that came forward: the last activated one still shown.
      const QList<QMdiSubWindow*> order = guard->subWindowList(QMdiArea::ActivationHistoryOrder);
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        QMdiSubWindow* window = *it;
        if (window == self.data() || !window->isVisible() || window->isMinimized()) continue;
        if (!window->isMaximized()) window->showMaximized();
        return;
      }
    });
  }
}
