#include "ZvDialogLayout.h"

#include "ComboHeight.h"
#include "ScreenSupport.h"
#include "TextHelpers.h"
#include "WindowHelpers.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace {
// One axis of an anchored control: an anchored side keeps its distance to
// the reference's side (first/last the positions that gives); the size stays
// unless both sides are anchored; nothing moves when neither is.
void anchorAxis(int& low, int& high, int first, int last, bool anchorLow, bool anchorHigh) {
  const int size = high - low;
  if (anchorLow && anchorHigh) {
    low = first;
    high = last;
  } else if (anchorLow) {
    low = first;
    high = first + size;
  } else if (anchorHigh) {
    high = last;
    low = last - size;
  }
}

// The text metrics the templates were drawn for, those of 9-point "MS UI
// Gothic" (height and descent in pixels): combo boxes take their height from
// them, so they keep to the template's rows whatever font draws them.
constexpr int kTemplateTextHeight = 12;
constexpr int kTemplateTextDescent = 2;

// The combo box's closed height for a selection-field height.
int ComboHeight(int itemHeight) { return itemHeight + 6; }

// Static labels share one ID, so records and controls are paired by their
// order among the controls of the same ID.
class ControlFinder {
 public:
  explicit ControlFinder(QWidget* root) { Collect(root); }
  QWidget* Next(int id) {
    auto& list = m_byId[id];
    std::size_t& used = m_used[id];
    return used < list.size() ? list[used++] : nullptr;
  }

 private:
  void Collect(QWidget* parent) {
    for (QObject* child : parent->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || w->isWindow()) continue;
      if (const int id = GetDlgCtrlID(w)) m_byId[id].push_back(w);
      Collect(w);
    }
  }
  std::map<int, std::vector<QWidget*>> m_byId;
  std::map<int, std::size_t> m_used;
};
// The text as drawn: an access-key mark takes no room.
QString WithoutMarks(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Width and height of the text's lines; the height down to the ink of the
// last line, as the glyphs need it.
QSize TextRoom(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  const QStringList lines = text.split('\n');
  int width = 0, ink = 0;
  for (const QString& line : lines) {
    width = std::max(width, fm.horizontalAdvance(line));
    ink = std::max(ink, fm.tightBoundingRect(line).height());
  }
  return QSize(width, static_cast<int>(lines.size() - 1) * fm.lineSpacing() + ink);
}

// What the control needs around its text (frame, margins, indicator).
QSize Chrome(QWidget* control) {
  QStyle* style = control->style();
  if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
    const bool check = qobject_cast<QCheckBox*>(control) != nullptr;
    QStyleOptionButton option;
    option.initFrom(control);
    const QRect contents =
        style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, control);
    return QSize(control->width() - contents.width() + 2, 2);
  }
  if (qobject_cast<QPushButton*>(control)) return QSize(12, 4);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return QSize(control->width() - field.width() + 6, control->height() - field.height() + 2);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    const int frame = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins m = edit->textMargins();
    return QSize(2 * (frame + 2) + m.left() + m.right() + 2, 2 * (frame + 1) + m.top() + m.bottom() + 2);
  }
  if (auto* label = qobject_cast<QLabel*>(control)) {
    const QMargins m = label->contentsMargins();
    return QSize(m.left() + m.right() + 2 * label->margin() + 1, m.top() + m.bottom() + 2 * label->margin());
  }
  return QSize();
}

// The text a control shows, or null when it is not one that shows a text of
// its own.
bool ShownText(QWidget* control, QString& text, QFont& font) {
  font = control->font();
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text())) return false;
    text = label->buddy() ? WithoutMarks(label->text()) : label->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    text = WithoutMarks(button->text());
    // The suite's push buttons draw their caption in bold.
    if (qobject_cast<QPushButton*>(control)) font.setBold(true);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    text = combo->currentText();
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // The edit field of a combo box or spin box grows with its control.
    if (qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
      return false;
    text = edit->displayText();
  } else {
    return false;
  }
  return !text.isEmpty();
}
bool IsTextControl(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

// A control that grew to the right moves the controls that stood to its
// right on the same line as far, so none is hidden under it.
void PushAside(QWidget* control, const QRect& before) {
  const QRect now = control->geometry();
  QWidget* parent = control->parentWidget();
  if (!parent || now.right() <= before.right()) return;
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w == control || w->isWindow() || !IsTextControl(w)) continue;
    const QRect r = w->geometry();
    const int shared = std::min(r.bottom(), now.bottom()) - std::max(r.top(), now.top());
    if (shared < std::min(r.height(), now.height()) / 2) continue;  // not on the same line
    // Only what starts at or after the control's new left edge: a control
    // pushed past one it overlapped must not be pushed back by that one, or
    // the two leapfrog for ever.
    if (r.left() <= before.left() || r.left() < now.left() || r.left() > now.right()) continue;
    const QRect old = r;
    w->move(now.right() + 1 + std::max(0, r.left() - before.right() - 1), r.top());
    PushAside(w, old);
  }
}
}  // namespace

void FitControlToText(QWidget* control) {
  if (!control) return;
  // Fields grow with what is typed or filled in later.
  if (!control->property("orloFitsText").toBool()) {
    control->setProperty("orloFitsText", true);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
      QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { FitControlToText(edit); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo] { FitControlToText(combo); });
  }
  QString text;
  QFont font;
  if (!ShownText(control, text, font)) return;
  const QSize need = TextRoom(font, text) + Chrome(control);
  const QRect before = control->geometry();
  if (need.width() <= before.width() && need.height() <= before.height()) return;
  control->resize(before.size().expandedTo(need));
  PushAside(control, before);
}

namespace {
// Grows each control in turn; a grown one pushes the ones after it aside.
void FitControlsToText(const std::vector<QWidget*>& controls) {
  for (QWidget* control : controls) FitControlToText(control);
}

// A control its template makes a dot (a button kept out of sight, there for
// its key) keeps that size: it is not meant to be read.
bool IsDot(int width, int height) {
  constexpr int kDot = 3;  // pixels at the template's own scale
  return width <= kDot || height <= kDot;
}
}  // namespace

ZvRect MapDialogRect(int x, int y, int cx, int cy, const DialogBaseUnits& units) {
  return ZvRect{MulDiv(x, units.cx, 4), MulDiv(y, units.cy, 8), MulDiv(x + cx, units.cx, 4),
                MulDiv(y + cy, units.cy, 8)};
}

_WndComponent MakeComponent(int id, const ZvRect& rect, int dialogWidth, int dialogHeight) {
  _WndComponent c;
  c.nID = id;
  c.nLeft = rect.left;
  c.nTop = rect.top;
  c.nRight = rect.right;
  c.nBottom = rect.bottom;
  c.marginLeft = rect.left;
  c.marginTop = rect.top;
  c.marginRight = rect.right - dialogWidth;
  c.marginBottom = rect.bottom - dialogHeight;
  return c;
}

ZvRect ScaleDialogComponent(const _WndComponent& c, double factor) {
  ZvRect r;
  r.left = static_cast<int>(c.nLeft * factor);
  r.top = static_cast<int>(c.nTop * factor);
  if (c.bScale) {
    r.right = static_cast<int>((c.nRight - c.nLeft) * factor + r.left);
    r.bottom = static_cast<int>((c.nBottom - c.nTop) * factor + r.top);
  } else {
    r.right = c.nRight;
    r.bottom = c.nBottom;
  }
  return r;
}

ZvRect ScaleFormComponent(const _WndComponent& c, double factor) {
  ZvRect r;
  r.left = static_cast<int>(c.nLeft * factor);
  r.top = static_cast<int>(c.nTop * factor);
  r.right = c.bScale ? static_cast<int>(c.nRight * factor) : c.nRight;
  r.bottom = c.bScale ? static_cast<int>(c.nBottom * factor) : c.nBottom;
  return r;
}

ZvRect AnchorComponent(const _WndComponent& c, double factor, const ZvRect& reference) {
  ZvRect r{static_cast<int>(c.nLeft * factor), static_cast<int>(c.nTop * factor),
           static_cast<int>(c.nRight * factor), static_cast<int>(c.nBottom * factor)};
  const int mLeft = static_cast<int>(c.marginLeft * factor);
  const int mTop = static_cast<int>(c.marginTop * factor);
  const int mRight = static_cast<int>(c.marginRight * factor);
  const int mBottom = static_cast<int>(c.marginBottom * factor);
  anchorAxis(r.left, r.right, reference.left + mLeft, reference.right + mRight, c.anchorLeft, c.anchorRight);
  anchorAxis(r.top, r.bottom, reference.top + mTop, reference.bottom + mBottom, c.anchorTop, c.anchorBottom);
  return r;
}

int TemplateComboHeight(double factor) {
  return ComboHeight(ComboItemHeight(kTemplateTextHeight, kTemplateTextDescent, factor));
}

int ComboHeightFor(const QWidget* widget, double factor) {
  // Never lower than the box needs for a line of its own font: the
  // templates' metrics are those of a font with a smaller line height.
  const int templated = TemplateComboHeight(factor);
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  if (!combo) return templated;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  const QFontMetrics fm = combo->fontMetrics();
  // What the box puts around its field.
  const int chrome =
      combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, fm.height()), combo).height() -
      fm.height();
  // The field's text is centred on the font's line height; the field needs
  // only the rows the glyphs reach, which may be fewer. A slash reaches
  // further up and down than letters do (item names such as "初診/基本/体重"
  // carry it).
  const QRect ink = fm.tightBoundingRect(QStringLiteral("山田あアｇ/"));
  int field = fm.height();
  for (int rows = fm.height() / 2; rows < fm.height(); ++rows) {
    const int baseline = (rows - fm.height() + 1) / 2 + fm.ascent();
    if (baseline + ink.top() >= 0 && baseline + ink.bottom() <= rows - 1) {
      field = rows;
      break;
    }
  }
  return std::max(templated, field + chrome);
}

int ComboItemHeight(int textHeight, int textDescent, double factor) {
  return static_cast<int>((textHeight + textDescent) * factor * 0.8);
}

CZvLayoutBase::~CZvLayoutBase() = default;

void CZvLayoutBase::LoadTemplate(QWidget* window, const CZvDialogTemplate& formTemplate,
                                 const DialogBaseUnits& units) {
  m_font = window ? window->font() : QFont();
  m_components.clear();
  m_anchored.clear();
  m_anchoredControls.clear();
  const ZvRect box = MapDialogRect(0, 0, formTemplate.cx, formTemplate.cy, units);
  m_cxTemplate = box.right;
  m_cyTemplate = box.bottom;
  for (const DialogItemTemplate& item : formTemplate.items)
    m_components.push_back(
        MakeComponent(item.id, MapDialogRect(item.x, item.y, item.cx, item.cy, units), m_cxTemplate, m_cyTemplate));
}

void CZvLayoutBase::MoveAnchored(const QRect& client) const {
  const ZvRect reference{client.left(), client.top(), client.left() + client.width(),
                         client.top() + client.height()};
  for (std::size_t i = 0; i < m_anchored.size(); ++i) {
    if (QWidget* control = m_anchoredControls[i])
      control->setGeometry(AnchorComponent(m_anchored[i], m_dScale, reference).ToQRect());
  }
}

int CZvLayoutBase::AddAnchor(QWidget* control, int left, int top, int right, int bottom) {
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

void CZvLayoutBase::SetScaleFlag(QWidget* control, int flag) {
  const int id = GetDlgCtrlID(control);
  for (_WndComponent& c : m_components)
    if (c.nID == id) {
      c.bScale = flag;
      return;
    }
}

CZvDialogLayout::~CZvDialogLayout() = default;

void CZvDialogLayout::Initialize(QWidget* dialog, const CZvDialogTemplate& dialogTemplate,
                                 const DialogBaseUnits& units) {
  m_pDialog = dialog;
  LoadTemplate(dialog, dialogTemplate, units);
}

void CZvDialogLayout::SetScale(double factor) {
  m_dScale = factor;
  if (!IsZoomEnabled() || !m_pDialog) return;
  QWidget* dialog = m_pDialog;
  dialog->setUpdatesEnabled(false);
  m_font = MakePointFont("MS UI Gothic", static_cast<int>(factor * 9));
  dialog->setFont(m_font);
  // The combo boxes' field height comes from the text metrics at zoom 1.0.
  int minLeft = INT_MAX, minTop = INT_MAX, maxRight = INT_MIN, maxBottom = INT_MIN;
  ControlFinder finder(dialog);
  std::vector<QWidget*> placed;
  for (const _WndComponent& c : m_components) {
    QWidget* control = finder.Next(c.nID);
    if (!control) continue;
    ZvRect r = ScaleDialogComponent(c, factor);
    control->setFont(m_font);
    if (qobject_cast<QComboBox*>(control)) r.bottom = r.top + ComboHeightFor(control, factor);
    if (IsDot(c.nRight - c.nLeft, c.nBottom - c.nTop)) {
      // A dot stays one at every zoom.
      r.right = r.left + (c.nRight - c.nLeft);
      r.bottom = r.top + (c.nBottom - c.nTop);
      control->setGeometry(r.ToQRect());
      continue;
    }
    control->setGeometry(r.ToQRect());
    placed.push_back(control);
  }
  // Every control stands at its place before any grows, so that one that
  // grows moves its neighbours rather than being covered by them.
  FitControlsToText(placed);
  // A menu bar above the controls takes the new font's height before the
  // far edges are measured below it.
  if (QLayout* layout = dialog->layout()) layout->activate();
  for (QWidget* control : placed) {
    const QRect r = control->geometry();
    // The far edges in the dialog's own terms: the controls of a dialog with
    // a menu bar stand in the area below it, which the bar's height adds to.
    QWidget* parent = control->parentWidget();
    const QPoint origin = parent && parent != dialog ? parent->mapTo(dialog, QPoint(0, 0)) : QPoint(0, 0);
    minLeft = std::min(minLeft, r.left());
    minTop = std::min(minTop, r.top());
    maxRight = std::max(maxRight, origin.x() + r.right() + 1);
    maxBottom = std::max(maxBottom, origin.y() + r.bottom() + 1);
  }
  if (minLeft != INT_MAX) {
    // The same margin on the far sides as on the near ones, around the old centre.
    const QRect old = dialog->geometry();
    const int halfWidth = (minLeft + maxRight) / 2;
    const int halfHeight = (maxBottom + minTop) / 2;
    const QPoint centre = old.center();
    dialog->setGeometry(centre.x() - halfWidth, centre.y() - halfHeight, halfWidth * 2, halfHeight * 2);
  }
  dialog->setUpdatesEnabled(true);
  dialog->update();
}

void CZvDialogLayout::RepositionControls(const QRect* rect) {
  if (!m_pDialog || m_anchored.empty()) return;
  MoveAnchored(rect ? *rect : m_pDialog->rect());
  m_pDialog->update();
}

void ApplyDialogTemplate(QWidget* dialog, const CZvDialogTemplate& dialogTemplate, const DialogBaseUnits& units) {
  if (!dialog) return;
  // The template order is the tab order, and a label's access key moves the
  // focus to the control after it.
  {
    ControlFinder order(dialog);
    QWidget* previous = nullptr;
    QLabel* label = nullptr;
    for (const DialogItemTemplate& item : dialogTemplate.items) {
      QWidget* control = order.Next(item.id);
      if (!control) continue;
      if (auto* l = qobject_cast<QLabel*>(control)) {
        label = (!l->buddy() && l->text().contains('&')) ? l : nullptr;
        continue;
      }
      if (!(control->focusPolicy() & Qt::TabFocus)) continue;
      if (label) label->setBuddy(control);
      label = nullptr;
      if (previous) QWidget::setTabOrder(previous, control);
      previous = control;
    }
  }
  ControlFinder finder(dialog);
  std::vector<QWidget*> placed;
  int minLeft = INT_MAX;
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    QWidget* control = finder.Next(item.id);
    if (!control) continue;
    ZvRect r = MapDialogRect(item.x, item.y, item.cx, item.cy, units);
    // A combo box's template height holds its drop-down list too.
    if (qobject_cast<QComboBox*>(control)) r.bottom = r.top + ComboHeightFor(control, 1.0);
    control->setGeometry(r.ToQRect());
    if (!IsDot(r.right - r.left, r.bottom - r.top)) placed.push_back(control);
    minLeft = std::min(minLeft, r.left);
  }
  FitControlsToText(placed);
  const ZvRect box = MapDialogRect(0, 0, dialogTemplate.cx, dialogTemplate.cy, units);
  if (box.right <= 0 || box.bottom <= 0) return;
  // Controls pushed aside by a grown neighbour stay inside, with the margin
  // of the left edge.
  int right = box.right;
  for (QWidget* control : placed) right = std::max(right, control->geometry().right() + 1 + std::max(0, minLeft));
  dialog->resize(right, box.bottom);
}

QWidget* FirstTabStop(QWidget* dialog, const CZvDialogTemplate& dialogTemplate) {
  if (!dialog) return nullptr;
  ControlFinder order(dialog);
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    QWidget* control = order.Next(item.id);
    if (!control || qobject_cast<QLabel*>(control)) continue;
    if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(dialog))
      return control;
  }
  return nullptr;
}

QWidget* AddTemplateControl(QWidget* parent, CZvDialogTemplate& dialogTemplate, QWidget* control, int id, int x,
                            int y, int cx, int cy, const DialogBaseUnits& units) {
  if (!control) return nullptr;
  if (control->parentWidget() != parent) control->setParent(parent);
  SetDlgCtrlID(control, id);
  dialogTemplate.items.push_back(DialogItemTemplate{id, x, y, cx, cy});
  control->setGeometry(MapDialogRect(x, y, cx, cy, units).ToQRect());
  control->show();
  return control;
}
