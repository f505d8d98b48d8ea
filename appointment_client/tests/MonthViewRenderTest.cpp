// The month view drawn offscreen at the size of a small screen: the whole
// month shows without scrolling, nothing a day holds is cut off, each day
// cell is named by its date, holiday, closed day and appointments, and the
// keys move the named cell.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTableView>
#include <QTest>

#include "AppTestSupport.h"
#include "CalendarCtrl.h"
#include "CalendarModel.h"
#include "CalendarTestSupport.h"
#include "ClientSocket.h"
#include "MonthView.h"
#include "ZezidiruFormat.h"

using caltest::Day;

namespace {

QString FocusedCellName(QTableView* grid) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  if (!table) return QString();
  QAccessibleInterface* cell = table->focusChild();
  return cell ? cell->text(QAccessible::Name) : QString();
}

TEST(MonthViewRender, TheWholeMonthShowsUnclippedWithNamedDays) {
  appttest::UseWidgetApplication();
  CClientSocket socket;
  CZezidiruDoc doc(socket);
  caltest::FakeData data;
  for (const auto& [day, name] : {std::pair{3, "憲法記念日"}, {4, "みどりの日"}, {5, "こどもの日"}, {6, "振替休日"}})
    data.holidays[Day(2026, 5, day)].sName = name;
  data.rules = {caltest::Rule(CKyusinData::kPatternWeekday, 1, 0, 4), caltest::Rule(CKyusinData::kPatternHoliday, 0, 0, 0)};
  for (const int hour : {9, 11, 14, 16}) data.appoints.push_back(caltest::Appoint(OleDateTime(2026, 5, 20, hour, 30, 0)));
  caltest::FakeCalendarHost dates;
  dates.selected = dates.previous = Day(2026, 5, 20);
  caltest::FakeViewHost host(doc, dates);
  CCalendarModel model(data, dates);
  auto* calendar = new CCalendarCtrl(model, dates);  // the view takes it over
  CZezidiruView view(host, model, calendar);
  // A full-HD screen less the menu bar and the window frame: the whole
  // month of six weeks shows at the starting 14 points.
  view.resize(1920, 1000);
  view.show();
  view.Refresh(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(model.WeekRows(), 6);
  EXPECT_EQ(view.Form()->size(), view.viewport()->size()) << "no scrolling";
  EXPECT_EQ(calendar->size(), view.viewport()->size());
  // Nothing a day holds is cut off, there or on a small screen (which
  // scrolls instead).
  for (const QSize& size : {QSize(1920, 1000), QSize(1024, 600)}) {
    view.resize(size);
    QCoreApplication::processEvents();
    for (int row = 1; row <= 6; ++row)
      for (int column = 0; column < 7; ++column) {
        EXPECT_TRUE(calendar->CellFits(column, row))
            << size.width() << "x" << size.height() << " day " << model.DayOfCell(column, row) << ": "
            << model.Cell(column, row).holiday << " " << model.Cell(column, row).appoint;
      }
    EXPECT_FALSE(view.grab().isNull());
  }

  QTableView* grid = calendar->Grid();
  EXPECT_EQ(grid->accessibleName().toStdString(), "2026 年 5 月");
  // Within the month of the previous date a day is named without its year,
  // as it is spoken when reached.
  EXPECT_EQ(FocusedCellName(grid).toStdString(), "5月 20日水曜日 午前休診 09時30分 11時30分 14時30分 16時30分");
  // Every day cell is named by its date.
  for (int row = 1; row <= 6; ++row)
    for (int column = 0; column < 7; ++column) {
      if (!model.IsValidCell(column, row)) continue;
      const QString name = grid->model()->index(row - 1, column).data(Qt::AccessibleTextRole).toString();
      EXPECT_TRUE(name.startsWith(QString::fromStdString(FormatDateJapanese(model.DateOfCell(column, row), 1))))
          << name.toStdString();
    }

  // The keys move the day and its name with it.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(dates.selected, Day(2026, 5, 13));
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(FocusedCellName(grid).toStdString(), "5月 6日水曜日 振替休日 休診日 予約なし");
  QTest::keyClick(grid, Qt::Key_PageDown);
  EXPECT_EQ(dates.selected, Day(2026, 6, 6));
  EXPECT_EQ(grid->accessibleName().toStdString(), "2026 年 6 月");
  EXPECT_EQ(FocusedCellName(grid).toStdString(), "2026年 6月 6日土曜日 予約なし");
  // A reader finds the days as a list, one item a day, the day reached its
  // focused item: not a table, whose reader reads the whole week at each
  // change of row. (The offscreen platform has no reader to tell of moves:
  // the Orca check hears them.)
  QAccessibleInterface* days = QAccessible::queryAccessibleInterface(grid);
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->role(), QAccessible::List);
  ASSERT_EQ(days->childCount(), 30);
  EXPECT_EQ(days->child(0)->text(QAccessible::Name).toStdString(), "2026年 6月 1日月曜日 予約なし");
  EXPECT_EQ(days->child(0)->role(), QAccessible::ListItem);
  QTest::keyClick(grid, Qt::Key_Down);
  QAccessibleInterface* reached = days->focusChild();
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(days->indexOfChild(reached), 12);
  EXPECT_EQ(reached->text(QAccessible::Name).toStdString(), "2026年 6月 13日土曜日 予約なし");
  EXPECT_TRUE(reached->state().selected);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(dates.dayOpens, 1) << "Enter opens the day";
  EXPECT_TRUE(dates.errors.empty());
}

}  // namespace
