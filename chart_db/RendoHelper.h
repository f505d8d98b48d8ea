// The link that posts the fees of first-visit and return-visit charts into
// the cash-book program's database: one entry per fee in 出納簿, filed under
// an account tree in 勘定科目 (root, patient, fee and optionally a chart
// value), then the named event "Event_Notyfy_To_Rendo" is set so that the
// cash-book program can refresh. The cash-book database is open only while
// one chart is being posted.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "DBConnection.h"
#include "FeeLink.h"
#include "NamedEvent.h"
#include "RendoData.h"
#include "RendoKey.h"
#include "RendoSettingsStore.h"
#include "TableAccountItem.h"
#include "TableRendo.h"
#include "ViewRendo.h"

class CRendoHelper : public RendoKey, public IFeeLink {
 public:
  static constexpr const char* kChangeEventName = "Event_Notyfy_To_Rendo";
  // Result codes of the link (table codes pass through unchanged).
  static constexpr int kErrNotOpened = 1;       // the cash-book database could not be opened
  static constexpr int kErrNoAccount = 3;       // an account item needed is missing
  // The kind of the root item the patients' accounts are filed under.
  static constexpr int kIncomeKind = 1;
  // The name of an additional account for an empty chart value.
  static constexpr const char* kBlankValueName = "空白";

  // chartDb: the chart database, for the charts' templates; store: the
  // settings file. Both are the caller's and must outlive the link. The link
  // starts switched off.
  CRendoHelper(CDBConnection* chartDb, IRendoSettingsStore* store);
  ~CRendoHelper() override;
  CRendoHelper(const CRendoHelper&) = delete;
  CRendoHelper& operator=(const CRendoHelper&) = delete;

  // IFeeLink
  bool IsLinked() const override { return RendoKey::IsLinked != 0; }
  void ReloadSettings() override;
  int UpdateIniDovra(const CIniDovraData& chart, int mode, const std::string& name) override;
  int UpdateReDovra(const CDovraData& chart, int mode, int patientId, const std::string& name) override;

  // Opens the database file that sDBFilePath names; 0, or 1 when it is not
  // an existing file or cannot be opened.
  int Connect();
  // Stores the settings / loads the stored settings; the link's own
  // settings are not changed here.
  int SetParam(const RendoKey& key);
  int GetParam(RendoKey& key);

  // The entries of one chart.
  int Add(const RendoData& data);
  int Update(const RendoData& data);
  int Delete(const RendoData& data);
  // Finds (and with create, makes) the account items of the chart; ids[i]
  // is the item fee i is filed under, 0 for fees that are skipped.
  int GetAccount(const RendoData& data, std::array<int, 4>& ids, bool create);

  int GetLastResult() const { return m_nLastResult; }
  CDBConnection& GetConnection() { return m_conn; }

 private:
  // Opens a level on construction, rolls it back unless committed.
  class TxGuard;
  // Closes the cash-book database on every way out of a posting.
  class CloseGuard;

  // Whether fee i is written for this chart.
  bool IsFeeOn(const RendoData& data, int i) const;
  const std::string& AdditionalItemName(const RendoData& data) const;
  // The transaction levels the link opens on its connection.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  // A new income item under the parent, numbered after it.
  static _AccountItem ChildItem(const _AccountItem& parent, const std::string& name, bool hasChild);
  // Adds a child item under the parent, numbered after it; 0 and *id on success.
  int AddChildItem(const _AccountItem& parent, const std::string& name, bool hasChild, int* id);
  // Adds the entry of fee i; traces under the given method name.
  int AddFeeEntry(const RendoData& data, int accountId, int i, const char* method);
  // Finds (with create, makes) the chart's accounts and runs the work on
  // each fee that is written (fee number, account ID; 0 or a failure code)
  // in one transaction; the cash-book program is told of the change.
  template <class FeeWork>
  int PostFees(const RendoData& data, bool create, const char* method, FeeWork work);
  // The shared work of UpdateIniDovra and UpdateReDovra: the cash-book
  // database open while the chart's record (filled by fill, its additional
  // value from itemName) is posted as mode says.
  template <class Fill>
  int PostChart(const CDovraDataBase& chart, int mode, const char* method, const std::string& itemName, Fill fill);
  // The additional value of a chart: a main item, or "template/item".
  std::string AdditionalValue(const CDovraDataBase& chart, const std::string& itemName,
                              const std::string& templateName, const char* method) const;
  // The chart's template name; 0, or a failure code when the chart names a
  // template that cannot be read.
  int ChartTemplateName(const CDovraDataBase& chart, std::string& name, const char* method);

  CDBConnection* m_chartDb;
  IRendoSettingsStore* m_store;
  NamedEvent m_changeEvent;
  CDBConnection m_conn;
  int m_nTransDepth = 0;
  CTableAccountItem m_tableAccount;
  CTableRendo m_tableRendo;
  CViewRendo m_viewRendo;
  int m_nLastResult = 0;
};
