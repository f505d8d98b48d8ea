// The chart server program: its names, settings, data manager, print
// formats, main dialog and result-code texts.
#pragma once

#include <memory>
#include <string>

#include "DOV_SvrDataManager.h"
#include "DovraSvrIniFile.h"
#include "PrintFmtFile.h"
#include "RendoKey.h"
#include "ServerApp.h"

class CDovraServerApp : public CServerApp {
 public:
  static constexpr int kTcpPort = 2000;
  static constexpr const char* kProductName = "ソラベルサーバー Ver4";
  // Tests run the server on a free port named by this variable.
  static constexpr const char* kPortVariable = "ORLO_CHART_PORT";
  // The database made on the very first start.
  static constexpr const char* kFirstDbName = "DovraDB.dov";

  CDovraServerApp();
  ~CDovraServerApp() override;

  bool InitialSetup(std::string& error, int argc, char** argv) override;
  std::string GetErrorMessage(int code) override;
  CServerDataManager& DataManager() override { return *m_dataManager; }
  DOV_SvrDataManager& ChartDataManager() { return *m_dataManager; }
  std::unique_ptr<CServerDlgBase> CreateMainDialog() override;
  CZvInifileBase& IniFile() override { return m_ini; }
  void SaveDBFileName(const std::string& path) override { m_ini.SaveDBFileName(path); }

  CDovraSvrIniFile& Ini() { return m_ini; }
  CPrintFmtFile& PrintFormats() { return m_printFormats; }
  const RendoKey& RendoSettings() const { return m_rendo; }

  // Copies the shipped print format files into the data folder where they
  // are missing (the installation step of a desktop package).
  void InstallPrintFormats();

 private:
  CDovraSvrIniFile m_ini;
  CPrintFmtFile m_printFormats;
  RendoKey m_rendo;
  std::unique_ptr<DOV_SvrDataManager> m_dataManager;
};

// The chart server's text of a result code.
std::string DovraServerErrorMessage(int code);
