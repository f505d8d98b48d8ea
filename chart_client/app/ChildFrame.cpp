#include "ChildFrame.h"

CChildFrame::CChildFrame(QWidget* view, QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A frame is no control: the keyboard goes to its views.
  setFocusPolicy(Qt::NoFocus);
  setWidget(view);
  setWindowTitle(view->windowTitle());
}

CChildFrame::~CChildFrame() = default;
