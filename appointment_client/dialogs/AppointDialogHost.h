// What the appointment client's dialogs need of the program: its settings,
// the requests of its one connection, the connection's state and whether the
// appointment server has the chart database (for the customer list).
#pragma once

#include <string>

class IAppointSettings;
class CAppointRequest;
class CPersonRequest;

class IAppointDialogHost {
 public:
  virtual ~IAppointDialogHost() = default;
  virtual IAppointSettings& AppointSettings() = 0;
  virtual CAppointRequest& AppointRequest() = 0;
  virtual CPersonRequest& PersonRequest() = 0;
  virtual bool IsConnected() = 0;
  virtual bool HasChartDatabase() = 0;
  // The program's message for a result code.
  virtual std::string ErrorText(int code) = 0;
};
