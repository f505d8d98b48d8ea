// What the day view needs of the program: the appointment requests of its
// one connection and its state, the selected date, the settings it reads,
// the appointment and go-to-date dialogs, the switch to the month view and
// the chart client. The main frame implements it.
#pragma once

#include <string>

#include "OleDate.h"

class CAppointData;
class CAppointRequest;

class IDayViewHost {
 public:
  virtual ~IDayViewHost() = default;

  virtual CAppointRequest& AppointRequest() = 0;
  // Connected to the appointment server.
  virtual bool IsConnected() = 0;
  // The program's message for a result code.
  virtual std::string ErrorText(int code) = 0;

  // The day the views show, and the one shown before.
  virtual OleDateTime SelectedDate() = 0;
  virtual void SetSelectedDate(const OleDateTime& date) = 0;
  virtual void SetPreviousDate(const OleDateTime& date) = 0;
  // Setup/AllGuide: read the whole day aloud when the view first opens.
  virtual bool AllGuide() = 0;

  // The appointment dialog (mode 0 registration, 1 change) on the record for
  // the date, starting on the field of the day view's column; true on OK,
  // with the record as the user left it.
  virtual bool EditAppointment(int mode, int firstField, const OleDateTime& date, CAppointData& record) = 0;
  // The go-to-date dialog (mode 0 a day, 1 a month) starting on the date;
  // true on OK with the date chosen.
  virtual bool AskDate(int mode, OleDateTime& date) = 0;

  // Shows the month view once the current key has been handled.
  virtual void PostMonthView() = 0;
  // The closed-day commands, which serve the month view only.
  virtual void EnableClosedDayMenu(bool enable) = 0;

  // Starts the chart client (an instance that runs already comes to the
  // front); false, with the program file that could not be started.
  virtual bool StartChartProgram(std::string& programPath) = 0;
  // Hands the text to the chart client over the program link; false when
  // it could not be handed over.
  virtual bool SendChartLink(const std::string& text) = 0;
};
