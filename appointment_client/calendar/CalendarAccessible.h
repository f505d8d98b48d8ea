// What a screen reader finds in the calendar's grid: a list of the month's
// days, each item named as CCalendarModel::CellDescription names its cell
// (date, weekday, holiday, closed day, appointments), the selected day the
// focused item. A list, not a table: a reader moving through a table reads
// the whole week at each change of row, where only the day reached counts.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

class CCalendarModel;
class QTableView;

class CCalendarAccessible : public QAccessibleWidget {
 public:
  CCalendarAccessible(QTableView* grid, const CCalendarModel& model);
  ~CCalendarAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // The item of a day of the shown month (1..), -1 for none.
  static int ChildOfDay(int day) { return day >= 1 ? day - 1 : -1; }

 private:
  class Day;
  // The days' items belong to one month: made again when it changes.
  void FollowMonth() const;
  void Forget() const;

  QPointer<QTableView> m_grid;
  const CCalendarModel& m_model;
  mutable int m_nShownMonth = 0;  // year * 100 + month of the items
  mutable std::vector<QAccessible::Id> m_days;
};
