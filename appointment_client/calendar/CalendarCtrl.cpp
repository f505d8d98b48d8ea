/*
 * Shows one month as a title band over a grid of weeks and turns keys, clicks and the wheel into
 * calls on the calendar model. The model holds the truth: input changes it, its callbacks come
 * back to the control, and the control then refreshes the table, the current index and what a
 * screen reader is told. Painting, the fit test and the size hints share one layout routine, so
 * what is measured is what is drawn. The model and the host must outlive the control, whose
 * destructor takes the callbacks off again.
 */
#include "CalendarCtrl.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include "AccessibleEvents.h"
#include "CalendarHost.h"
#include "CalendarModel.h"
#include "ScreenLook.h"
#include "ScreenSupport.h"
#include "WaitCursor.h"

namespace {
const char* const kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr int kMargin = 2;  // inside a cell, each side
constexpr int kFrameWidth = 2;
constexpr unsigned kGridColour = 0xC0C0C0;  // RGB(192, 192, 192)

// One text of a cell as drawn: where, what, and in which colour.
enum class Ink { kDay, kHoliday, kKyusin, kText };
struct Piece {
  QRect rect;
  QString text;
  int flags;
  Ink ink;
};

// The pieces of a cell inside rect; bottom: the lowest pixel row they need.
// A holiday name that does not fit beside the day number goes below it.
std::vector<Piece> LayOut(const CalendarCell& cell, const QRect& rect, const QFontMetrics& fm, int& bottom) {
  std::vector<Piece> pieces;
  // The height of one text line, with two pixels of spacing.
  const int line = fm.height() + 2;
  int y = rect.top();
  const QString day = QString::fromStdString(cell.dayText);
  const int dayWidth = fm.horizontalAdvance(day);
  // The box is cut to the cell's width while the text stays whole, which lets Fits notice a number
  // wider than its cell.
  pieces.push_back({QRect(rect.left(), y, std::min(dayWidth, rect.width()), line), day,
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Ink::kDay});
  if (!cell.holiday.empty()) {
    const QString name = QString::fromStdString(cell.holiday);
    const int nameWidth = fm.horizontalAdvance(name);
    // Two pixels separate number and name. In a cell 100 wide with a number of 14, a name of 80
    // fits beside it (96), and one of 90 goes below (106).
    if (dayWidth + 2 + nameWidth <= rect.width()) {
      pieces.push_back({QRect(rect.left() + dayWidth + 2, y, rect.width() - dayWidth - 2, line), name,
                        Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, Ink::kHoliday});
    } else {
      y += line;
      const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
      // The huge height leaves the width as the only limit, so the result is the height the
      // wrapped name really needs.
      const int height = fm.boundingRect(QRect(rect.left(), y, rect.width(), 100000), flags, name).height();
      pieces.push_back({QRect(rect.left(), y, rect.width(), height), name, flags, Ink::kHoliday});
      // One line is taken off because the step after this block adds one for every cell. With
      // lines of 16 and a name 32 high, y goes 16, 32, then 48, just below the name.
      y += height - line;
    }
  }
  y += line;
  // A closed-day text takes a line only when there is one, so the appointments move up on other
  // days.
  if (!cell.kyusin.empty()) {
    pieces.push_back({QRect(rect.left(), y, rect.width(), line), QString::fromStdString(cell.kyusin),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Ink::kKyusin});
    y += line;
  }
  if (!cell.appoint.empty()) {
    const QString text = QString::fromStdString(cell.appoint);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const int height = fm.boundingRect(QRect(rect.left(), y, rect.width(), 100000), flags, text).height();
    pieces.push_back({QRect(rect.left(), y, rect.width(), height), text, flags, Ink::kText});
    y += height;
  }
  bottom = y;
  return pieces;
}

// Whether every single-line piece is as wide as its text and all lie above
// the rectangle's bottom.
bool Fits(const std::vector<Piece>& pieces, int bottom, const QRect& rect, const QFontMetrics& fm) {
  // bottom is the first row below the content, while QRect::bottom() is the last row inside. A
  // rectangle from 0 with height 100 has bottom() 99, so content ending at 100 still fits.
  if (bottom > rect.bottom() + 1) return false;
  return std::all_of(pieces.begin(), pieces.end(), [&fm](const Piece& p) {
    // Wrapped pieces are not tested for width, as their lines break to suit the cell; their height
    // is already in bottom.
    return !(p.flags & Qt::TextSingleLine) || fm.horizontalAdvance(p.text) <= p.rect.width();
  });
}
}  // namespace

// --- the grid's items -----------------------------------------------------------

class CCalendarCtrl::ItemModel : public QAbstractTableModel {
 public:
  ItemModel(CCalendarModel& model, ICalendarHost& host) : m_model(model), m_host(host) {}

  // A valid parent means a cell, and cells have no children in a flat table.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_model.WeekRows(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 7; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    const int column = index.column(), row = index.row() + 1;
    switch (role) {
      case Qt::DisplayRole: return QString::fromStdString(m_model.Cell(column, row).dayText);
      case Qt::AccessibleTextRole: return QString::fromStdString(m_model.CellDescription(column, row));
      default: return QVariant();
    }
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Cells outside the month get no flags, so the view treats them as disabled.
    if (!index.isValid() || !m_model.IsValidCell(index.column(), index.row() + 1)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section > 6) return QVariant();
    if (role == Qt::DisplayRole) return QString::fromUtf8(kWeekdayNames[section]);
    if (role == Qt::ForegroundRole) {
      // Section 0 is Sunday and section 6 is Saturday. The colours are fetched on every request,
      // so a colour change needs no more than a repaint of the header.
      if (section == 0) return ColorFromRef(m_host.SundayColour());
      if (section == 6) return ColorFromRef(m_host.SaturdayColour());
      return ColorFromRef(AppFontColor());
    }
    if (role == Qt::BackgroundRole) return ColorFromRef(AppBackColor());
    return QVariant();
  }
  void Reset() {
    // A full reset is used because another month can have a different number of week rows. It also
    // clears the view's current index, which must be set again afterwards.
    beginResetModel();
    endResetModel();
  }
  void CellChanged(int column, int row) {
    const QModelIndex i = index(row - 1, column);
    emit dataChanged(i, i);
  }

 private:
  CCalendarModel& m_model;
  ICalendarHost& m_host;
};

// --- drawing the days -------------------------------------------------------------

class CCalendarCtrl::Delegate : public QStyledItemDelegate {
 public:
  Delegate(CCalendarModel& model, ICalendarHost& host) : m_model(model), m_host(host) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QColor back = ColorFromRef(AppBackColor());
    const QColor text = ColorFromRef(AppFontColor());
    painter->save();
    // The background and the grid lines are painted for cells outside the month too, so blank
    // cells look like part of the grid.
    painter->fillRect(option.rect, back);
    // The grid: light grey lines right and below each cell.
    painter->setPen(QColor(QRgb(kGridColour)));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    const int column = index.column(), row = index.row() + 1;
    if (m_model.IsValidCell(column, row)) {
      const CalendarCell& cell = m_model.Cell(column, row);
      painter->setFont(option.font);
      int bottom = 0;
      const QColor holiday = ColorFromRef(m_host.SundayColour());
      QColor day = text;
      // The holiday test comes before the Saturday one, so a holiday on a Saturday takes the
      // Sunday colour.
      if (column == 0 || !cell.holiday.empty()) day = holiday;
      else if (column == 6) day = ColorFromRef(m_host.SaturdayColour());
      // Text that needs more room than the cell has is cut at its edge instead of running into the
      // neighbours.
      painter->setClipRect(option.rect);
      for (const Piece& p : LayOut(cell, Inner(option.rect), QFontMetrics(option.font), bottom)) {
        const QColor ink = p.ink == Ink::kDay       ? day
                           : p.ink == Ink::kHoliday ? holiday
                           : p.ink == Ink::kKyusin  ? QColor(QRgb(kKyusinColour))
                                                    : text;
        painter->setPen(ink);
        painter->drawText(p.rect, p.flags, p.text);
      }
      // The frame follows the calendar model, not the view's own selection, which is switched off.
      // It comes last so that the text cannot cover it, and it is pulled in by one pixel so that
      // the two-pixel pen stays inside the cell.
      if (column == m_model.SelectedColumn() && row == m_model.SelectedRow()) {
        // The selection: a frame that stands out from the background.
        painter->setPen(QPen(FrameColorOn(text, back), kFrameWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
      }
    }
    painter->restore();
  }

  // The room for text: three pixels less at the left and right, two at the top and bottom, so a
  // cell of 100 by 60 leaves 94 by 56. CellFits and heightForWidth use it too, and their results
  // match the painting only while all three do.
  static QRect Inner(const QRect& rect) { return rect.adjusted(kMargin + 1, kMargin, -kMargin - 1, -kMargin); }

 private:
  CCalendarModel& m_model;
  ICalendarHost& m_host;
};

// --- the grid: keys, mouse, wheel ----------------------------------------------------

class CCalendarCtrl::GridView : public QTableView {
 public:
  GridView(CCalendarModel& model, ICalendarHost& host) : m_model(model), m_host(host) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The keypad modifier is not among those tested, so Enter on the keypad counts as a plain key.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (!plain) {
      QTableView::keyPressEvent(event);
      return;
    }
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        // The wait cursor lasts until the end of this block and so covers OpenDay. Reading is
        // stopped first, so that the old day is not read on while the new view opens.
        CZvWaitCursor wait;
        ZvStopRead();
        m_host.OpenDay();
        break;
      }
      case Qt::Key_Escape:
        ZvStopRead();
        // Escape is passed on, so that a parent widget can act on it after the reading has
        // stopped.
        event->ignore();
        return;
      // The movement keys change the calendar model and not the view's current index, which
      // follows through onSelectionChanged. Letting the base class handle them would move the
      // index while the model stayed behind.
      case Qt::Key_PageUp: m_model.MoveMonths(-1); break;
      case Qt::Key_PageDown: m_model.MoveMonths(1); break;
      case Qt::Key_Home: m_model.MoveToWeekStart(); break;
      case Qt::Key_End: m_model.MoveToWeekEnd(); break;
      case Qt::Key_Left: m_model.MoveDays(-1); break;
      case Qt::Key_Right: m_model.MoveDays(1); break;
      case Qt::Key_Up: m_model.MoveDays(-7); break;
      case Qt::Key_Down: m_model.MoveDays(7); break;
      default: QTableView::keyPressEvent(event); return;
    }
    event->accept();
  }
  // The press is swallowed, since the base class would move the current index without the calendar
  // model knowing. The click takes effect on release.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) m_model.ClickCell(i.column(), i.row() + 1);
    event->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Qt has already delivered the press and release of the first click, so ClickCell has run
    // before this.
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) m_model.DoubleClickCell(i.column(), i.row() + 1);
    event->accept();
  }
  void wheelEvent(QWheelEvent* event) override {
    const int delta = event->angleDelta().y();
    // One event moves one week however large its delta, upwards to the past. A purely horizontal
    // turn has a delta of 0 here and moves nothing.
    if (delta != 0) m_model.MoveDays(delta > 0 ? -7 : 7);
    event->accept();
  }
  void focusInEvent(QFocusEvent* event) override {
    QTableView::focusInEvent(event);
    // Qt gives the focus to the grid as a whole; this reports the current day in its place.
    ReportCurrentItemAsFocus(this);
  }

 private:
  CCalendarModel& m_model;
  ICalendarHost& m_host;
};

// --- the control -------------------------------------------------------------------

CCalendarCtrl::CCalendarCtrl(CCalendarModel& model, ICalendarHost& host, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_host(host),
      m_items(std::make_unique<ItemModel>(model, host)),
      m_delegate(std::make_unique<Delegate>(model, host)),
      m_grid(new GridView(model, host)) {
  // The title text and the current cell are not set in this constructor but by the first
  // onMonthChanged from the model.
  auto* layout = new QVBoxLayout(this);  // owned by this widget
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_title.setAlignment(Qt::AlignCenter);
  m_title.setMinimumHeight(kBandHeight);
  layout->addWidget(&m_title);
  layout->addWidget(m_grid, 1);  // the layout hands it to this widget
  // A view does not take ownership of its model or delegate; the unique_ptr members keep both,
  // which is why the destructor detaches them.
  m_grid->setModel(m_items.get());
  m_grid->setItemDelegate(m_delegate.get());
  // The delegate draws the selected day from the calendar model, so the view's own selection would
  // be a second, competing mark.
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then leaves the calendar instead of stepping through its cells.
  m_grid->setTabKeyNavigation(false);
  m_grid->setWordWrap(true);
  m_grid->setShowGrid(false);  // the cells draw it
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The weeks share the height and the columns the width, so the whole month is in view and the
  // scroll bars can stay off.
  m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_grid->horizontalHeader()->setSectionsClickable(false);
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setFocusPolicy(Qt::StrongFocus);
  // Giving the focus to the control passes it to the grid, which handles the keys.
  setFocusProxy(m_grid);
  // Each callback is a single slot on the model, so a second control on the same model would take
  // the place of this one.
  model.onMonthChanged = [this] { OnMonthChanged(); };
  model.onCellChanged = [this](int column, int row) { OnCellChanged(column, row); };
  model.onSelectionChanged = [this] { OnSelectionChanged(); };
  model.onColoursChanged = [this] { LoadColors(); };
  FitBands();
  LoadColors();
}

CCalendarCtrl::~CCalendarCtrl() {
  // The callbacks capture this, so the model must not be able to call them once the control is
  // gone.
  m_model.onMonthChanged = nullptr;
  m_model.onCellChanged = nullptr;
  m_model.onSelectionChanged = nullptr;
  m_model.onColoursChanged = nullptr;
  // The grid is a child widget and is deleted by the QWidget base, after the members holding its
  // items and delegate are gone. Detaching both here keeps it from touching them.
  m_grid->setModel(nullptr);
  m_grid->setItemDelegate(nullptr);
}

void CCalendarCtrl::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitBands();
}

void CCalendarCtrl::FitBands() {
  // The bands grow with the font but do not shrink below kBandHeight. A font 40 pixels high asks
  // for 48.
  const int band = std::max(kBandHeight, QFontMetrics(font()).height() + 8);
  m_title.setMinimumHeight(band);
  m_grid->horizontalHeader()->setFixedHeight(band);
  // The band heights are part of heightForWidth, so the parent layout has to ask again.
  updateGeometry();
}

void CCalendarCtrl::LoadColors() {
  ApplyAppColors(this);
  ApplyAppColors(m_grid);
  ApplyAppColors(m_grid->viewport());
  // The header takes its colours from the items, so it has to be told that they changed. The
  // delegate reads its own at each paint and needs only the update below.
  m_items->headerDataChanged(Qt::Horizontal, 0, 6);
  m_grid->viewport()->update();
}

void CCalendarCtrl::OnMonthChanged() {
  const QString title = QString::fromStdString(m_model.Title());
  m_title.setText(title);
  m_grid->setAccessibleName(title);
  // The reset must come before OnSelectionChanged: it clears the current index, and an index in a
  // newly added week is valid only once the new row count is known.
  m_items->Reset();
  NotifyNameChanged(m_grid);
  OnSelectionChanged();
  // The week count and the month's texts decide the minimum size, so the layout is asked to
  // measure again.
  updateGeometry();
}

void CCalendarCtrl::OnCellChanged(int column, int row) {
  m_items->CellChanged(column, row);
  // Only the selected day is announced; changes to other cells are just repainted.
  if (column == m_model.SelectedColumn() && row == m_model.SelectedRow()) {
    // The focused day's name changed: a reader reads it anew.
    const int child = CurrentItemAccessibleChild(m_grid);
    // A negative child means that there is no current item to name, and without an active reader
    // the event is not worth building.
    if (child >= 0 && QAccessible::isActive()) {
      QAccessibleEvent event(m_grid, QAccessible::NameChanged);
      event.setChild(child);
      QAccessible::updateAccessibility(&event);
    }
  }
}

void CCalendarCtrl::OnSelectionChanged() {
  const QModelIndex current = m_items->index(m_model.SelectedRow() - 1, m_model.SelectedColumn());
  // Setting the index only when it differs spares the view a needless change of current cell.
  if (m_grid->currentIndex() != current) m_grid->setCurrentIndex(current);
  // The whole viewport is repainted, because the frame has to vanish from the old day as well as
  // appear on the new one.
  m_grid->viewport()->update();
}

bool CCalendarCtrl::CellFits(int column, int row) const {
  // A cell outside the month has nothing to show and so always fits.
  if (!m_model.IsValidCell(column, row)) return true;
  const QRect rect = Delegate::Inner(m_grid->visualRect(m_items->index(row - 1, column)));
  const QFontMetrics fm(m_grid->font());
  int bottom = 0;
  const std::vector<Piece> pieces = LayOut(m_model.Cell(column, row), rect, fm, bottom);
  // A cell smaller than its margins gives an invalid rectangle, which counts as not fitting.
  return rect.isValid() && Fits(pieces, bottom, rect, fm);
}

int CCalendarCtrl::MinimumColumnWidth() const {
  const QFontMetrics fm(m_grid->font());
  // Wide enough for the day number beside the month's longest holiday name,
  // a closed-day text and two start times side by side.
  int width = std::max({fm.horizontalAdvance(QStringLiteral("00:00 00:00")),
                        fm.horizontalAdvance(QString::fromUtf8("午前休診"))});
  for (int row = 1; row <= 6; ++row)
    for (int column = 0; column < 7; ++column)
      if (m_model.IsValidCell(column, row))
        width = std::max(width, fm.horizontalAdvance(QStringLiteral("88")) + 2 +
                                    fm.horizontalAdvance(QString::fromStdString(m_model.Cell(column, row).holiday)));
  // The side margins of Inner, three pixels each, and one more are added, so texts 80 wide need a
  // column of 87.
  return width + 2 * (kMargin + 1) + 1;
}

int CCalendarCtrl::heightForWidth(int width) const {
  const QFontMetrics fm(m_grid->font());
  // A width below the minimum is measured as if it were the minimum. With a frame of 1 and columns
  // of at least 87, a width of 702 gives 100 per column and one of 500 gives 87.
  const int columnWidth = std::max(width - 2 * m_grid->frameWidth(), 7 * MinimumColumnWidth()) / 7;
  // The height is made large because only the width matters here; LayOut reports the height needed
  // through bottom.
  const QRect inner = Delegate::Inner(QRect(0, 0, columnWidth, 100000));
  // As high as the fullest day needs at that width, and three lines at least.
  int rowHeight = 3 * (fm.height() + 2);
  for (int row = 1; row <= 6; ++row)
    for (int column = 0; column < 7; ++column) {
      if (!m_model.IsValidCell(column, row)) continue;
      int bottom = 0;
      LayOut(m_model.Cell(column, row), inner, fm, bottom);
      rowHeight = std::max(rowHeight, bottom);
    }
  rowHeight += 2 * kMargin + 1;
  // All rows get the height of the fullest one, and at least four are counted even if the model
  // reports fewer.
  const int rows = std::max(m_model.WeekRows(), 4);
  return m_title.minimumHeight() + m_grid->horizontalHeader()->height() + rows * rowHeight + 2 * m_grid->frameWidth();
}

QSize CCalendarCtrl::minimumSizeHint() const {
  const int width = 7 * MinimumColumnWidth() + 2 * m_grid->frameWidth();
  // The height is taken at the smallest width, where texts wrap the most, so it is also enough for
  // wider columns.
  return QSize(width, heightForWidth(width));
}
