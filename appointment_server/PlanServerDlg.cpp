#include "PlanServerDlg.h"

#include "FileInfoDialog.h"
#include "PlanServerApp.h"
#include "ServerApp.h"
#include "Trace.h"

namespace {
ServerDlgConfig PlanDialogConfig() {
  ServerDlgConfig c;
  c.title = CPlanServerApp::kProductName;
  c.fileFilter = "カナリエデータファイル(*.sch)|*.sch|すべてのファイル(*.*)|*.*||";
  c.defaultExt = "sch";
  c.manualName = "PlanServer4_Manual.txt";
  c.addressFileName = "SCHServer.ini";
  c.firstDbName = CPlanServerApp::kFirstDbName;
  ServerMenuIds& ids = c.ids;
  ids.fileSaveAs = 32771;
  ids.fileInfo = 32786;
  ids.fileImport = 32782;
  ids.fileExport = 32783;
  ids.colorSetting = 32772;
  ids.passwordSetting = 32773;
  ids.passwordChange = 32774;
  ids.startupSettings = 32780;
  ids.help = 32777;
  ids.about = 32775;
  ids.writeServerSettings = 32785;
  return c;
}
}  // namespace

CPlanServerDlg::CPlanServerDlg(CPlanServerApp& app)
    : CServerDlgBase(app, app.PlanDataManager(), PlanDialogConfig()), m_planApp(app) {}

int CPlanServerDlg::OnInitial(bool listen) {
  WriteTrace("[CPlanServerDlg::OnInitial] リッスン開始フラグ = %d\n", listen ? 1 : 0);
  CServerDlgBase::OnInitial(listen);
  // A server that found another one of its kind is ending: it opens nothing more.
  if (m_bOtherServer) {
    FinishInitial(false);
    return -1;
  }
  SCH_SvrDataManager& manager = m_planApp.PlanDataManager();
  // A chart or holiday database that is named but does not open stops the
  // start (its own message has told the user): no holiday update, no
  // listening. A chart database the chart server holds locked is no such
  // failure: the patient requests open it once the lock passes.
  const std::string& chart = m_planApp.DovraDBPath();
  if (!chart.empty() && !manager.ConnectToDovraDB(chart) && !manager.ChartDatabaseBusy())
    return StopInitial("the chart database " + chart + " cannot be opened");
  const std::string& holidays = m_planApp.HolidayDBPath();
  if (!holidays.empty() && !manager.ConnectToHolidayDB(holidays))
    return StopInitial("the holiday database " + holidays + " cannot be opened");
  manager.UpdateHolidayTable(m_planApp.HolidayFolder());
  return FinishInitial(listen);
}

int CPlanServerDlg::StopInitial(const std::string& reason) {
  // Nobody sees a server that stays without listening: it ends.
  if (!m_app.HasDisplay() && StartGoesOn()) EndStart(IServerDlgHost::kExitNoDatabase, reason);
  FinishInitial(false);
  return -1;
}

void CPlanServerDlg::OnFileInfo() {
  const PlanFileInfo info = m_planApp.PlanDataManager().GetFileInfo();
  std::vector<FileInfoField> fields = {
      {1272, "ファイル名", 1318, m_app.m_strDBFilePath, {}, 0},
      {1276, "データ開始日", 1323, info.firstDate, {}, 0},
      {1027, "データ終了日", 1319, info.lastDate, {}, 0},
      {1028, "予約データ件数", 1320, std::to_string(info.appointments), {}, 0},
      {1029, "休診データ件数", 1321, std::to_string(info.closedDays), {}, 0},
  };
  CFileInfoDialog dlg(std::string(CPlanServerApp::kProductName) + "のファイル情報", fields, this);
  dlg.DoModal();
}
