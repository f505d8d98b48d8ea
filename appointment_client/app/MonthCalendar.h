// What the month view asks of the calendar: rebuild and reload the month,
// set closed days, move the selection, and the texts that describe a day.
// The frame hands the view its calendar through this.
#pragma once

#include <string>

#include "OleDate.h"

class IMonthCalendar {
 public:
  virtual ~IMonthCalendar() = default;
  // Loads the month of the date from the server and selects the date.
  virtual void Initialize(const OleDateTime& date) = 0;
  // The colours of the settings file apply again.
  virtual void LoadColors() = 0;
  // Reloads the shown month.
  virtual void SetMonthData() = 0;
  // Reloads one day's appointments.
  virtual void SetCellData(const OleDateTime& date) = 0;
  // Stores a closed-day rule for the date (group and kind as the menu gives
  // them); false (the user told) when the server did not take it.
  virtual bool SetKyusinDay(int group, const OleDateTime& date, int kind) = 0;
  virtual void SetDate(const OleDateTime& date) = 0;
  virtual void GoToday() = 0;
  // The date (style 0 with the year, 1 without), its holiday and its
  // closed-day text; "" for a date the month does not show.
  virtual std::string GetDateText(const OleDateTime& date, int style) = 0;
  // A blank and the day's appointment times, as the server has them now.
  virtual std::string GetAppointSummary(const OleDateTime& date) = 0;
  virtual bool IsSelectedCellValid() const = 0;
};
