// The chart server's data manager: opens the chart database, knows its
// tables and answers every request of the chart protocol through its verb
// table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClinicInfoTable.h"
#include "DovraTable.h"
#include "FeeLink.h"
#include "FixedChargeTable.h"
#include "IniDovraTable.h"
#include "PersonTable.h"
#include "PrintFormatTable.h"
#include "PrintTemplateTable.h"
#include "SearchView.h"
#include "ServerDataManager.h"
#include "TemplateTable.h"
#include "YubinTable.h"

class CDovraSvrIniFile;
class CPrintFmtFile;
class CRendoHelper;

// What the data manager needs of the application.
struct ChartServerContext {
  CDovraSvrIniFile* settings = nullptr;
  CPrintFmtFile* printFormats = nullptr;
  std::function<int()> serverState;
  std::string version;
  // The server's application-data folder (its "YubinData" and the clinic
  // field file) and the shipped data folder; empty: the usual places.
  std::string dataFolder;
  std::string programFolder;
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

  // A cash-book posting failed after the chart itself was stored.
  static constexpr int kErrFeeLink = 35;
  static constexpr int kErrNotAdminClient = 36;
  // A template or print template name that the records may not carry.
  static constexpr int kErrBadName = 42;
  // The cash-book path names a file that is not the cash book's database.
  static constexpr int kErrNotCashBook = 43;
  // A link setting the settings file could not give back as it was: a
  // control character (a line break), blanks at either end, enclosing
  // quotes, more than 259 bytes.
  static constexpr int kErrSettingValue = 44;

  DOV_SvrDataManager(int tcpPort, ChartServerContext context);
  ~DOV_SvrDataManager() override;

  bool ConnectTo(const std::string& path) override;
  // The settings' database key (the default key without settings).
  std::string DatabasePassword() override;
  int CreateDBFile(const std::string& path) override;
  bool GetAllTableList(std::vector<std::string>& list) override;

  // The fixed tables of the chart database, in export order.
  static const std::vector<std::string>& FixedTables();
  // Whether a table of this name is in the database's table list.
  bool IsKnownTable(const std::string& table);

  ChartFileInfo GetFileInfo();
  ChartServerContext& Context() { return m_context; }

  // The tables the verbs work on, bound to the chart connection by ConnectTo.
  CPersonTable& PersonTable() { return m_personTable; }
  CIniDovraTable& IniDovraTable() { return m_iniDovraTable; }
  CDovraTable& DovraTable() { return m_dovraTable; }
  CTemplateTable& TemplateTable() { return m_templateTable; }
  CPrintTemplateTable& PrintTemplateTable() { return m_printTemplateTable; }
  CPrintFormatTable& PrintFormatTable() { return m_printFormatTable; }
  CClinicInfoTable& ClinicInfoTable() { return m_clinicInfoTable; }
  CFixedChargeTable& FixedChargeTable() { return m_fixedChargeTable; }
  CSearchView& SearchView() { return m_searchView; }
  CYubinTable& YubinTable() { return m_yubinTable; }
  CRendoHelper* RendoHelper() { return m_rendo.get(); }
  // The link the chart verbs post fees through (the cash-book link unless
  // a test puts another in); null: no link.
  IFeeLink* FeeLink() { return m_feeLink; }
  void SetFeeLink(IFeeLink* link) { m_feeLink = link; }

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
  CPersonTable m_personTable;
  CIniDovraTable m_iniDovraTable;
  CDovraTable m_dovraTable;
  CTemplateTable m_templateTable;
  CPrintTemplateTable m_printTemplateTable;
  CPrintFormatTable m_printFormatTable;
  CClinicInfoTable m_clinicInfoTable;
  CFixedChargeTable m_fixedChargeTable;
  CSearchView m_searchView;
  std::unique_ptr<CRendoHelper> m_rendo;
  IFeeLink* m_feeLink = nullptr;
  CYubinTable m_yubinTable;
};

// The verbs of the chart tables (patients, charts, templates, print
// templates, clinic information, fixed charges, searches, postal codes): each
// family adds its handlers here.
void RegisterChartTableVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
