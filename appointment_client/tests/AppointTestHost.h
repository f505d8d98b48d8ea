// The program as the appointment client's dialogs see it, for tests: a
// settings file of the test's, and the requests of a connection of its own
// (never connected unless the test connects it).
#pragma once

#include <string>
#include <utility>

#include "AppointDialogHost.h"
#include "AppointRequest.h"
#include "ClientSocket.h"
#include "GeneralRequest.h"
#include "HolidayRequest.h"
#include "KyusinRequest.h"
#include "PersonRequest.h"
#include "ZezidiruErrorText.h"
#include "ZezidiruIniFile.h"

namespace appttest {

class AppointTestHost : public IAppointDialogHost {
 public:
  explicit AppointTestHost(CZezidiruIniFile& ini) : m_ini(ini) {}
  IAppointSettings& AppointSettings() override { return m_ini; }
  CAppointRequest& AppointRequest() override { return appoint; }
  CPersonRequest& PersonRequest() override { return person; }
  bool IsConnected() override { return socket.IsConnected(); }
  bool HasChartDatabase() override { return chartDatabase; }
  std::string ErrorText(int code) override { return ZezidiruErrorText(code); }

  CClientSocket socket;
  CAppointRequest appoint{socket};
  CKyusinRequest kyusin{socket};
  CHolidayRequest holiday{socket};
  CPersonRequest person{socket};
  CGeneralRequest general{socket};
  bool chartDatabase = false;

 private:
  CZezidiruIniFile& m_ini;
};

// A patient as the customer list is given one: a name and its reading.
inline CPerson Patient(const std::string& name, const std::string& kana) {
  CPerson p;
  for (const auto& [key, value] : {std::pair<const char*, std::string>{"名前", name}, {"フリガナ", kana}}) {
    p[key] = DataItem(key, kKindText);
    p[key].SetValueFromText(kKindText, value);
  }
  return p;
}

}  // namespace appttest
