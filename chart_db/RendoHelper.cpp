/*
 * Carries the fees of a chart into the cash-book database when the chart is added, changed or
 * deleted. UpdateIniDovra and UpdateReDovra describe their chart to PostChart, which connects,
 * fills a RendoData and calls Add, Update or Delete. These go through PostFees, which has
 * GetAccount find or make an account for each fee switched on and then writes, changes or removes
 * one entry per fee. m_nLastResult carries the outcome between the steps, and m_nTransDepth counts
 * the open transaction levels. The constructor clears the settings, so they have to be loaded
 * before a chart is posted. The connection is closed again after each chart.
 */
#include "RendoHelper.h"

#include <cstdio>
#include "CashBookFile.h"
#include "DbError.h"
#include "ProgramStart.h"
#include "TemplateTable.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

// The position is the fee's index everywhere: in bFlag, sValueName, m_nAmount and the account IDs.
// Index 0 must stay the first-visit fee, because IsFeeOn and UpdateReDovra leave it out for later
// visits.
const char* const kFeeItemNames[4] = {"初診料", "治療代", "往診料", "雑費"};

// A missing item reads as 0, so a fee the chart lacks is posted with the amount 0.
int IntItem(const DataItemMap& map, const char* key) {
  const DataItem* item = map.Find(key);
  return item ? item->GetInt() : 0;
}

// A missing date becomes day 0 of the OLE calendar, 30 December 1899. The status is set to valid
// in either case, so the entry always gets a usable date value.
OleDateTime DateItem(const DataItemMap& map, const char* key) {
  const DataItem* item = map.Find(key);
  OleDateTime d = item ? OleDateTime(item->GetDate().m_dt) : OleDateTime(0.0);
  d.SetStatus(OleDateTime::valid);
  return d;
}

// Patient 123 gives "00000123 " followed by the name. This text is the name of the patient's
// account and the key GetAccount searches by, so another width or separator would no longer match
// the accounts already made.
std::string PatientLabel(int patientId, const std::string& name) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", patientId);
  return std::string(buf) + " " + name;
}

}  // namespace

// Opens one transaction level and rolls it back on destruction unless Commit or Rollback has
// finished, so an early return or an exception leaves no level open. m_level is the depth just
// after its own begin. If that was 2 and the depth is already 1, the level is gone and the
// destructor leaves the outer one alone.
class CRendoHelper::TxGuard {
 public:
  explicit TxGuard(CRendoHelper& link) : m_link(link) {
    m_link.BeginTrans();
    m_level = m_link.m_nTransDepth;
  }
  ~TxGuard() {
    if (m_done) return;
    try {
      if (m_link.m_nTransDepth >= m_level) m_link.RollbackTrans();
    } catch (...) {
      // Nothing more can be undone here; closing the database ends the rest.
    }
  }
  TxGuard(const TxGuard&) = delete;
  TxGuard& operator=(const TxGuard&) = delete;
  void Commit() {
    m_link.CommitTrans();
    // Set only after the commit returned. If the commit throws, the destructor still rolls the
    // level back.
    m_done = true;
  }
  void Rollback() {
    m_link.RollbackTrans();
    m_done = true;
  }

 private:
  CRendoHelper& m_link;
  int m_level = 0;
  bool m_done = false;
};

class CRendoHelper::CloseGuard {
 public:
  explicit CloseGuard(CRendoHelper& link) : m_link(link) {}
  ~CloseGuard() {
    // Closing rolls back whatever a failure left open, so the cash-book
    // program is never kept waiting on a lock of ours.
    m_link.m_conn.Close();
    // A closed connection has no open transaction, so the count must start from 0 for the next
    // chart.
    m_link.m_nTransDepth = 0;
  }
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

 private:
  CRendoHelper& m_link;
};

// Both pointers may be null: without a store the settings cannot be loaded or saved, and without a
// chart database a chart that has a template cannot be posted. Neither object is deleted here.
CRendoHelper::CRendoHelper(CDBConnection* chartDb, IRendoSettingsStore* store)
    : m_chartDb(chartDb), m_store(store) {
  RendoKey::Clear();
  // The cash-book database carries no key of ours.
  m_conn.SetPassword("");
  // SQLite records write-ahead logging in the database file itself, so switching it on would also
  // change the file for the cash-book program.
  m_conn.SetUseWriteAheadLog(false);
  // A failure is only logged, and fees can be posted without the event.
  if (!m_changeEvent.Create(kChangeEventName))
    WriteTrace("[CRendoHelper::CRendoHelper] イベント作成失敗 <%s>\n", kChangeEventName);
}

CRendoHelper::~CRendoHelper() { m_conn.Close(); }

void CRendoHelper::ReloadSettings() {
  if (m_store) static_cast<RendoKey&>(*this) = m_store->LoadRendoSettings();
}

// Saves to the store only. The settings this object works with stay the same until ReloadSettings
// reads them back.
int CRendoHelper::SetParam(const RendoKey& key) {
  if (!m_store) return kErrNotOpened;
  m_store->SaveRendoSettings(key);
  return 0;
}

int CRendoHelper::GetParam(RendoKey& key) {
  if (!m_store) return kErrNotOpened;
  key = m_store->LoadRendoSettings();
  return 0;
}

// ---- transactions ----

void CRendoHelper::BeginTrans() {
  m_conn.BeginTrans();
  // Counted after the begin succeeded, so a begin that throws leaves the depth as it was.
  ++m_nTransDepth;
}

void CRendoHelper::CommitTrans() {
  m_conn.CommitTrans();
  if (m_nTransDepth > 0) --m_nTransDepth;
}

void CRendoHelper::RollbackTrans() {
  if (m_nTransDepth <= 0) return;
  // Lowered before the call on purpose: if Rollback throws, the destructor of TxGuard finds the
  // depth below its level and does not roll back a second time.
  --m_nTransDepth;
  m_conn.Rollback();
}

// ---- connection ----

int CRendoHelper::Connect() {
  // Drops an earlier connection with whatever was open on it, because the path may have changed
  // since.
  m_conn.Close();
  m_nTransDepth = 0;
  // Only the cash book's own database is written into: the link never makes
  // a database of its own, nor writes into another program's file.
  std::string problem;
  const bool isCashBook = IsCashBookDatabase(sDBFilePath, problem, m_conn.GetLockWait());
  if (!isCashBook)
    WriteTrace("[CRendoHelper::Connect] ▲ 出納データベースではありません <%s> %s\n", sDBFilePath.c_str(),
               problem.c_str());
  // The order matters: a file that failed the check is not connected to at all.
  if (!isCashBook || m_conn.Connect(sDBFilePath) != 0) {
    WriteTrace("[CRendoHelper::Connect] データベース接続失敗 <%s>\n", sDBFilePath.c_str());
    m_nLastResult = kErrNotOpened;
    return kErrNotOpened;
  }
  WriteTrace("[CRendoHelper::Connect] 出納データベース接続 to <%s>\n", sDBFilePath.c_str());
  m_tableAccount.SetConnection(&m_conn);
  m_tableRendo.SetConnection(&m_conn);
  m_viewRendo.SetConnection(&m_conn);
  m_nLastResult = 0;
  return 0;
}

// ---- accounts ----

bool CRendoHelper::IsFeeOn(const RendoData& data, int i) const {
  // m_nValue2 is 0 for a first visit and 1 for a later one. With the flags 1, 1, 0, 1 a first
  // visit posts the fees 0, 1 and 3, and a later visit only 1 and 3.
  if (bFlag[static_cast<std::size_t>(i)] == 0) return false;
  return !(i == 0 && data.m_nValue2 != 0);
}

const std::string& CRendoHelper::AdditionalItemName(const RendoData& data) const {
  return data.m_nValue2 != 0 ? sItemName2 : sItemName1;
}

_AccountItem CRendoHelper::ChildItem(const _AccountItem& parent, const std::string& name, bool hasChild) {
  _AccountItem item;
  item.sName = name;
  item.nParentID = parent.nID;
  item.nLevel = parent.nLevel + 1;
  item.nKindID = kIncomeKind;
  item.bHasChild = hasChild;
  item.sHierarchy = NextSiblingNumber(parent.sHierarchy);
  return item;
}

int CRendoHelper::AddChildItem(const _AccountItem& parent, const std::string& name, bool hasChild, int* id) {
  _AccountItem item = ChildItem(parent, name, hasChild);
  return m_tableAccount.Add(item, id);
}

// Walks down from the root to the patient, the fee and, when an additional item is set, its value.
// ids[i] receives the account at the end of that path and stays 0 for a fee that is off. With
// create false a missing account ends the walk with kErrNoAccount and nothing is written.
int CRendoHelper::GetAccount(const RendoData& data, std::array<int, 4>& ids, bool create) {
  WriteTrace("[CRendoHelper::GetAccount] START...\n");
  m_nLastResult = 0;
  ids.fill(0);
  const std::string& label = data.m_sSummary;
  try {
    _AccountItem root;
    m_nLastResult = m_tableAccount.GetRoot(kIncomeKind, root);
    if (m_nLastResult != 0) {
      WriteTrace("[CRendoHelper::GetAccount] 科目テーブル取得失敗 (%d) <%s>\n", m_nLastResult, label.c_str());
      return m_nLastResult;
    }
    // Without a root the new item's defaults stand in for it (ID 0, レベル
    // -1, no 階層番号): the patient is filed at the top of the tree.

    // The patient item.
    AccountItemList found;
    m_nLastResult = m_tableAccount.FindChild(root.nID, label, found);
    if (m_nLastResult != 0) {
      WriteTrace("[CRendoHelper::GetAccount] 科目テーブル取得失敗 (%d) <%s>\n", m_nLastResult, label.c_str());
      return m_nLastResult;
    }
    _AccountItem patient;
    if (!found.empty()) {
      patient = found.front();
    } else if (!create) {
      m_nLastResult = kErrNoAccount;
      WriteTrace("[CRendoHelper::GetAccount] 科目テーブル取得 科目なし <%s>\n", label.c_str());
      return m_nLastResult;
    } else {
      // The patient's account has a transaction of its own and is committed before the fees are
      // looked at. It stays when a fee account fails, and the next call finds it.
      TxGuard tx(*this);
      patient = ChildItem(root, label, true);
      m_nLastResult = m_tableAccount.Add(patient, nullptr);
      if (m_nLastResult != 0) {
        WriteTrace("[CRendoHelper::GetAccount] 科目テーブル追加 失敗 <%s>\n", label.c_str());
        tx.Rollback();
        return m_nLastResult;
      }
      WriteTrace("[CRendoHelper::GetAccount] 科目テーブル追加 成功 <%s>\n", label.c_str());
      tx.Commit();
    }

    // Fee items and, when set, the items of the chart's additional value.
    TxGuard tx(*this);
    const bool additional = !AdditionalItemName(data).empty();
    std::array<_AccountItem, 4> fees;
    for (int i = 0; i < 4; ++i) {
      if (!IsFeeOn(data, i)) continue;
      const std::size_t k = static_cast<std::size_t>(i);
      // With an additional item the fee account is a parent whose value accounts take the entries.
      // Without one it takes the entries itself, and the underscore keeps it a separate account
      // from the parent of the same name.
      const std::string feeName = additional ? sValueName[k] : sValueName[k] + "_";
      m_nLastResult = m_tableAccount.FindChild(patient.nID, feeName, found);
      if (m_nLastResult != 0) {
        WriteTrace("[CRendoHelper::GetAccount] 科目テーブル取得失敗 (%d) <%s>\n", m_nLastResult, feeName.c_str());
        tx.Rollback();
        return m_nLastResult;
      }
      WriteTrace("[CRendoHelper::GetAccount] 科目テーブル金額項目-%d 科目数 = %d\n", i, static_cast<int>(found.size()));
      if (!found.empty()) {
        fees[k] = found.front();
      } else if (!create) {
        m_nLastResult = kErrNoAccount;
        WriteTrace("[CRendoHelper::GetAccount] 科目テーブル金額項目-%d 科目なし <%s>\n", i, feeName.c_str());
        tx.Rollback();
        return m_nLastResult;
      } else {
        int id = 0;
        m_nLastResult = AddChildItem(patient, feeName, additional, &id);
        // The item is read back because the value accounts below are built from its ID, level and
        // hierarchy number.
        if (m_nLastResult == 0) m_nLastResult = m_tableAccount.GetItem(id, fees[k]);
        if (m_nLastResult != 0) {
          WriteTrace("[CRendoHelper::GetAccount] 科目テーブル金額項目-%d追加 失敗 <%s>\n", i, feeName.c_str());
          tx.Rollback();
          return m_nLastResult;
        }
        WriteTrace("[CRendoHelper::GetAccount] 科目テーブル金額項目登録-%d <%s>\n", i, feeName.c_str());
      }
      ids[k] = fees[k].nID;
    }

    if (additional) {
      // An account needs a name to be found by, so a chart without a value is filed under the
      // fixed blank name.
      const std::string valueName = data.m_sRemark.empty() ? std::string(kBlankValueName) : data.m_sRemark;
      for (int i = 0; i < 4; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (ids[k] == 0) continue;
        m_nLastResult = m_tableAccount.FindChild(fees[k].nID, valueName, found);
        if (m_nLastResult != 0) {
          WriteTrace("[CRendoHelper::GetAccount] 科目テーブル取得失敗 (%d) <%s>\n", m_nLastResult, valueName.c_str());
          tx.Rollback();
          return m_nLastResult;
        }
        int id = found.empty() ? 0 : found.front().nID;
        if (id == 0 && !create) {
          m_nLastResult = kErrNoAccount;
          WriteTrace("[CRendoHelper::GetAccount] 科目テーブル追加項目取得 科目なし <%s>\n", valueName.c_str());
          tx.Rollback();
          return m_nLastResult;
        }
        if (id == 0) {
          m_nLastResult = AddChildItem(fees[k], valueName, false, &id);
          if (m_nLastResult != 0) {
            WriteTrace("[CRendoHelper::GetAccount] 科目テーブル追加項目追加 失敗 <%s>\n", valueName.c_str());
            tx.Rollback();
            return m_nLastResult;
          }
          WriteTrace("[CRendoHelper::GetAccount] 科目テーブル追加項目登録 <%s>\n", valueName.c_str());
        }
        // From here on the entry goes to the value's account instead of the fee's. fees[k] keeps
        // the parent.
        ids[k] = id;
      }
    }
    tx.Commit();
  } catch (const CDbError& e) {
    // The guards inside the try block have already rolled back when this runs. The exception goes
    // on to the caller, so a database error is not reported by code.
    WriteTrace("[CRendoHelper::GetAccount] *** Com ERROR ***[%s]\n", e.what());
    throw;
  }
  WriteTrace("[CRendoHelper::GetAccount] END...\n");
  return 0;
}

// ---- entries ----

int CRendoHelper::AddFeeEntry(const RendoData& data, int accountId, int i, const char* method) {
  RendoEntry entry;
  entry.nID = -1;
  entry.date = data.m_date;
  entry.nAccountID = accountId;
  entry.nAmount = data.m_nAmount[static_cast<std::size_t>(i)];
  // The chart ID together with the account is the key by which Update and Delete find this entry
  // again.
  entry.nChartID = data.m_nRefID;
  const int code = m_tableRendo.Add(entry, nullptr);
  if (code != 0)
    WriteTrace("[CRendoHelper::%s] 出納レコード追加失敗 <%d>\n", method, accountId);
  else
    WriteTrace("[CRendoHelper::%s] 出納レコード追加 <%d, %d>\n", method, accountId, entry.nAmount);
  return code;
}

// Gets the accounts first and then runs work(i, account ID) for each fee that is on, in one
// transaction. The first non-zero code undoes the fees already done for this chart, but accounts
// made by GetAccount were committed before and remain.
template <class FeeWork>
int CRendoHelper::PostFees(const RendoData& data, bool create, const char* method, FeeWork work) {
  try {
    std::array<int, 4> ids{};
    const int code = GetAccount(data, ids, create);
    if (code != 0) {
      WriteTrace("[CRendoHelper::%s] %s <%s>\n", method, create ? "科目レコード追加・取得失敗" : "科目レコード取得失敗",
                 data.m_sSummary.c_str());
      return m_nLastResult = code;
    }
    if (create) WriteTrace("[CRendoHelper::%s] 科目レコード = <%s>\n", method, data.m_sSummary.c_str());
    TxGuard tx(*this);
    for (int i = 0; i < 4; ++i) {
      if (!IsFeeOn(data, i)) continue;
      m_nLastResult = work(i, ids[static_cast<std::size_t>(i)]);
      if (m_nLastResult != 0) {
        tx.Rollback();
        return m_nLastResult;
      }
    }
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("[CRendoHelper::%s] *** Com ERROR ***[%s]\n", method, e.what());
    throw;
  }
  // Signalled only after the commit, so a program woken by it reads the finished entries. A failed
  // posting does not signal.
  m_changeEvent.Set();
  return m_nLastResult = 0;
}

// Does not look for existing entries, so a second Add of the same chart would give each fee a
// second entry. Update is the call that looks first.
int CRendoHelper::Add(const RendoData& data) {
  return PostFees(data, true, "Add", [&](int i, int accountId) { return AddFeeEntry(data, accountId, i, "Add"); });
}

int CRendoHelper::Update(const RendoData& data) {
  // A chart stored before the link was switched on has no accounts yet: they
  // are made, so that its fees reach the cash book once it is saved again.
  return PostFees(data, true, "Update", [&](int i, int accountId) {
    RendoEntry entry;
    const int found = m_tableRendo.FindByAccountAndChart(accountId, data.m_nRefID, entry);
    if (found == CTableBase::ERR_RECORD_NOT_FOUND) return AddFeeEntry(data, accountId, i, "Update");
    if (found != 0) {
      WriteTrace("[CRendoHelper::Update] 出納データ取得失敗 <%d>\n", data.m_nRefID);
      return found;
    }
    // The entry found keeps its ID, account and chart. Only the date and the amount follow the
    // chart.
    entry.date = data.m_date;
    entry.nAmount = data.m_nAmount[static_cast<std::size_t>(i)];
    const int code = m_tableRendo.UpdateEntry(entry);
    if (code != 0)
      WriteTrace("[CRendoHelper::Update] 出納レコード更新失敗 <%d>\n", accountId);
    else
      WriteTrace("[CRendoHelper::Update] 出納レコード更新 <%d, %d>\n", accountId, entry.nAmount);
    return code;
  });
}

// Accounts are looked up but not made. If one is missing, GetAccount's code ends the call before
// an entry is touched.
int CRendoHelper::Delete(const RendoData& data) {
  return PostFees(data, false, "Delete", [&](int, int accountId) {
    RendoEntry entry;
    if (m_tableRendo.FindByAccountAndChart(accountId, data.m_nRefID, entry) != 0) {
      WriteTrace("[CRendoHelper::Delete] 科目データ取得失敗 <%s, %d, %d>\n", data.m_sSummary.c_str(), accountId,
                 data.m_nRefID);
      // An entry that was not found counts as done, so the remaining fees of the chart are still
      // deleted.
      return 0;
    }
    // Names the base class to delete by the entry's own ID, whatever Delete the derived table may
    // declare.
    const int code = m_tableRendo.CTableBase::Delete(entry.nID);
    if (code != 0)
      WriteTrace("[CRendoHelper::Delete] 科目データ削除失敗 <%d>\n", entry.nID);
    else
      WriteTrace("[CRendoHelper::Delete] 科目データ削除 <%d>\n", entry.nID);
    return code;
  });
}

// ---- charts ----

int CRendoHelper::ChartTemplateName(const CDovraDataBase& chart, std::string& name, const char* method) {
  name.clear();
  const int templateId = IntItem(chart, "雛型ID");
  if (templateId <= 0) return 0;  // a chart without a template still has fees
  // The name is needed to decide on the additional value, so without it PostChart stops before
  // anything is written to the cash book.
  if (!m_chartDb || !m_chartDb->IsOpen()) {
    WriteTrace("[CRendoHelper::%s] 科目テーブル雛型名取得 失敗 <%d>\n", method, templateId);
    return CTableBase::ERR_RECORD_NOT_FOUND;
  }
  CTemplateTable templates(m_chartDb);
  CTemplate templ;
  const int code = templates.GetTemplate(templateId, templ);
  if (code != 0) {
    WriteTrace("[CRendoHelper::%s] 科目テーブル雛型名取得 失敗 <%d>\n", method, templateId);
    return code;
  }
  name = templ.name;
  return 0;
}

// Finds the chart's text for the additional item. A plain name is looked up in the chart itself.
// "A/B" means item B of template A: for a chart whose template is "G\A" the part after the
// backslash matches and B's text is returned. For a chart with another template the result is
// empty, which GetAccount files under the blank name.
std::string CRendoHelper::AdditionalValue(const CDovraDataBase& chart, const std::string& itemName,
                                          const std::string& templateName, const char* method) const {
  if (itemName.empty()) return std::string();
  std::string value;
  std::string shownName = itemName;
  const auto slash = itemName.find('/');
  if (slash == std::string::npos) {
    value = chart.ItemText(itemName);
  } else {
    const std::string wantedTemplate = TrimBlanks(itemName.substr(0, slash));
    shownName = TrimBlanks(itemName.substr(slash + 1));
    const auto backslash = templateName.find('\\');
    const std::string chartTemplate = backslash == std::string::npos ? templateName : templateName.substr(backslash + 1);
    if (!chartTemplate.empty() && wantedTemplate == chartTemplate) {
      const DataItem* item = chart.templateItems.Find(shownName);
      if (item) value = item->GetText();
    }
  }
  WriteTrace("[CRendoHelper::%s] 追加項目 = <%s>  科目名 = <%s>\n", method, shownName.c_str(), value.c_str());
  return value;
}

// The shared frame of both chart kinds. fill supplies the label, date, visit kind and amounts,
// while the chart ID and the additional value are set here.
template <class Fill>
int CRendoHelper::PostChart(const CDovraDataBase& chart, int mode, const char* method, const std::string& itemName,
                            Fill fill) {
  WriteTrace("[CRendoHelper::%s] START... %d\n", method, mode);
  try {
    RendoData data;
    if (Connect() != 0) {
      WriteTrace("[CRendoHelper::%s] データベース接続失敗\n", method);
      return m_nLastResult = kErrNotOpened;
    }
    // Made only after a successful Connect. From here on each way out, exceptions included, closes
    // the cash book.
    CloseGuard closing(*this);
    std::string templateName;
    const int code = ChartTemplateName(chart, templateName, method);
    if (code != 0) return m_nLastResult = code;

    data.m_nRefID = IntItem(chart, "ID");
    fill(data);
    data.m_sRemark = AdditionalValue(chart, itemName, templateName, method);
    // The return values are not needed, because PostFees leaves its code in m_nLastResult. A mode
    // that is none of the three posts nothing and returns the 0 that Connect set.
    switch (mode) {
      case kAdd: Add(data); break;
      case kUpdate: Update(data); break;
      case kDelete: Delete(data); break;
      default: break;
    }
    if (m_nLastResult == 0) WriteTrace("[CRendoHelper::%s] END... %d\n", method, mode);
    return m_nLastResult;
  } catch (const CDbError& e) {
    WriteTrace("[CRendoHelper::%s] *** Com ERROR ***[%s]\n", method, e.what());
    throw;
  }
}

int CRendoHelper::UpdateIniDovra(const CIniDovraData& chart, int mode, const std::string& name) {
  return PostChart(chart, mode, "UpdateIniDovra", sItemName1, [&](RendoData& data) {
    data.m_sSummary = PatientLabel(IntItem(chart, "顧客ID"), name);
    data.m_date = DateItem(chart, "初診日");
    // Must agree with the sItemName1 passed above: GetAccount uses this value to pick the same
    // setting again. UpdateReDovra pairs 1 with sItemName2.
    data.m_nValue2 = 0;
    // A first-visit chart keeps its fees in feeItems, apart from its main items, so they must have
    // been read before the chart is posted.
    for (std::size_t i = 0; i < 4; ++i) data.m_nAmount[i] = IntItem(chart.feeItems, kFeeItemNames[i]);
  });
}

// The patient's ID comes from the caller here, whereas UpdateIniDovra reads it from the chart's
// 顧客ID.
int CRendoHelper::UpdateReDovra(const CDovraData& chart, int mode, int patientId, const std::string& name) {
  return PostChart(chart, mode, "UpdateReDovra", sItemName2, [&](RendoData& data) {
    data.m_sSummary = PatientLabel(patientId, name);
    data.m_date = DateItem(chart, "診療日");
    data.m_nValue2 = 1;
    data.m_nAmount[0] = 0;
    // Starts at 1 because a later visit has no first-visit fee. These fees are read from the
    // chart's own items.
    for (std::size_t i = 1; i < 4; ++i) data.m_nAmount[i] = IntItem(chart, kFeeItemNames[i]);
  });
}
