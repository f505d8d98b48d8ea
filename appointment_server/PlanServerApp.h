// The appointment server program PlanServer4: its names, settings, the
// paths of its three databases, data manager, main dialog and result-code
// texts.
#pragma once

#include <memory>
#include <string>

#include "PlanSvrIniFile.h"
#include "SCH_SvrDataManager.h"
#include "ServerApp.h"

class CPlanServerApp : public CServerApp {
 public:
  static constexpr int kTcpPort = 3000;
  static constexpr const char* kProductName = "カナリエサーバー Ver4";
  // Tests run the server on a free port named by this variable.
  static constexpr const char* kPortVariable = "ORLO_PLAN_PORT";
  // The database made on the very first start.
  static constexpr const char* kFirstDbName = "ZezidiruDB.sch";
  static constexpr const char* kHolidayDbName = "HOLIDAYDB.sch";

  CPlanServerApp();
  ~CPlanServerApp() override;

  bool InitialSetup(std::string& error, int argc, char** argv) override;
  std::string GetErrorMessage(int code) override;
  CServerDataManager& DataManager() override { return *m_dataManager; }
  SCH_SvrDataManager& PlanDataManager() { return *m_dataManager; }
  std::unique_ptr<CServerDlgBase> CreateMainDialog() override;
  CZvInifileBase& IniFile() override { return m_ini; }
  void SaveDBFileName(const std::string& path) override { m_ini.SaveDBFileName(path); }

  CPlanSvrIniFile& Ini() { return m_ini; }
  // The holiday database and the chart server's database ("" when the
  // chart server's settings name none).
  const std::string& HolidayDBPath() const { return m_strHolidayDBPath; }
  const std::string& DovraDBPath() const { return m_strDovraDBPath; }
  // The folder of the holiday text files.
  std::string HolidayFolder() const;

 private:
  CPlanSvrIniFile m_ini;
  std::unique_ptr<SCH_SvrDataManager> m_dataManager;
  std::string m_strHolidayDBPath;
  std::string m_strDovraDBPath;
};

// The appointment server's text of a result code.
std::string PlanServerErrorMessage(int code);
