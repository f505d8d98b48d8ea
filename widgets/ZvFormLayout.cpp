#include "ZvFormLayout.h"

#include "ComboHeight.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>

#include <map>

CZvFormLayout::~CZvFormLayout() = default;

void CZvFormLayout::Initialize(QWidget* view, QWidget* frame, const CZvDialogTemplate& formTemplate,
                               const DialogBaseUnits& units) {
  m_pView = view;
  m_pFrame = frame;
  LoadTemplate(view, formTemplate, units);
}

void CZvFormLayout::SetScale(double factor) {
  m_dScale = factor;
  if (!IsZoomEnabled() || !m_pView) return;
  QWidget* view = m_pView;
  m_font = MakePointFont("MS UI Gothic", static_cast<int>(factor * 9));
  view->setFont(m_font);
  // Controls of one ID (the static labels) pair with records in order.
  std::map<int, std::vector<QWidget*>> byId;
  for (QWidget* w : view->findChildren<QWidget*>())
    if (!w->isWindow() && GetDlgCtrlID(w)) byId[GetDlgCtrlID(w)].push_back(w);
  std::map<int, std::size_t> used;
  std::vector<QWidget*> placed;
  for (const _WndComponent& c : m_components) {
    auto& list = byId[c.nID];
    std::size_t& n = used[c.nID];
    if (n >= list.size()) continue;
    QWidget* control = list[n++];
    ZvRect r = ScaleFormComponent(c, factor);
    control->setFont(m_font);
    if (qobject_cast<QComboBox*>(control)) r.bottom = r.top + ComboHeightFor(control, factor);
    control->setGeometry(r.ToQRect());
    placed.push_back(control);
  }
  // Every control stands at its place before any grows, so that one that
  // grows moves its neighbours rather than being covered by them.
  for (QWidget* control : placed) FitControlToText(control);
  view->update();
}

void CZvFormLayout::RepositionControls(const QRect* rect) {
  if (!m_pView || m_anchored.empty()) return;
  MoveAnchored(rect ? *rect : m_pView->rect());
}
