/*
 * Wraps a view in an MDI child window that is deleted when closed.
 */
#include "ChildFrame.h"

CChildFrame::CChildFrame(QWidget* view, QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  setWindowTitle(view->windowTitle());
}

CChildFrame::~CChildFrame() = default;
