// The appointment server's data manager: the appointment database (the
// frame's own connection), the holiday database and, read-only, the chart
// server's database for its patients; the tables on them, and the answers
// to every request of the appointment protocol through its verb table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AppointTable.h"
#include "HolidayTable.h"
#include "KyusinTable.h"
#include "PersonTable.h"
#include "ServerDataManager.h"

class CPlanSvrIniFile;

// What the data manager needs of the application.
struct PlanServerContext {
  CPlanSvrIniFile* settings = nullptr;
  std::function<int()> serverState;
  std::string version;
};

// The figures of the data-file information window.
struct PlanFileInfo {
  std::string firstDate;  // "%4d年%2d月%2d日" or ""
  std::string lastDate;
  int appointments = 0;
  int closedDays = 0;
};

class SCH_SvrDataManager : public CServerDataManager {
 public:
  static constexpr const char* kDbTemplate = "DEFAULT_ZEZIDIRUDB.sch";
  static constexpr const char* kHolidayDbTemplate = "HOLIDAYDB.sch";
  // The database names of "DB.EXISTS".
  static constexpr const char* kAppointDbName = "Zezidiru";
  static constexpr const char* kChartDbName = "Dovra";
  // Result codes the verbs add to those of the frame and the tables.
  static constexpr int kErrNotFound = CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND;
  static constexpr int kErrSearch = 17;

  SCH_SvrDataManager(int tcpPort, PlanServerContext context);
  ~SCH_SvrDataManager() override;

  bool ConnectTo(const std::string& path) override;
  // The holiday database; a missing file is made from the shipped template first.
  bool ConnectToHolidayDB(const std::string& path);
  // The chart server's database, read-only with the chart server's key. A
  // file the chart server holds locked is tried again at the next patient
  // request.
  bool ConnectToDovraDB(const std::string& path);
  // A missing template leaves the open database as it is (7).
  int CreateDBFile(const std::string& path) override;
  bool GetAllTableList(std::vector<std::string>& list) override;
  std::string DatabasePassword() override;
  int ResponseProc(CSVRClientSocket& socket, const std::string& text, const std::string* block) override;

  // Loads the holiday files of the folder that are newer than the holiday
  // table; 0 when the table is up to date, -1 when something failed.
  int UpdateHolidayTable(const std::string& folder);

  PlanFileInfo GetFileInfo();
  PlanServerContext& Context() { return m_context; }

  CAppointTable& AppointTable() { return m_appointTable; }
  CKyusinTable& KyusinTable() { return m_kyusinTable; }
  CHolidayTable& HolidayTable() { return m_holidayTable; }
  CUpdateTable& UpdateTable() { return m_updateTable; }
  CPersonTable& PersonTable() { return m_personTable; }
  CDBConnection& HolidayConnection() { return m_holidayConn; }
  CDBConnection& DovraConnection() { return m_dovraConn; }

  // Whether the table's connection is there and open.
  static bool IsOpen(const CTableBase& table);
  // The chart database open: opened again first when it was locked before,
  // or when none is open, opened on the path the chart server's settings
  // name now.
  bool ChartDatabaseOpen();
  // The chart database's last opening met the chart server's lock.
  bool ChartDatabaseBusy() const { return m_dovraBusy; }

 protected:
  void AnswerSent(const std::string& text, const std::string& answer, bool normal) override;

 private:
  void RegisterVerbs();
  bool OpenChartDatabase(bool report);

  PlanServerContext m_context;
  CDBConnection m_holidayConn;
  CDBConnection m_dovraConn;
  CAppointTable m_appointTable;
  CKyusinTable m_kyusinTable;
  CHolidayTable m_holidayTable;
  CUpdateTable m_updateTable;
  CPersonTable m_personTable;
  // The chart database path, and whether its last opening met a lock.
  std::string m_dovraPath;
  bool m_dovraBusy = false;
};

// The verbs of the appointment protocol, one file per family.
void RegisterAppointVerbs(SCH_SvrDataManager& manager, CVerbTable& verbs);
void RegisterKyusinVerbs(SCH_SvrDataManager& manager, CVerbTable& verbs);
void RegisterHolidayVerbs(SCH_SvrDataManager& manager, CVerbTable& verbs);
void RegisterPatientVerbs(SCH_SvrDataManager& manager, CVerbTable& verbs);
