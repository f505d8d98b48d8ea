// The chart server's data manager: opens the chart database, knows its
// tables and answers every request of the chart protocol through its verb
// table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ServerDataManager.h"

class CDovraSvrIniFile;
class CPrintFmtFile;

// What the data manager needs of the application.
struct ChartServerContext {
  CDovraSvrIniFile* settings = nullptr;
  CPrintFmtFile* printFormats = nullptr;
  std::function<int()> serverState;
  std::string version;
};

// The figures of the data-file information window.
struct ChartFileInfo {
  std::string firstDate;  // "%4d年%2d月%2d日" or ""
  std::string lastDate;
  int persons = -1;       // -1: the count failed
  int iniCharts = -1;
  int charts = -1;
  std::vector<std::string> templates[3];  // patient, first-visit, return-visit
  bool templatesRead[3] = {false, false, false};
};

class DOV_SvrDataManager : public CServerDataManager {
 public:
  static constexpr const char* kDbTemplate = "DEFAULT_DOVRADB.dov";
  // Result codes the chart verbs use.
  static constexpr int kErrColumns = 15;
  static constexpr int kErrSearch = 17;
  static constexpr int kErrPrintFormat = 30;
  static constexpr int kErrSheetFormat = 31;

  DOV_SvrDataManager(int tcpPort, ChartServerContext context);

  bool ConnectTo(const std::string& path) override;
  int CreateDBFile(const std::string& path) override;
  bool GetAllTableList(std::vector<std::string>& list) override;

  // The fixed tables of the chart database, in export order.
  static const std::vector<std::string>& FixedTables();
  // Whether a table of this name is in the database's table list.
  bool IsKnownTable(const std::string& table);

  ChartFileInfo GetFileInfo();
  ChartServerContext& Context() { return m_context; }

 private:
  void RegisterVerbs();
  void OnGetCount(CVerbContext& ctx);
  void OnGetColumns(CVerbContext& ctx);
  void OnDbExists(CVerbContext& ctx);
  void OnRendoSetParam(CVerbContext& ctx);
  void OnRendoGetParam(CVerbContext& ctx);
  void OnPrintFormat(CVerbContext& ctx);
  void OnSheetFormat(CVerbContext& ctx);

  ChartServerContext m_context;
};

// The verbs of the chart tables (patients, charts, templates, print
// templates, clinic information, fixed charges, searches, postal codes): each
// family adds its handlers here.
void RegisterChartTableVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
