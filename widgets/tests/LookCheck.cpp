/*
 * Examines a shown window and returns its visual faults as lines of text: cut texts, English
 * words, weak contrast, overlapping controls and controls past the edge. LookFaults grabs one
 * image of the window, walks the visible child controls and hands each to the checks, which append
 * to a shared list of faults and skip the kinds of control they do not know. Text checks compare
 * font metrics with the room the style leaves, while colour checks read pixels from the grabbed
 * image. FaultsAtEveryZoom runs this at the present size and again after zooming in, saving a
 * picture each time. DialogLooks names the dialogs of a screen in the order they open, gathers
 * their faults and gives back the button code that answers each dialog.
 */
#include "LookCheck.h"

#include "MessageBoxService.h"
#include "ScreenLook.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"
#include "ZvButton.h"
#include "ZvSettingInfoBase.h"
#include "ZvVDialogBase.h"
#include "ZvVFlexGrid.h"
#include "ZvVListCtrl.h"
#include "ZvVLoginDlg.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace looktest {
namespace {

// Rounding of metrics and antialiased edges.
constexpr int kSlack = 1;
// The largest size of a control kept out of sight.
constexpr int kDot = 3;

// Builds the head of a fault line: class name, control number when not zero, spoken name and text,
// the last two only when there are any. A control can then be found from the message alone.
std::string Describe(const QWidget* w, const QString& text) {
  std::ostringstream out;
  out << w->metaObject()->className();
  if (const int id = GetDlgCtrlID(w)) out << " " << id;
  if (!w->accessibleName().isEmpty()) out << " [" << w->accessibleName().toStdString() << "]";
  if (!text.isEmpty()) out << " \"" << text.toStdString() << "\"";
  return out.str();
}

// The text as shown: an access-key mark is not drawn.
QString Shown(const QString& text, bool mnemonics) {
  if (!mnemonics) return text;
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    // The mark is skipped and the character after it is taken as it stands, so "&File" gives
    // "File" and "A&&B" gives "A&B". A lone mark at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The room the text needs: its widest line, and its lines' height down to
// the ink of the last one (the font's line height holds spare room above and
// below the glyphs that a control may cut without hiding any of them).
QSize TextSize(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  int width = 0;
  const QStringList lines = text.split('\n');
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  int ink = 0;
  for (const QString& line : lines) ink = std::max(ink, fm.tightBoundingRect(line).height());
  // Two lines with a spacing of 20 and ink 14 high need 34 pixels: one full spacing plus the ink,
  // not two line heights.
  return QSize(width, static_cast<int>(lines.size() - 1) * fm.lineSpacing() + ink);
}

// Adds a fault when the text is larger than its room by more than the slack. In a room 100 wide, a
// text of 101 passes and one of 102 is reported.
void Fits(std::vector<std::string>& faults, const QWidget* w, const QString& text, const QFont& font,
          const QRect& room) {
  if (text.trimmed().isEmpty()) return;
  const QSize need = TextSize(font, text);
  if (need.width() > room.width() + kSlack || need.height() > room.height() + kSlack) {
    std::ostringstream out;
    out << Describe(w, text) << ": text needs " << need.width() << "x" << need.height() << ", has "
        << room.width() << "x" << room.height();
    faults.push_back(out.str());
  }
}

// A line of text is centred on the font's line height in its room: a room
// lower than that cuts the glyphs at its edges, which the clip hides.
void InkInside(std::vector<std::string>& faults, const QWidget* w, const QString& text, const QFont& font,
               const QRect& room) {
  if (text.trimmed().isEmpty()) return;
  const QFontMetrics fm(font);
  // In a room of 16 rows from 0 with a font 20 high and an ascent of 16, the text is shifted up by
  // one and the baseline falls on row 15. Ink reaching 3 below the baseline ends on row 18, past
  // the last row 15 plus the slack, so it is cut.
  const int baseline = room.top() + (room.height() - fm.height() + 1) / 2 + fm.ascent();
  const QRect ink = fm.tightBoundingRect(text);
  const int top = baseline + ink.top(), bottom = baseline + ink.bottom();
  if (top < room.top() - kSlack || bottom > room.bottom() + kSlack) {
    std::ostringstream out;
    out << Describe(w, text) << ": its glyphs reach rows " << top << " to " << bottom << ", the box shows rows "
        << room.top() << " to " << room.bottom() << ": they are cut";
    faults.push_back(out.str());
  }
}

// The inner parts of compound controls are checked with the control.
bool IsPart(const QWidget* w) {
  // Climbs from the parent up to and including the window. The line edit inside a combo box or
  // spin box is found this way and left to its owner, which knows the real room.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
    if (p->isWindow()) break;
  }
  return false;
}

// Picks the way to measure by the kind of control, because each kind takes its own margins, frame
// or mark out of the room for text. The first branch that fits is the only one used.
void CheckText(std::vector<std::string>& faults, QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    // Rich text is passed over, since the measuring below would count its markup as if it were
    // shown.
    if (label->text().isEmpty() || Qt::mightBeRichText(label->text())) return;
    // A label treats & as an access-key mark only when it has a buddy; otherwise the character is
    // drawn and has to be measured.
    const QString text = Shown(label->text(), label->buddy() != nullptr);
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->wordWrap()) {
      // Wrapped text has no fixed width, so the label itself is asked how high it must be at its
      // present width.
      const int need = label->heightForWidth(label->width());
      if (need > label->height() + kSlack)
        faults.push_back(Describe(w, text) + ": wrapped text needs " + std::to_string(need) + " pixels of height, has " +
                         std::to_string(label->height()));
      return;
    }
    Fits(faults, w, text, label->font(), room);
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    QFont font = button->font();
    QRect room;
    // This class is measured in bold and against its own rectangle less two pixels a side, not
    // against the style's contents rectangle.
    if (dynamic_cast<CZvButton*>(w)) {
      font.setBold(true);
      room = button->rect().adjusted(2, 2, -2, -2);
    } else {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    Fits(faults, w, Shown(button->text(), true), font, room);
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* button = static_cast<QAbstractButton*>(w);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
    const QRect room = button->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                                       &option, button);
    Fits(faults, w, Shown(button->text(), true), button->font(), room);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    {
      // The check for cut glyphs comes before parts are turned away, so the line edits inside
      // combo and spin boxes get it too. Only the width is then left to the owning control.
      QStyleOptionFrame panel;
      panel.initFrom(edit);
      panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
      panel.features = QStyleOptionFrame::None;
      const QRect contents =
          edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit).marginsRemoved(edit->textMargins());
      InkInside(faults, w, edit->displayText(), edit->font(), contents);
    }
    if (IsPart(w)) return;
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins m = edit->textMargins();
    // QLineEdit keeps two pixels beside the text and one above and below.
    const QRect room = edit->rect().adjusted(frame + 2 + m.left(), frame + 1 + m.top(), -(frame + 2 + m.right()),
                                             -(frame + 1 + m.bottom()));
    Fits(faults, w, edit->displayText(), edit->font(), room);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.subControls = QStyle::SC_All;
    QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // An editable box draws its text in an inner line edit, which gets its own glyph check, so
    // only the fixed kind is checked for ink here.
    if (!combo->isEditable()) InkInside(faults, w, combo->currentText(), combo->font(), room);
    // The inner line edit keeps two pixels free on each side of its text, which the style's
    // rectangle does not take off.
    if (combo->isEditable()) room.adjust(2, 0, -2, 0);
    Fits(faults, w, combo->currentText(), combo->font(), room);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect room =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin).adjusted(2, 0, -2, 0);
    Fits(faults, w, spin->text(), spin->font(), room);
  } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
    // A box of one or two lines shows them whole, without scrolling.
    auto* area = static_cast<QAbstractScrollArea*>(w);
    const QString text = qobject_cast<QTextEdit*>(w) ? static_cast<QTextEdit*>(w)->toPlainText()
                                                     : static_cast<QPlainTextEdit*>(w)->toPlainText();
    // More than one line break means three lines or more, and such a box may scroll.
    if (text.isEmpty() || text.count('\n') > 1) return;
    if (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0)
      faults.push_back(Describe(w, text) + ": its text does not show whole, the box scrolls");
  }
}

// Every header and cell of a grid that is in view shows its text whole, not
// cut to "…".
void CheckGrid(std::vector<std::string>& faults, QWidget* w) {
  auto* grid = dynamic_cast<CZvVFlexGrid*>(w);
  if (!grid) return;
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  // The grid line is drawn inside the cell, on its right and bottom edge, and takes one pixel from
  // the text there.
  const int line = grid->showGrid() ? 1 : 0;
  const QRect view = grid->viewport()->rect();
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int col = 0; col < grid->columnCount(); ++col) {
      const QModelIndex index = grid->model()->index(row, col);
      const QRect cell = grid->visualRect(index);
      // A cell counts as in view by its top left corner. One that runs out of the view on the
      // right or below is still measured, against its full size.
      if (!view.contains(cell.topLeft())) continue;
      const QString text = index.data().toString();
      if (text.trimmed().isEmpty()) continue;
      const QRect room = cell.adjusted(margin, 0, -margin - line, -line);
      const QSize need = TextSize(grid->font(), text);
      // The cell's painter cuts a text even a fraction of a pixel too wide.
      if (need.width() >= room.width() || need.height() > room.height() + kSlack) {
        std::ostringstream out;
        out << Describe(w, QString()) << (row < grid->GetFixedRows() ? " header" : " cell") << " (" << row << ", "
            << col << ") \"" << text.toStdString() << "\": text needs " << need.width() << "x" << need.height()
            << ", has " << room.width() << "x" << room.height();
        faults.push_back(out.str());
      }
    }
}

// Every column header of a report list shows its text whole, and so does
// every text of the rows in view.
void CheckList(std::vector<std::string>& faults, QWidget* w) {
  auto* list = dynamic_cast<CZvVListCtrl*>(w);
  if (!list) return;
  QHeaderView* head = list->header();
  if (!head->isHidden()) {
    const int margin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    for (int col = 0; col < list->columnCount(); ++col) {
      const QString text = list->headerItem()->text(col);
      // A hidden section has no width, so its caption would be reported as cut although nobody
      // sees it.
      if (text.isEmpty() || head->isSectionHidden(col)) continue;
      const int need = QFontMetrics(head->font()).horizontalAdvance(text) + 2 * margin;
      if (need > head->sectionSize(col) + kSlack)
        faults.push_back(Describe(w, QString()) + " header " + std::to_string(col) + " \"" + text.toStdString() +
                         "\": text needs " + std::to_string(need) + ", has " + std::to_string(head->sectionSize(col)));
    }
  }
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  const QRect view = list->viewport()->rect();
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    for (int col = 0; col < list->columnCount(); ++col) {
      const QString text = item->text(col);
      // A column with a check mark holds the mark beside the text.
      if (text.trimmed().isEmpty() || item->data(col, Qt::CheckStateRole).isValid()) continue;
      const QRect cell = list->visualItemRect(item).intersected(
          QRect(head->sectionViewportPosition(col), 0, head->sectionSize(col), view.height() * 4));
      if (!view.contains(cell.topLeft())) continue;
      const int need = QFontMetrics(list->font()).horizontalAdvance(text);
      // Equal width already counts as cut, as in the grid, and without the slack that the headers
      // get.
      if (need >= cell.width() - 2 * margin)
        faults.push_back(Describe(w, QString()) + " row " + std::to_string(row) + " column " + std::to_string(col) +
                         " \"" + text.toStdString() + "\": text needs " + std::to_string(need) + ", has " +
                         std::to_string(cell.width() - 2 * margin));
    }
  }
}

// Qt's own texts left untranslated: words of plain Latin letters in a text
// without a Japanese character. Upper-case abbreviations (OK, FAX) pass.
bool LooksEnglish(const QString& text) {
  int run = 0;
  bool lower = false;
  for (const QChar c : text) {
    if (c.unicode() > 0x7F) return false;
  }
  // The added blank closes a run that reaches the end of the text. A run needs three letters and a
  // small one among them: "Cancel" is reported, while "OK", "FAX" and "No" pass.
  for (const QChar c : text + ' ') {
    if (c.isLetter()) {
      ++run;
      lower = lower || c.isLower();
    } else {
      if (run >= 3 && lower) return true;
      run = 0;
      lower = false;
    }
  }
  return false;
}

void CheckLanguage(std::vector<std::string>& faults, QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<QLabel*>(w))
    text = label->text();
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    text = button->text();
  else if (auto* group = qobject_cast<QGroupBox*>(w))
    text = group->title();
  // The access-key mark has to go first because it would split a word: "Op&en" would be read as
  // two runs of two letters and pass.
  text = Shown(text, true);
  if (!text.isEmpty() && LooksEnglish(text)) faults.push_back(Describe(w, text) + ": text in English");
}

// How many pixels of each colour the rectangle holds.
std::map<QRgb, int> ColourCounts(const QImage& image, const QRect& rect) {
  std::map<QRgb, int> count;
  // Cutting to the image keeps the loop from reading pixels that do not exist, and a rectangle
  // wholly outside gives an empty map. The mask drops the alpha byte, so equal colours share one
  // count.
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++count[image.pixel(x, y) & 0xFFFFFF];
  return count;
}

QRgb MostCommonOf(const std::map<QRgb, int>& count) {
  // With an empty map this stays at 0, which callers see as black. On a tie the lowest colour
  // value wins, since the map is walked upwards and only a greater count replaces the best.
  QRgb best = 0;
  int most = -1;
  for (const auto& [rgb, n] : count)
    if (n > most) {
      most = n;
      best = rgb;
    }
  return best;
}

// The colour found most around the rectangle, just outside it, where no
// neighbouring control lies.
QColor Around(const QImage& image, const QRect& r, const std::vector<QRect>& neighbours) {
  std::map<QRgb, int> count;
  // Counts one pixel unless it lies off the image or on a neighbour. A list placed close by would
  // otherwise pass its own colour off as the background.
  auto take = [&](int x, int y) {
    if (!image.rect().contains(x, y)) return;
    for (const QRect& n : neighbours)
      if (n.contains(x, y)) return;
    ++count[image.pixel(x, y) & 0xFFFFFF];
  };
  // The samples lie two pixels outside the rectangle, clear of its own border and of a blended
  // edge pixel.
  for (int x = r.left(); x <= r.right(); ++x) {
    take(x, r.top() - 2);
    take(x, r.bottom() + 2);
  }
  for (int y = r.top(); y <= r.bottom(); ++y) {
    take(r.left() - 2, y);
    take(r.right() + 2, y);
  }
  return QColor(MostCommonOf(count));
}

// The colour found most inside the rectangle.
QColor MostCommon(const QImage& image, const QRect& rect) { return QColor(MostCommonOf(ColourCounts(image, rect))); }

// One side stands out when one of its outermost lines differs from the
// background by 3:1 over nearly all of its middle part.
bool SideStandsOut(const QImage& image, const QRect& r, const QColor& back, int side) {
  // Sides are numbered clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. CheckFrame's list
  // of side names and the sides given by CheckMarks depend on this order.
  const bool horizontal = side == 0 || side == 2;
  const int length = horizontal ? r.width() : r.height();
  // The outer fifth at each end is left out, so rounded corners do not count against the side. A
  // side of 100 pixels is read from 20 to 79.
  const int from = length / 5, to = length - length / 5;
  // Each of the three outermost lines is judged alone, so a frame drawn one or two pixels in is
  // found, but pixels scattered over several lines do not add up to one.
  for (int depth = 0; depth < 3; ++depth) {
    int seen = 0, standing = 0;
    for (int i = from; i < to; ++i) {
      int x = 0, y = 0;
      switch (side) {
        case 0: x = r.left() + i; y = r.top() + depth; break;
        case 1: x = r.right() - depth; y = r.top() + i; break;
        case 2: x = r.left() + i; y = r.bottom() - depth; break;
        default: x = r.left() + depth; y = r.top() + i; break;
      }
      if (!image.rect().contains(x, y)) continue;
      ++seen;
      if (ContrastRatio(QColor(image.pixel(x, y)), back) >= 3.0) ++standing;
    }
    // Nine tenths of the pixels read must stand out: 54 of 60. A line wholly off the image has
    // nothing seen and cannot pass.
    if (seen > 0 && standing * 10 >= seen * 9) return true;
  }
  return false;
}

// A round mark stands out when one ring just inside its edge differs from
// the background by 3:1 nearly all the way round.
bool RingStandsOut(const QImage& image, const QRect& r, const QColor& back) {
  const double cx = r.x() + r.width() / 2.0, cy = r.y() + r.height() / 2.0;
  const double radius = std::min(r.width(), r.height()) / 2.0;
  constexpr int kSteps = 72;
  // The rings tried go inwards up to a sixth of the width, and at least three are tried. A mark 24
  // wide gets depths 0 to 4, one of 13 gets 0 to 2.
  for (int depth = 0; depth <= std::max(2, r.width() / 6); ++depth) {
    int seen = 0, standing = 0;
    for (int i = 0; i < kSteps; ++i) {
      const double angle = 2 * M_PI * i / kSteps;
      // The extra half pixel puts the sample inside the outermost pixel rather than on its edge.
      // With 72 steps of five degrees, 65 must stand out for the ring to pass.
      const int x = static_cast<int>(cx + (radius - depth - 0.5) * std::cos(angle));
      const int y = static_cast<int>(cy + (radius - depth - 0.5) * std::sin(angle));
      if (!image.rect().contains(x, y)) continue;
      ++seen;
      if (ContrastRatio(QColor(image.pixel(x, y)), back) >= 3.0) ++standing;
    }
    if (seen > 0 && standing * 10 >= seen * 9) return true;
  }
  return false;
}

void CheckFrame(std::vector<std::string>& faults, QWidget& window, const QImage& image, QWidget* w) {
  // A disabled control is drawn faint on purpose in common styles, so it is not held to the
  // contrast limits.
  if (!w->isEnabled()) return;
  QRect local;
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(w);
    const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
    // Only the mark is judged, not the words beside it, so its rectangle stands in for the
    // control's in the colour checks below.
    local = w->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
                                       &option, w);
    // The mark is seen as readily as the words beside it.
    const int ascent = w->fontMetrics().ascent();
    // The mark must be at least two thirds as high as the font's ascent: beside an ascent of 15,
    // 10 pixels pass and 9 do not. This needs no pixels, so it is judged even when the control is
    // partly out of view.
    if (local.height() * 3 < ascent * 2)
      faults.push_back(Describe(w, QString()) + ": its mark is " + std::to_string(local.height()) +
                       " pixels high beside text of " + std::to_string(ascent));
  } else if (auto* line = qobject_cast<QLineEdit*>(w); line && line->isReadOnly() && !line->hasFrame()) {
    return;  // a line of text shown for reading, not a field to type in
  } else if ((qobject_cast<QLineEdit*>(w) && !IsPart(w)) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractScrollArea*>(w)) {
    if (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
        !qobject_cast<QAbstractItemView*>(w))
      return;  // a scrolled page, not a field
    local = w->rect();
  } else {
    return;
  }
  // Only what is in view is seen.
  if (w->visibleRegion().boundingRect() != w->rect()) return;
  // Controls measure in logical pixels, the grabbed image in device pixels. At a ratio of 1.5 the
  // point (10, 20) is read at (15, 30).
  const qreal ratio = image.devicePixelRatio();
  const QPoint at = w->mapTo(&window, local.topLeft());
  const QRect r(QPointF(at * ratio).toPoint(), QSizeF(local.size() * ratio).toSize());
  std::vector<QRect> neighbours;
  // Visible siblings are gathered in image pixels too, so that Around can leave their pixels out
  // of the background.
  if (QWidget* parent = w->parentWidget())
    for (QObject* child : parent->children()) {
      auto* sibling = qobject_cast<QWidget*>(child);
      if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisible()) continue;
      const QPoint p = parent->mapTo(&window, sibling->geometry().topLeft());
      neighbours.emplace_back(QPointF(p * ratio).toPoint(), QSizeF(sibling->size() * ratio).toSize());
    }
  const QColor back = Around(image, r, neighbours);
  // A round mark has no straight sides, so the ring test takes the place of the side test and ends
  // the check here.
  if (qobject_cast<QRadioButton*>(w)) {
    if (!RingStandsOut(image, r, back))
      faults.push_back(Describe(w, QString()) + ": its ring does not stand out from the background " +
                       back.name().toStdString() + " by 3:1");
    return;
  }
  if (qobject_cast<QComboBox*>(w) && !static_cast<QComboBox*>(w)->isEditable()) {
    // A drop-down list's frame stands out from the box it closes in as
    // well: a box in colours of its own would hide it from the inside.
    const QColor inside = MostCommon(image, r.adjusted(5, 5, -5, -5));
    // The frame's colour is taken from the top row alone, over its middle three fifths, away from
    // the corners.
    const QColor frame = MostCommon(image, QRect(r.left() + r.width() / 5, r.top(), r.width() * 3 / 5, 1));
    // The inside is read five pixels in from each edge, so a box of 12 pixels or less would leave
    // next to nothing to read.
    if (r.width() > 12 && r.height() > 12 && ContrastRatio(inside, frame) < 3.0)
      faults.push_back(Describe(w, QString()) + ": frame " + frame.name().toStdString() +
                       " does not stand out from the field's inside " + inside.name().toStdString() + " by 3:1");
    // Here the limit runs the other way: the inside must stay close to the window's background,
    // below 1.5:1, while the frame between them has to differ from it.
    if (ContrastRatio(inside, back) >= 1.5)
      faults.push_back(Describe(w, QString()) + ": the box is " + inside.name().toStdString() +
                       ", not in the window's colours (" + back.name().toStdString() + ")");
  }
  static const char* const kSides[] = {"top", "right", "bottom", "left"};
  // The failing sides are collected into one fault, such as "top, left", instead of one fault a
  // side.
  std::string missing;
  for (int side = 0; side < 4; ++side)
    if (!SideStandsOut(image, r, back, side)) missing += std::string(missing.empty() ? "" : ", ") + kSides[side];
  if (!missing.empty())
    faults.push_back(Describe(w, QString()) + ": frame does not stand out from the background " + back.name().toStdString() +
                     " by 3:1 (" + missing + ")");
}

// Each caption of a menu bar or an open menu has ink that stands out from
// the bar or menu around it.
void CheckMenuBar(std::vector<std::string>& faults, QWidget& window, const QImage& image, QWidget* w) {
  auto* bar = qobject_cast<QMenuBar*>(w);
  auto* menu = qobject_cast<QMenu*>(w);
  if (!bar && !menu) return;
  const qreal ratio = image.devicePixelRatio();
  for (QAction* action : w->actions()) {
    if (!action->isVisible() || action->text().isEmpty() || action->isSeparator()) continue;
    const QRect local = bar ? bar->actionGeometry(action) : menu->actionGeometry(action);
    const QPoint at = w->mapTo(&window, local.topLeft());
    const QRect r = QRect(QPointF(at * ratio).toPoint(), QSizeF(local.size() * ratio).toSize()).intersected(image.rect());
    // The caption's most common colour is taken as its background, because the plain area
    // outweighs the thin strokes of the letters.
    const std::map<QRgb, int> count = ColourCounts(image, r);
    const QRgb back = MostCommonOf(count);
    bool ink = false;
    // One colour at 4.5:1 is enough to count as ink. The blended edge pixels of the letters are
    // weaker and must not decide.
    for (const auto& [rgb, n] : count) ink = ink || ContrastRatio(QColor(rgb), QColor(back)) >= 4.5;
    if (!ink)
      faults.push_back(Describe(w, Shown(action->text(), true)) + ": menu caption does not stand out from the bar " +
                       QColor(back).name().toStdString());
  }
}

// A group's frame, a scroll bar's thumb and a selected row stand out as
// much as a field's frame (3:1) and a text (4.5:1) must.
QRect InImage(QWidget& window, const QImage& image, QWidget* w, const QRect& local) {
  // Turns a rectangle in the control's own coordinates into one in the image's device pixels. The
  // result is not cut to the image; whoever reads pixels with it has to do that.
  const qreal ratio = image.devicePixelRatio();
  const QPoint at = w->mapTo(&window, local.topLeft());
  return QRect(QPointF(at * ratio).toPoint(), QSizeF(local.size() * ratio).toSize());
}

void CheckMarks(std::vector<std::string>& faults, QWidget& window, const QImage& image, QWidget* w) {
  if (!w->isEnabled() || w->visibleRegion().boundingRect() != w->rect()) return;
  if (auto* group = qobject_cast<QGroupBox*>(w)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect frame = InImage(window, image, w,
                                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group));
    // The background comes from the palette rather than from the pixels around, so neighbours need
    // not be gathered for a group.
    const QColor back = group->palette().color(QPalette::Window);
    // The top side is left out because the title can sit on it and break its line. The first weak
    // side is reported and ends the loop, so a group yields one fault at most.
    for (const int side : {1, 2, 3})
      if (!SideStandsOut(image, frame, back, side)) {
        faults.push_back(Describe(w, group->title()) + ": the group's frame does not stand out from the background " +
                         back.name().toStdString() + " by 3:1");
        break;
      }
  } else if (auto* bar = qobject_cast<QScrollBar*>(w); bar && bar->maximum() > bar->minimum()) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    const QRect thumb = InImage(window, image, w,
                                bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar));
    const QRect add = InImage(window, image, w,
                              bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar));
    const QRect sub = InImage(window, image, w,
                              bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage, bar));
    // At either end of its travel the thumb leaves one of the two page areas empty, so the larger
    // one is read as the groove.
    const QRect groove = add.width() * add.height() >= sub.width() * sub.height() ? add : sub;
    // Both are read two pixels in from their edges, so anything 4 pixels wide or high would leave
    // nothing to compare.
    if (thumb.width() > 4 && thumb.height() > 4 && groove.width() > 4 && groove.height() > 4) {
      const QColor in = MostCommon(image, thumb.adjusted(2, 2, -2, -2));
      const QColor out = MostCommon(image, groove.adjusted(2, 2, -2, -2));
      if (ContrastRatio(in, out) < 3.0)
        faults.push_back(Describe(w, QString()) + ": the scroll bar's thumb " + in.name().toStdString() +
                         " does not stand out from its groove " + out.name().toStdString() + " by 3:1");
    }
  } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->selectionModel()) {
    const QModelIndex current = view->currentIndex();
    // Only the current item is judged, and only while it is selected and has text. An empty cell
    // has no ink that could stand out.
    if (!current.isValid() || !view->selectionModel()->isSelected(current) ||
        current.data().toString().trimmed().isEmpty())
      return;
    // The row is cut to the part in view. Below 8 pixels, the inset of 3 on each side that follows
    // would leave less than two to read.
    const QRect cell = view->visualRect(current).intersected(view->viewport()->rect());
    if (cell.width() < 8 || cell.height() < 8) return;
    // An item's rectangle is given in the viewport's coordinates, so the viewport is mapped and
    // not the view, whose frame and headers would shift it.
    const QRect r = InImage(window, image, view->viewport(), cell.adjusted(3, 3, -3, -3));
    const QColor back = MostCommon(image, r);
    // Starts from 1, the ratio of a colour to itself, and keeps the strongest contrast of any
    // pixel. That pixel belongs to the text, as the row's main colour is the one compared with.
    double best = 1.0;
    const QRect in = r.intersected(image.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
      for (int x = in.left(); x <= in.right(); ++x) best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), back));
    if (best < 4.5)
      faults.push_back(Describe(w, QString()) + ": the selected row's text stands out from its " +
                       back.name().toStdString() + " by only " + std::to_string(best).substr(0, 4) + ":1");
  }
}

// Decides which controls take part in the overlap and edge checks and in TextSizeFaults. The line
// edit inside a combo or spin box is left out, since it lies on its owner by design.
bool ShowsText(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         (qobject_cast<const QLineEdit*>(w) && !IsPart(w)) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w);
}

// Two controls that show text on one spot hide each other.
void CheckOverlaps(std::vector<std::string>& faults, const std::vector<QWidget*>& shown) {
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      QWidget* a = shown[i];
      QWidget* b = shown[j];
      // Geometry is relative to the parent, so only siblings can be compared. Controls on
      // different pages of a tab therefore never meet here.
      if (a->parentWidget() != b->parentWidget()) continue;
      const QRect both = a->geometry().intersected(b->geometry());
      // The overlap must exceed the slack in both directions: controls sharing a strip one pixel
      // wide pass, however long the strip is.
      if (both.width() > kSlack && both.height() > kSlack)
        faults.push_back(Describe(a, QString()) + " and " + Describe(b, QString()) + " overlap");
    }
}

}  // namespace

std::vector<std::string> LookFaults(QWidget& window) {
  std::vector<std::string> faults;
  // The window has to be up and its pending layout and paint events handled before the grab, or
  // sizes and pixels would be those of an unfinished window.
  if (!window.isVisible()) window.show();
  QApplication::processEvents();
  // One image serves all the colour checks of this pass, so they judge the same moment and the
  // window is not painted again for each control.
  const QImage image = window.grab().toImage();
  if (LooksEnglish(window.windowTitle())) faults.push_back("window \"" + window.windowTitle().toStdString() + "\": title in English");
  std::vector<QWidget*> shown;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Child windows are skipped because they are not part of this window's image. Hidden controls
    // are skipped as well, since their size says nothing about what is seen.
    if (w->isWindow() || !w->isVisibleTo(&window)) continue;
    // A control kept to a dot (a button there for its key) is not read.
    if (w->width() <= kDot || w->height() <= kDot) continue;
    // Collected for the two checks after the loop, which need the whole set of text controls and
    // not one at a time.
    if (ShowsText(w)) shown.push_back(w);
    CheckText(faults, w);
    CheckGrid(faults, w);
    CheckList(faults, w);
    CheckLanguage(faults, w);
    CheckFrame(faults, window, image, w);
    CheckMenuBar(faults, window, image, w);
    CheckMarks(faults, window, image, w);
  }
  CheckMenuBar(faults, window, image, &window);  // an open menu
  CheckOverlaps(faults, shown);
  // A control the window's edge cuts shows only part of itself (one on a
  // scrolled page is brought into view by the scrolling). A window the
  // screen holds down to its own size is the screen's matter.
  const QSize screen = window.screen() ? window.screen()->availableGeometry().size() : QSize();
  const bool heldByScreen = screen.isValid() && (window.frameGeometry().width() >= screen.width() - 8 ||
                                                 window.frameGeometry().height() >= screen.height() - 8);
  // When the screen limits the window the loop gets an empty list and reports nothing.
  for (QWidget* w : heldByScreen ? std::vector<QWidget*>() : shown) {
    bool scrolled = false;
    for (const QWidget* p = w->parentWidget(); p && p != &window && !scrolled; p = p->parentWidget())
      scrolled = qobject_cast<const QAbstractScrollArea*>(p) != nullptr;
    if (scrolled) continue;
    // The position is taken relative to the window, not the parent, so a control nested in panels
    // is measured against the real edge.
    const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (!window.rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(at))
      faults.push_back(Describe(w, QString()) + ": it reaches past the window's edge (" + std::to_string(at.right()) +
                       "," + std::to_string(at.bottom()) + " in " + std::to_string(window.width()) + "x" +
                       std::to_string(window.height()) + ")");
  }
  return faults;
}

std::string Listed(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

std::string ShotFolder() {
  const char* folder = std::getenv("ORLO_LOOK_SHOTS");
  // A variable that is set but empty counts as not set, and the default folder is used.
  if (folder && *folder) return folder;
  // Beside the test logs of the build.
  return testsupport::binDir() + "/../Testing/look";
}

void SaveShot(QWidget& window, const std::string& name) {
  const std::string folder = ShotFolder();
  if (folder.empty()) return;
  QDir().mkpath(QString::fromStdString(folder));
  window.grab().save(QString::fromStdString(folder + "/" + name + ".png"));
}

std::vector<std::string> TextSizeFaults(QWidget& window, int points) {
  std::vector<std::string> faults;
  auto check = [&](QWidget* w, const QFont& font, const std::string& what) {
    // A font set in pixels reports no point size, so it is worked out from the screen's
    // resolution: 16 pixels at 96 to the inch are 12 points.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / w->logicalDpiY();
    // Half a point is allowed for rounding: against 12 points a size of 11.5 passes, while 11.4 is
    // reported as 11.
    if (size + 0.5 < points)
      faults.push_back(Describe(w, QString()) + what + ": text at " + std::to_string(static_cast<int>(size + 0.5)) +
                       " points, not " + std::to_string(points));
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(&window) || w->width() <= kDot || w->height() <= kDot) continue;
    if (ShowsText(w) || qobject_cast<QAbstractItemView*>(w)) check(w, w->font(), "");
    // The inner line edit of an editable box can carry a font of its own, and ShowsText leaves it
    // out, so it is measured here.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
      check(w, combo->lineEdit()->font(), " (its box)");
  }
  return faults;
}

// Takes the commonest colour of the whole window, so it gives the background only while plain
// ground covers more than any other single colour.
QColor BackgroundOf(QWidget& window) {
  const QImage image = window.grab().toImage();
  return MostCommon(image, image.rect());
}

std::vector<std::string> FaultsAtEveryZoom(QWidget& window, const std::string& name,
                                           const std::function<void()>& zoomIn) {
  window.show();
  QApplication::processEvents();
  SaveShot(window, name);
  std::vector<std::string> faults = LookFaults(window);
  const CZvSettingInfoBase* zoom = ZoomSettings();
  // Without a table of sizes there is nothing to zoom to, and the faults at the present size are
  // the whole result.
  if (!zoom || zoom->m_nSizeCount <= 0) return faults;
  // As many steps as the table has sizes are enough to reach the last one from any start, if a
  // call moves one size on. The window is left enlarged afterwards.
  for (int step = 0; step < zoom->m_nSizeCount; ++step) zoomIn();
  QApplication::processEvents();
  SaveShot(window, name + "-largest");
  for (const std::string& f : LookFaults(window)) faults.push_back("largest zoom: " + f);
  return faults;
}

std::vector<std::string> FaultsAtEveryZoom(CZvVDialogBase& dialog, const std::string& name) {
  std::vector<std::string> faults = FaultsAtEveryZoom(dialog, name, [&dialog] { dialog.ZoomIn(); });
  // Where the zoom keys act, the dialog's text follows them to the largest
  // size of the table.
  const CZvSettingInfoBase* zoom = ZoomSettings();
  if (IsZoomEnabled() && zoom->m_nSizeCount > 0) {
    // The last entry is taken as the largest, so the table has to run upwards. The dialog's font
    // is read after the pass above, which left it zoomed in.
    const int largest = zoom->m_nSizes[zoom->m_nSizeCount - 1];
    const int reached = dialog.font().pointSize();
    if (reached != largest)
      faults.push_back("largest zoom: the dialog's text stays at " + std::to_string(reached) + " points, not " +
                       std::to_string(largest) + ": it does not follow the zoom");
  }
  return faults;
}

// Has to be called before the first Check of a screen. Restarting the count makes the names begin
// again without a number.
void DialogLooks::Begin(const std::string& screen) {
  m_screen = screen;
  m_opened = 0;
}

int DialogLooks::Check(QDialog& dialog) {
  // The first dialog of a screen is named prefix-screen and the second prefix-screen-2, so their
  // pictures do not overwrite each other.
  const std::string name = m_prefix + "-" + m_screen + (m_opened > 0 ? "-" + std::to_string(m_opened + 1) : "");
  ++m_opened;
  // Text sizes are measured before the zoom pass, because that pass leaves the dialog enlarged and
  // would hide a text that starts too small. A limit of 0 points turns the measuring off.
  const std::vector<std::string> found = [&] {
    std::vector<std::string> sized;
    if (points > 0) {
      dialog.show();
      QApplication::processEvents();
      sized = TextSizeFaults(dialog, points);
    }
    // A dialog that is not of the program's base class cannot zoom, so it gets an empty step.
    // Where a size table exists, its second pass looks at the same size again.
    std::vector<std::string> all =
        dynamic_cast<CZvVDialogBase*>(&dialog) ? FaultsAtEveryZoom(*dynamic_cast<CZvVDialogBase*>(&dialog), name)
                                               : FaultsAtEveryZoom(dialog, name, [] {});
    all.insert(all.begin(), sized.begin(), sized.end());
    return all;
  }();
  // Faults pile up over all dialogs checked, each led by the dialog's name, and are not cleared by
  // Begin.
  for (const std::string& f : found) faults.push_back(name + ": " + f);
  dialog.hide();
  // The login dialog is answered with OK so that the caller goes on past it, and any other with
  // Cancel. No password is typed or checked on this way.
  return dynamic_cast<CZvVLoginDlg*>(&dialog) ? IDOK : IDCANCEL;
}

}  // namespace looktest
