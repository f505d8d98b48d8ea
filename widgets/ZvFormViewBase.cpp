#include "ZvFormViewBase.h"

#include "ScreenSupport.h"
#include "WindowHelpers.h"
#include "ZvSettingInfoBase.h"

#include <QApplication>
#include <QKeyEvent>

#include <vector>

CZvFormViewBase::CZvFormViewBase(unsigned templateId, QWidget* parent)
    : QScrollArea(parent), m_nTemplateId(templateId), m_pForm(new QWidget) {
  CZvKeyRouter::Ensure();
  setWidget(m_pForm);  // the scroll area owns the form
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  m_font = MakePointFont(std::string(), 9);
  RefreshColors();
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && isAncestorOf(now)) m_pLastFocus = now;
  });
}

CZvFormViewBase::~CZvFormViewBase() = default;

void CZvFormViewBase::SetTemplateSize(int cx, int cy) {
  m_template.cx = cx;
  m_template.cy = cy;
  FitForm();
}

QWidget* CZvFormViewBase::AddControl(QWidget* control, int id, int x, int y, int cx, int cy) {
  return AddTemplateControl(m_pForm, m_template, control, id, x, y, cx, cy, m_units);
}

QWidget* CZvFormViewBase::GetDlgItem(int id) const { return ::GetDlgItem(m_pForm, id); }

void CZvFormViewBase::OnInitialUpdate() {
  ApplyDialogTemplate(m_pForm, m_template, m_units);
  NameControls(m_pForm);
  // The forms are drawn at the program's size (the clients fix it at their
  // templates' 14 points), also where the zoom keys are off: the layout is
  // allowed to act for this one step, as the colour dialog's is. A view
  // that anchors controls binds the layout again after this.
  if (CZvSettingInfoBase* zoom = ZoomSettings(); zoom && zoom->m_dCurrentScale > 0) {
    InitLayout();
    const int wasEnabled = zoom->m_bZoomEnabled;
    zoom->m_bZoomEnabled = 1;
    m_layout.SetScale(zoom->m_dCurrentScale);
    zoom->m_bZoomEnabled = wasEnabled;
  }
  FitForm();
}

// The form is as large as its zoomed template, and never smaller than the
// visible area, so anchored controls follow the view's edges.
void CZvFormViewBase::FitForm() {
  const ZvRect box = MapDialogRect(0, 0, m_template.cx, m_template.cy, m_units);
  const double scale = m_layout.Scale();
  const QSize need(static_cast<int>(box.right * scale), static_cast<int>(box.bottom * scale));
  m_pForm->resize(need.expandedTo(viewport()->size()));
}

void CZvFormViewBase::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitForm();
  m_layout.RepositionControls();
}

void CZvFormViewBase::RefreshColors() {
  ApplyAppColors(this);
  ApplyAppColors(viewport());
  ApplyAppColors(m_pForm);
  update();
}

void CZvFormViewBase::OnUpdate(CZvView*, int hint, const HintPayload&) {
  if (hint == kHintColorChanged) {
    RefreshColors();
  } else if (hint == kHintZoomChanged && IsZoomEnabled()) {
    m_layout.SetScale(ZoomSettings()->m_dCurrentScale);
    FitForm();
    m_layout.RepositionControls();
    viewport()->update();
  }
}

void CZvFormViewBase::Zoom(bool larger) {
  CZvSettingInfoBase* zoom = ZoomSettings();
  if (!zoom || zoom->m_nSizeCount <= 0) return;
  const int size = larger ? ZoomInSize(*zoom, zoom->m_nCurrentSize) : ZoomOutSize(*zoom, zoom->m_nCurrentSize);
  if (size == zoom->m_nCurrentSize) return;
  zoom->m_nCurrentSize = size;
  zoom->m_dCurrentScale = CZvSettingInfoBase::SizeToScale(size);
  m_layout.SetScale(zoom->m_dCurrentScale);
  FitForm();
  m_layout.RepositionControls();
  if (larger) viewport()->update();
}

void CZvFormViewBase::ZoomIn() { Zoom(true); }

void CZvFormViewBase::ZoomOut() { Zoom(false); }

bool CZvFormViewBase::RestoreFocus() {
  if (!m_pLastFocus || !m_pLastFocus->isEnabled() || !m_pLastFocus->isVisible()) return false;
  m_pLastFocus->setFocus(Qt::OtherFocusReason);
  return true;
}

bool CZvFormViewBase::WrapTab(bool forward) {
  // The form's controls that Tab stops at, in tab order.
  std::vector<QWidget*> stops;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (w->isVisible() && w->isEnabled()) stops.push_back(w);
  }
  if (stops.empty()) return false;
  const QWidget* focus = QApplication::focusWidget();
  // A control and the part of it that holds the focus (a combo box's field).
  const auto at = [focus](const QWidget* stop) {
    return focus && (stop == focus || stop->focusProxy() == focus || focus->focusProxy() == stop);
  };
  // Tab cycles inside the form, as in a dialog: past the last control it
  // comes back to the first instead of leaving for the next pane.
  if (forward && at(stops.back())) {
    stops.front()->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (!forward && at(stops.front())) {
    stops.back()->setFocus(Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

bool CZvFormViewBase::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress || (event->modifiers() & Qt::AltModifier)) return false;
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrlShift = (mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier);
  if (event->key() == Qt::Key_Escape) {
    ZvStopRead();
    return true;
  }
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !(mods & Qt::ControlModifier))
    return WrapTab(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
  // The zoom keys end here: passed on, they would also move the focused
  // control's selection.
  if (event->key() == Qt::Key_Up && ctrlShift && IsZoomEnabled()) {
    ZoomIn();
    return true;
  }
  if (event->key() == Qt::Key_Down && ctrlShift && IsZoomEnabled()) {
    ZoomOut();
    return true;
  }
  return false;
}
