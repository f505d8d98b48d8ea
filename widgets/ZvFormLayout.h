// The form-view twin of the dialog zoom layout: the controls of a form view
// follow the program-wide zoom; the view itself keeps its size (it scrolls).
#pragma once

#include "ZvDialogLayout.h"

class CZvFormLayout : public CZvLayoutBase {
 public:
  CZvFormLayout() = default;
  ~CZvFormLayout() override;

  // frame: the window whose size limits the view; may be null.
  void Initialize(QWidget* view, QWidget* frame, const CZvDialogTemplate& formTemplate,
                  const DialogBaseUnits& units = DialogBaseUnits());
  void SetScale(double factor);
  // Moves the anchored controls inside the given rectangle or, by default,
  // the view's client area.
  void RepositionControls(const QRect* rect = nullptr);

  QWidget* Frame() const { return m_pFrame; }

 private:
  QPointer<QWidget> m_pView;
  QPointer<QWidget> m_pFrame;
};
