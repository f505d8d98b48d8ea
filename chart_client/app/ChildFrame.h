// The frame of a separate view (a patient, a chart, a summary, postcard
// addresses) inside the main window. The view's own title stands; the
// document's name never changes it.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

class CChildFrame : public QMdiSubWindow {
 public:
  // The frame owns the view.
  explicit CChildFrame(QWidget* view, QWidget* parent = nullptr);
  ~CChildFrame() override;

  QWidget* View() const { return widget(); }

  // The control this window was opened from (the patient tree, a summary's
  // row): closing this window gives it the keyboard back.
  void SetReturnFocus(QWidget* control) { m_returnFocus = control; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<QWidget> m_returnFocus;
};
