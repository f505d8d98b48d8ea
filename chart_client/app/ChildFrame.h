// The frame of a separate view (a patient, a chart, a summary, postcard
// addresses) inside the main window. The view's own title stands; the
// document's name never changes it.
#pragma once

#include <QMdiSubWindow>

class CChildFrame : public QMdiSubWindow {
 public:
  // The frame owns the view.
  explicit CChildFrame(QWidget* view, QWidget* parent = nullptr);
  ~CChildFrame() override;

  QWidget* View() const { return widget(); }
};
