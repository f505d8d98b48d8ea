// The program as the day view sees it, for tests: the requests of a given
// connection, the selected date, and dialogs, the month view and the chart
// client as the test scripts them, each use recorded; and the appointments
// and server answers the day view's tests feed it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AppointData.h"
#include "AppointRequest.h"
#include "ByteImage.h"
#include "ClientSocket.h"
#include "DayViewHost.h"
#include "ZezidiruErrorText.h"

namespace appttest {

// An appointment on 2026-03-02, the day the tests' views show.
inline CAppointData Appoint(int id, int hour, int minute, const std::string& name, const std::string& yomi = {},
                            int person = 0) {
  CAppointData a;
  a.nID = id;
  a.date = OleDateTime(2026, 3, 2, hour, minute, 0);
  a.sTime = FormatAppointTime(a.date);
  a.sName = name;
  a.sYomi = yomi;
  a.nPersonID = person;
  return a;
}

// The payload of the server's answer with a list of appointments.
inline std::string ListBody(std::vector<CAppointData> list) {
  std::string body = IntToBytes(static_cast<int>(list.size()));
  for (CAppointData& a : list) {
    const std::string image = ::Serialize(a);
    body += IntToBytes(static_cast<int>(image.size())) + image;
  }
  return body;
}

class DayViewTestHost : public IDayViewHost {
 public:
  explicit DayViewTestHost(CClientSocket& socket) : appoint(socket), m_socket(socket) {}

  CAppointRequest& AppointRequest() override { return appoint; }
  bool IsConnected() override { return connected && m_socket.IsConnected(); }
  std::string ErrorText(int code) override { return ZezidiruErrorText(code); }
  OleDateTime SelectedDate() override { return selected; }
  void SetSelectedDate(const OleDateTime& date) override { selected = date; }
  void SetPreviousDate(const OleDateTime& date) override { previous = date; }
  bool AllGuide() override { return allGuide; }
  bool EditAppointment(int mode, int firstField, const OleDateTime& date, CAppointData& record) override {
    edits.push_back({mode, firstField, date, record});
    return edit ? edit(mode, firstField, date, record) : false;
  }
  bool AskDate(int mode, OleDateTime& date) override {
    askedModes.push_back(mode);
    return askDate ? askDate(mode, date) : false;
  }
  void PostMonthView() override {
    ++monthViews;
    if (onMonthView) onMonthView();
  }
  void EnableClosedDayMenu(bool enable) override { closedDayMenu = enable; }
  bool StartChartProgram(std::string& programPath) override {
    ++chartStarts;
    programPath = chartPath;
    return chartStartOk;
  }
  bool SendChartLink(const std::string& text) override {
    links.push_back(text);
    return linkSent;
  }

  struct Edit {
    int mode;
    int firstField;
    OleDateTime date;
    CAppointData record;  // as the dialog opened with it
  };

  CAppointRequest appoint;
  bool connected = true;
  OleDateTime selected{2026, 3, 2, 0, 0, 0};
  OleDateTime previous;
  bool allGuide = false;
  std::function<bool(int mode, int firstField, const OleDateTime& date, CAppointData& record)> edit;
  std::function<bool(int mode, OleDateTime& date)> askDate;
  std::vector<Edit> edits;
  std::vector<int> askedModes;
  int monthViews = 0;
  std::function<void()> onMonthView;
  bool closedDayMenu = true;
  int chartStarts = 0;
  bool chartStartOk = true;
  std::string chartPath = "/opt/orlo/Dovra4";
  std::vector<std::string> links;
  bool linkSent = true;

 private:
  CClientSocket& m_socket;
};

}  // namespace appttest
