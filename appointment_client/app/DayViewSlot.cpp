#include "DayViewSlot.h"

#include <memory>

#include "AppointViewHost.h"
#include "ClientLinker.h"
#include "DayView.h"
#include "DayViewHost.h"
#include "ZezidiruDoc.h"
#include "ZezidiruIds.h"

namespace {

// What the day view asks, answered by the frame's view host and, for the
// chart client, the program link.
class DayViewLink : public IDayViewHost {
 public:
  explicit DayViewLink(IAppointViewHost& host) : m_host(host) {}
  ~DayViewLink() override {
    if (m_view) m_host.Document().RemoveView(m_view);
  }

  CAppointRequest& AppointRequest() override { return m_host.Document().m_appointRequest; }
  bool IsConnected() override { return m_host.IsConnected(); }
  std::string ErrorText(int code) override { return m_host.ErrorText(code); }
  OleDateTime SelectedDate() override { return m_host.SelectedDate(); }
  void SetSelectedDate(const OleDateTime& date) override { m_host.SelectedDate() = date; }
  void SetPreviousDate(const OleDateTime& date) override { m_host.PreviousDate() = date; }
  bool AllGuide() override { return m_host.AllGuide(); }
  bool EditAppointment(int mode, int firstField, const OleDateTime& date, CAppointData& record) override {
    return m_host.RunAppointDialog(mode, date, record, firstField);
  }
  bool AskDate(int mode, OleDateTime& date) override { return m_host.RunMoveDateDialog(mode, date); }
  void PostMonthView() override { m_host.PostFrameCommand(zezidiru::ID_VIEW_MONTH); }
  void EnableClosedDayMenu(bool enable) override { m_host.EnableKyusinMenu(enable); }
  bool StartChartProgram(std::string& programPath) override { return m_host.StartChartProgram(programPath); }
  bool SendChartLink(const std::string& text) override {
    // One sender per link, as the chart client takes one text at a time.
    CClientLinker linker;
    return linker.Initialize(std::string()) && linker.SendCommand(text, CClientLinker::kNoWait);
  }

  // The view the document tells of changes while it lives.
  CZvView* m_view = nullptr;

 private:
  IAppointViewHost& m_host;
};

}  // namespace

IAppointView* MakeDayView(IAppointViewHost& host, QWidget* parent) {
  auto link = std::make_unique<DayViewLink>(host);
  DayViewLink& hostOfView = *link;
  auto* view = new CDayView(std::move(link), parent);  // owned by the parent
  hostOfView.m_view = view;
  host.Document().AddView(view);
  return view;
}
