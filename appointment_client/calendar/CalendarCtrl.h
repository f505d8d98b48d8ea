// The calendar control: draws the calendar model's month as a grid (title
// band, weekday row, one cell per day), moves the selection with the keys
// (arrows by day and week, Home / End to the week's ends, Page Up / Page Down
// by month), the mouse and the wheel, and gives each day cell the name a
// screen reader reads: the date, weekday, holiday, closed-day text and
// appointment times.
#pragma once

#include <QLabel>
#include <QWidget>

#include <memory>

class CCalendarModel;
class ICalendarHost;
class QTableView;

class CCalendarCtrl : public QWidget {
 public:
  static constexpr int kControlId = 1006;
  static constexpr int kBandHeight = 32;
  // Closed-day text colour, RGB(255, 128, 0).
  static constexpr unsigned kKyusinColour = 0xFF8000;

  CCalendarCtrl(CCalendarModel& model, ICalendarHost& host, QWidget* parent = nullptr);
  ~CCalendarCtrl() override;

  CCalendarModel& Model() { return m_model; }
  QTableView* Grid() const { return m_grid; }
  // The colours of the settings file apply again.
  void LoadColors();
  // Whether everything the day's cell holds fits inside it as drawn now.
  bool CellFits(int column, int row) const;
  // The smallest size that shows the month whole; the height it needs at
  // a given width (wider cells wrap the appointment times less).
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  // The cells take the control's font (the view's, at the program's zoom).
  void changeEvent(QEvent* event) override;

 private:
  class ItemModel;
  class Delegate;
  class GridView;

  void FitBands();
  int MinimumColumnWidth() const;
  void OnMonthChanged();
  void OnCellChanged(int column, int row);
  void OnSelectionChanged();

  CCalendarModel& m_model;
  ICalendarHost& m_host;
  QLabel m_title;
  std::unique_ptr<ItemModel> m_items;
  std::unique_ptr<Delegate> m_delegate;
  QTableView* m_grid;  // owned by this widget
};
