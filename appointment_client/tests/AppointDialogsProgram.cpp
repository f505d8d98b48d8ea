// Opens the appointment client's dialogs and the day view one after the
// other, each until it is closed, so that the screen-reader check reads them as Orca does
// (screens in AppointScreens.json). No server: the dialogs need none to open.
#include <QApplication>
#include <QEventLoop>

#include "AppointTestHost.h"
#include "AppointDlg.h"
#include "AppointRequest.h"
#include "ColourSettingsDlg.h"
#include "DateDialogs.h"
#include "DayView.h"
#include "DayViewTestHost.h"
#include "PersonListDialog.h"
#include "PersonRequest.h"
#include "ProgramContext.h"
#include "SearchDialog.h"
#include "ZezidiruErrorText.h"
#include "ZezidiruIniFile.h"

namespace {
using Host = appttest::AppointTestHost;
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("AppointDialogs");
  screentest::ProgramContext context("カナリエ Ver4", "Ruriveda4.ini");
  SetAppContext(&context);
  const char* home = std::getenv("HOME");
  {
    CZezidiruIniFile ini(std::string(home ? home : "/tmp") + "/Ruriveda4.ini");
    Host host(ini);
    {
      CAppointDlg dialog(host, nullptr, CAppointDlgModel::kRegister, 0);
      dialog.m_model.date = OleDateTime(2026, 5, 20, 0, 0, 0);
      dialog.DoModal();
    }
    {
      CSearchDialog dialog(host, nullptr);
      dialog.DoModal();
    }
    {
      CMoveDateDlg dialog(nullptr, CMoveDateModel::kDay);
      dialog.m_date = OleDateTime(2026, 5, 20, 0, 0, 0);
      dialog.DoModal();
    }
    {
      CKyusinSettingsDlg dialog(nullptr);
      dialog.m_start = dialog.m_end = OleDateTime(2026, 5, 20, 0, 0, 0);
      dialog.DoModal();
    }
    {
      CSchColorSettingsDlg dialog(host.AppointSettings(), nullptr);
      dialog.DoModal();
    }
    {
      CPersonListDialog dialog(host, nullptr,
                               {appttest::Patient("山田太郎", "ヤマダタロウ"), appttest::Patient("青木花子", "アオキハナコ")});
      dialog.DoModal();
    }
    {
      // The day view in a window of its own, until Escape asks for the month view.
      CClientSocket socket;
      appttest::DayViewTestHost dayHost(socket);
      CDayView view(dayHost);
      view.setWindowTitle("Day表示");
      QEventLoop loop;
      dayHost.onMonthView = [&loop] { loop.quit(); };
      view.resize(900, 500);
      view.show();
      view.activateWindow();
      view.setFocus(Qt::OtherFocusReason);
      loop.exec();
    }
  }
  SetAppContext(nullptr);
  return 0;
}
