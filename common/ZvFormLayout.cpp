/*
 * Places a form's controls from its dialog template. Initialize turns the template into unscaled
 * records and has to come first; SetScale then finds the controls by ID and gives them font and
 * geometry for the zoom factor. AddAnchor keeps separate copies of records, which
 * RepositionControls places against the view's current rectangle with the factor last given to
 * SetScale.
 */
#include "ZvFormLayout.h"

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
  m_font = view ? view->font() : QFont();
  m_components.clear();
  m_anchored.clear();
  // Cleared together with m_anchored: the two lists are read by the same index.
  m_anchoredControls.clear();
  const ZvRect box = MapDialogRect(0, 0, formTemplate.cx, formTemplate.cy, units);
  m_cxTemplate = box.right;
  m_cyTemplate = box.bottom;
  for (const DialogItemTemplate& item : formTemplate.items)
    m_components.push_back(
        MakeComponent(item.id, MapDialogRect(item.x, item.y, item.cx, item.cy, units), m_cxTemplate, m_cyTemplate));
}

void CZvFormLayout::SetScale(double factor) {
  // Stored before the early return, because RepositionControls uses the factor even when zoom is
  // off.
  m_dScale = factor;
  if (!IsZoomEnabled() || !m_pView) return;
  QWidget* view = m_pView;
  m_font = MakePointFont("MS UI Gothic", static_cast<int>(factor * 9));
  view->setFont(m_font);
  // Measured at the unscaled 9 points, since ComboItemHeight is given the factor separately.
  const QFontMetrics base(MakePointFont("MS UI Gothic", 9));
  // Controls of one ID (the static labels) pair with records in order.
  std::map<int, std::vector<QWidget*>> byId;
  for (QWidget* w : view->findChildren<QWidget*>())
    if (!w->isWindow() && GetDlgCtrlID(w)) byId[GetDlgCtrlID(w)].push_back(w);
  // Counts the controls already taken for each ID, so the third record of an ID gets its third
  // control. A record left without a control is skipped.
  std::map<int, std::size_t> used;
  for (const _WndComponent& c : m_components) {
    auto& list = byId[c.nID];
    std::size_t& n = used[c.nID];
    if (n >= list.size()) continue;
    QWidget* control = list[n++];
    ZvRect r = ScaleFormComponent(c, factor);
    if (qobject_cast<QComboBox*>(control))
      r.bottom = r.top + ComboItemHeight(base.height(), base.descent(), factor) + 6;
    control->setFont(m_font);
    control->setGeometry(r.ToQRect());
  }
  view->update();
}

void CZvFormLayout::RepositionControls(const QRect* rect) {
  if (!m_pView || m_anchored.empty()) return;
  const QRect client = rect ? *rect : m_pView->rect();
  // Right and bottom come from width and height because QRect::right() is the last pixel inside:
  // for left 0 and width 100 it gives 99, not 100.
  const ZvRect reference{client.left(), client.top(), client.left() + client.width(),
                         client.top() + client.height()};
  for (std::size_t i = 0; i < m_anchored.size(); ++i)
    if (QWidget* control = m_anchoredControls[i])
      control->setGeometry(AnchorComponent(m_anchored[i], m_dScale, reference).ToQRect());
}

// Uses the first record with the control's ID and returns its index, or -1 when there is none. The
// record is copied, so a later SetScaleFlag does not reach the anchored copy; set the flag first.
int CZvFormLayout::AddAnchor(QWidget* control, int left, int top, int right, int bottom) {
  const int id = GetDlgCtrlID(control);
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    if (m_components[i].nID != id) continue;
    _WndComponent copy = m_components[i];
    copy.anchorLeft = left;
    copy.anchorTop = top;
    copy.anchorRight = right;
    copy.anchorBottom = bottom;
    m_anchored.push_back(copy);
    m_anchoredControls.emplace_back(control);
    return static_cast<int>(i);
  }
  return -1;
}

// Changes only the first record with this ID, and takes effect when the records are next scaled.
void CZvFormLayout::SetScaleFlag(QWidget* control, int flag) {
  const int id = GetDlgCtrlID(control);
  for (_WndComponent& c : m_components)
    if (c.nID == id) {
      c.bScale = flag;
      return;
    }
}
