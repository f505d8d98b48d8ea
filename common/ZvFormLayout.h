// The form-view twin of the dialog zoom layout: the controls of a form view
// follow the program-wide zoom; the view itself keeps its size (it scrolls).
#pragma once

#include "ZvDialogLayout.h"

class CZvFormLayout {
 public:
  CZvFormLayout() = default;
  virtual ~CZvFormLayout();

  // frame: the window whose size limits the view; may be null.
  void Initialize(QWidget* view, QWidget* frame, const CZvDialogTemplate& formTemplate,
                  const DialogBaseUnits& units = DialogBaseUnits());
  void SetScale(double factor);
  // Moves the anchored controls inside the given rectangle or, by default,
  // the view's client area.
  void RepositionControls(const QRect* rect = nullptr);
  // -1 when the control's ID is not in the layout, else its index there.
  int AddAnchor(QWidget* control, int left, int top, int right, int bottom);
  void SetScaleFlag(QWidget* control, int flag);

  double Scale() const { return m_dScale; }
  QWidget* Frame() const { return m_pFrame; }

 private:
  QPointer<QWidget> m_pView;
  QPointer<QWidget> m_pFrame;
  QFont m_font;
  int m_cxTemplate = 0;
  int m_cyTemplate = 0;
  double m_dScale = 1.0;
  std::vector<_WndComponent> m_components;
  std::vector<_WndComponent> m_anchored;
  std::vector<QPointer<QWidget>> m_anchoredControls;
};
