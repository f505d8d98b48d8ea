/*
 * Presents the calendar grid to assistive technology as a flat list with one item per day of the
 * shown month. The items hold no text of their own: name, position and state are worked out from
 * the calendar model and the grid when asked for. The list registers them with Qt and keeps their
 * IDs, and its child queries first call FollowMonth, which rebuilds the items when the model has
 * moved to another month. The model is held by reference and must outlive both list and items.
 */
#include "CalendarAccessible.h"

#include <QTableView>

#include "CalendarModel.h"

// One day of the list, a leaf without a QObject of its own. It guards the grid with a QPointer,
// because a reader may still hold the item after the widget is gone.
class CCalendarAccessible::Day : public QAccessibleInterface {
 public:
  Day(QTableView* grid, const CCalendarModel& model, int day) : m_grid(grid), m_model(model), m_nDay(day) {}

  bool isValid() const override { return !m_grid.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text t) const override {
    int column = 0, row = 0;
    // An item may be asked after the model has moved on: a day 31 has no cell in a 30-day month
    // and then gives an empty name.
    if (t != QAccessible::Name || !m_model.CellOfDay(m_nDay, column, row)) return QString();
    return QString::fromStdString(m_model.CellDescription(column, row));
  }
  QRect rect() const override {
    int column = 0, row = 0;
    if (!m_grid || !m_model.CellOfDay(m_nDay, column, row)) return QRect();
    // The calendar model counts week rows from 1 and the table from 0. visualRect answers in
    // viewport coordinates, which the next step turns into the screen coordinates accessibility
    // expects.
    const QRect r = m_grid->visualRect(m_grid->model()->index(row - 1, column));
    return QRect(m_grid->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!m_grid) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.selectable = true;
    const bool current = IsSelected();
    s.selected = current;
    s.active = current;
    // The selected day is focused only while the grid has the keyboard focus; selected and active
    // hold without it.
    s.focused = current && m_grid->hasFocus();
    if (!m_grid->isVisible()) s.invisible = true;
    return s;
  }

 private:
  bool IsSelected() const { return m_model.DayOfCell(m_model.SelectedColumn(), m_model.SelectedRow()) == m_nDay; }

  QPointer<QTableView> m_grid;
  const CCalendarModel& m_model;
  int m_nDay;
};

CCalendarAccessible::CCalendarAccessible(QTableView* grid, const CCalendarModel& model)
    : QAccessibleWidget(grid, QAccessible::List), m_grid(grid), m_model(model) {}

CCalendarAccessible::~CCalendarAccessible() { Forget(); }

void CCalendarAccessible::Forget() const {
  // Qt owns the registered items and deletes them here, so the IDs are dropped straight
  // afterwards.
  for (const QAccessible::Id id : m_days) QAccessible::deleteAccessibleInterface(id);
  m_days.clear();
}

void CCalendarAccessible::FollowMonth() const {
  // Year and month make one number, May 2024 giving 202405, so the same month of another year also
  // causes a rebuild.
  const int shown = m_model.Year() * 100 + m_model.Month();
  if (shown == m_nShownMonth && !m_days.empty()) return;
  Forget();
  m_nShownMonth = shown;
  int column = 0, row = 0;
  // The loop ends at the first day without a cell, which is the day after the month's last. Day 1
  // gets index 0, as ChildOfDay expects.
  for (int day = 1; m_model.CellOfDay(day, column, row); ++day)
    m_days.push_back(QAccessible::registerAccessibleInterface(new Day(m_grid.data(), m_model, day)));
}

int CCalendarAccessible::childCount() const {
  FollowMonth();
  return static_cast<int>(m_days.size());
}

QAccessibleInterface* CCalendarAccessible::child(int index) const {
  FollowMonth();
  // ChildOfDay gives -1 for no day, so focusChild and childAt rely on this test to get null.
  if (index < 0 || index >= static_cast<int>(m_days.size())) return nullptr;
  return QAccessible::accessibleInterface(m_days[static_cast<std::size_t>(index)]);
}

int CCalendarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  FollowMonth();
  for (std::size_t i = 0; i < m_days.size(); ++i)
    if (QAccessible::accessibleInterface(m_days[i]) == child) return static_cast<int>(i);
  return -1;
}

QAccessibleInterface* CCalendarAccessible::focusChild() const {
  return child(ChildOfDay(m_model.DayOfCell(m_model.SelectedColumn(), m_model.SelectedRow())));
}

QAccessibleInterface* CCalendarAccessible::childAt(int x, int y) const {
  if (!m_grid) return nullptr;
  const QModelIndex index = m_grid->indexAt(m_grid->viewport()->mapFromGlobal(QPoint(x, y)));
  if (!index.isValid()) return nullptr;
  return child(ChildOfDay(m_model.DayOfCell(index.column(), index.row() + 1)));
}
