// What the calendar needs of the program besides its data: the selected and
// the previous date (the program's), messages, the beep at the ends of the
// years it offers, the message to the views that the selected date changed,
// the day colours and the day view it opens.
#pragma once

#include <string>

#include "OleDate.h"

class ICalendarHost {
 public:
  virtual ~ICalendarHost() = default;
  virtual OleDateTime& SelectedDate() = 0;
  virtual OleDateTime& PreviousDate() = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual std::string ErrorText(int code) = 0;
  virtual void Beep() = 0;
  // The views hear that the selected date changed.
  virtual void DateChanged() = 0;
  // Enter or a double click on a day: the day view.
  virtual void OpenDay() = 0;
  // COLORREF values of the Sunday and holiday text and the Saturday text.
  virtual int SundayColour() = 0;
  virtual int SaturdayColour() = 0;
};
