// Font zoom of a dialog: every control's template rectangle is kept, and each
// zoom step recreates the dialog font at 9 points x the factor, moves and
// sizes every control by the factor and resizes the dialog around its centre.
// Controls may also stay anchored to the dialog's edges when it is resized.
//
// Dialogs are described in code as the dialog templates of the suite are:
// rectangles in dialog units, converted to pixels with the dialog's base
// units (those of 9-point "MS UI Gothic": 6 x 12 pixels, so one unit is 1.5
// pixels both ways).
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>

#include <vector>

class QWidget;

// One control of a dialog or form template: ID and rectangle in dialog units.
struct DialogItemTemplate {
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct CZvDialogTemplate {
  int x = 0, y = 0, cx = 0, cy = 0;  // the dialog, in dialog units
  std::vector<DialogItemTemplate> items;  // in template (tab) order
};

struct DialogBaseUnits {
  int cx = 6;
  int cy = 12;
};

// Left, top, right, bottom in pixels.
struct ZvRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ZvRect&) const = default;
  QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
};

// Dialog units to pixels, rounded as Windows rounds them.
ZvRect MapDialogRect(int x, int y, int cx, int cy, const DialogBaseUnits& units = DialogBaseUnits());

// The layout record of one control.
struct _WndComponent {
  int nID = 0;
  int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;  // template pixels at zoom 1.0
  int marginLeft = 0, marginTop = 0;  // from the dialog's left and top
  int marginRight = 0, marginBottom = 0;  // to the dialog's right and bottom (0 or less)
  int anchorLeft = 0, anchorTop = 0, anchorRight = 0, anchorBottom = 0;
  int bScale = 1;  // 1: right and bottom follow the zoom
};

// The record of one template item inside a dialog of the given pixel size.
_WndComponent MakeComponent(int id, const ZvRect& rect, int dialogWidth, int dialogHeight);
// A dialog control's rectangle at a zoom factor: left and top scaled, width
// and height scaled from the scaled left and top.
ZvRect ScaleDialogComponent(const _WndComponent& c, double factor);
// A form control's rectangle: every edge scaled on its own.
ZvRect ScaleFormComponent(const _WndComponent& c, double factor);
// An anchored control's rectangle inside the reference rectangle, from its
// template values at the factor. An axis without an anchored side keeps the
// scaled template values.
ZvRect AnchorComponent(const _WndComponent& c, double factor, const ZvRect& reference);
// The selection-field height of a combo box of the given text metrics.
int ComboItemHeight(int textHeight, int textDescent, double factor);
// A combo box's closed height at a zoom factor, from the text metrics of the
// templates' font, so it keeps to the template's rows.
int TemplateComboHeight(double factor);

// What the dialog and the form-view zoom layouts share: the record of every
// template control and of the controls anchored to the window's edges.
class CZvLayoutBase {
 public:
  CZvLayoutBase() = default;
  virtual ~CZvLayoutBase();

  // -1 when the control's ID is not in the layout, else its index there.
  int AddAnchor(QWidget* control, int left, int top, int right, int bottom);
  void SetScaleFlag(QWidget* control, int flag);

  double Scale() const { return m_dScale; }

 protected:
  // Takes the window's font and records every control of the template; the
  // anchored controls of an earlier template are dropped.
  void LoadTemplate(QWidget* window, const CZvDialogTemplate& formTemplate, const DialogBaseUnits& units);
  // Moves the anchored controls inside the client rectangle at the current factor.
  void MoveAnchored(const QRect& client) const;

  QFont m_font;
  int m_cxTemplate = 0;
  int m_cyTemplate = 0;
  double m_dScale = 1.0;
  std::vector<_WndComponent> m_components;
  std::vector<_WndComponent> m_anchored;
  std::vector<QPointer<QWidget>> m_anchoredControls;  // parallel to m_anchored
};

class CZvDialogLayout : public CZvLayoutBase {
 public:
  CZvDialogLayout() = default;
  ~CZvDialogLayout() override;

  // Binds the dialog and records every control of its template.
  void Initialize(QWidget* dialog, const CZvDialogTemplate& dialogTemplate,
                  const DialogBaseUnits& units = DialogBaseUnits());
  // Records the factor; while zoom is on and a dialog is bound, also sets the
  // font and moves every control and the dialog.
  void SetScale(double factor);
  // Moves the anchored controls to the dialog's size (or the given client
  // rectangle); nothing without anchored controls.
  void RepositionControls(const QRect* rect = nullptr);

  const QFont& Font() const { return m_font; }
  const std::vector<_WndComponent>& Components() const { return m_components; }
  // Whether a dialog is bound.
  bool IsBound() const { return !m_pDialog.isNull(); }

 private:
  QPointer<QWidget> m_pDialog;
};

// Applies the template rectangles at zoom 1.0: every control with an ID in the
// template gets its rectangle, the dialog its size.
void ApplyDialogTemplate(QWidget* dialog, const CZvDialogTemplate& dialogTemplate,
                         const DialogBaseUnits& units = DialogBaseUnits());

// The control the focus starts on: the first of the template, in tab order,
// that takes the focus by Tab and is shown and enabled; null when none.
QWidget* FirstTabStop(QWidget* dialog, const CZvDialogTemplate& dialogTemplate);

// Grows a control, never shrinking it and keeping its top-left corner, until
// its text fits at its font: a template sized for the Windows fonts can be
// too small for the fonts here. An edit field or combo box grows again when
// its text changes.
void FitControlToText(QWidget* control);

// Makes control a child of parent with the ID, appends it to the template
// and places it at the template rectangle.
QWidget* AddTemplateControl(QWidget* parent, CZvDialogTemplate& dialogTemplate, QWidget* control, int id, int x,
                            int y, int cx, int cy, const DialogBaseUnits& units = DialogBaseUnits());
