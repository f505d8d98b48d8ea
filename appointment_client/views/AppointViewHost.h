// What the appointment client's views need of the program and the main
// frame: the document (requests and hints), the connection's state, the
// selected and previous dates, messages, frame commands, the closed-day menu
// of the menu bar and the dialogs they open.
#pragma once

#include <string>
#include <vector>

#include "OleDate.h"

class CAppointData;
class CZezidiruDoc;

class IAppointViewHost {
 public:
  virtual ~IAppointViewHost() = default;
  virtual CZezidiruDoc& Document() = 0;
  virtual bool IsConnected() = 0;
  virtual OleDateTime& SelectedDate() = 0;
  virtual OleDateTime& PreviousDate() = 0;
  // A message box with the program's caption; the answer.
  virtual int Message(const std::string& text, unsigned type = 0) = 0;
  virtual std::string ErrorText(int code) = 0;
  // A frame command (ZezidiruIds.h), carried out once the caller returns.
  virtual void PostFrameCommand(unsigned id) = 0;
  // The path of another program of the suite (installed side by side).
  virtual std::string ProgramPath(const std::string& exeName) = 0;
  // Starts the chart client with the link's caller name, or brings a running
  // one to the front; false, with the program file, when it cannot start.
  virtual bool StartChartProgram(std::string& programPath) = 0;
  // Whether all of a day's appointments are read aloud when the day view opens.
  virtual bool AllGuide() = 0;
  // The closed-day menu: the titles of its first four sub-menus, and
  // whether it is offered at all (the month view's only).
  virtual void SetKyusinMenuTitles(const std::vector<std::string>& titles) = 0;
  virtual void EnableKyusinMenu(bool enable) = 0;
  // The dialogs: true on OK, with what the user chose.
  virtual bool RunAppointDialog(int mode, const OleDateTime& date, CAppointData& record, int firstField) = 0;
  virtual bool RunMoveDateDialog(int mode, OleDateTime& date) = 0;  // mode 0 a day, 1 a month
  virtual bool RunKyusinRangeDialog(OleDateTime& start, OleDateTime& end, int& kind) = 0;
};
