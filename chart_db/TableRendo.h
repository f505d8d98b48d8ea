// The book of the cash-book database (table 出納簿): one row per amount,
// dated and filed under an account item of 勘定科目. Values always travel as
// bound parameters; a date that is not valid is stored as NULL.
#pragma once

#include <memory>
#include <string>

#include "OleDate.h"
#include "TableBase.h"

class CTableAccountItem;

// One entry in memory.
struct RendoEntry {
  int nID = -1;
  int nAmount = 0;        // 金額
  OleDateTime date;       // 日付
  int nAccountID = 0;     // 勘定科目ID
  int nPartnerID = 0;     // 取引先ID (0: none, not written)
  int nChartID = 0;       // カルテID (0: none, not written)
  std::string sRemark;    // 備考 (NULL when empty)
};

// What Undo takes back: the last add (kind 1: the new entry's ID) or update
// (kind 2: the entry as it was before the update).
struct RendoUndo {
  enum Kind : int { kNone = 0, kAdd = 1, kUpdate = 2 };
  RendoUndo() { Clear(); }
  void Clear();

  int kind = kNone;
  int nID = 0;
  RendoEntry entry;
};

class CTableRendo : public CTableBase {
 public:
  static constexpr const char* kTableName = "出納簿";
  static constexpr int kErrNothingToUndo = 6;
  static constexpr int kErrAdd = 19;

  // Tables made with the same undo record share what Undo takes back; one
  // made without gets its own.
  CTableRendo();
  explicit CTableRendo(CDBConnection* conn, std::shared_ptr<RendoUndo> undo = nullptr);

  using CTableBase::Add;
  using CTableBase::Update;
  int Update(const std::string& setList, const std::string& where) override;

  virtual int GetEntry(int id, RendoEntry& entry);
  // Inserts the entry; its ID and *newId become the new ID.
  virtual int Add(RendoEntry& entry, int* newId);
  // Writes 日付, 勘定科目ID, 金額, 備考 (and 取引先ID, カルテID when not 0)
  // by the entry's ID; 23 when no row has it.
  virtual int UpdateEntry(const RendoEntry& entry);
  // Deletes the entries dated from the first day to the second, both included.
  virtual int DeleteRangeIn(const OleDateTime& from, const OleDateTime& to);
  virtual int DeleteRangeOut(const OleDateTime& from, const OleDateTime& to);
  virtual int CountByAccount(int accountId, unsigned* count);
  // Dates of the first and last entry and the number of entries.
  virtual int GetSpan(OleDateTime* first, OleDateTime* last, int* count);
  // The first entry with that account and chart; 26 when there is none (the
  // table's own error code then stays 0).
  virtual int FindByAccountAndChart(int accountId, int chartId, RendoEntry& entry);
  // Files every entry of one account item under another, optionally deleting
  // the first item through the given account table.
  virtual int MergeAccount(int fromId, int toId, CTableAccountItem* accounts, bool deleteFrom);
  // Takes back the last add or update; 6 when there is nothing to take back.
  virtual int Undo();
  virtual void ClearUndo();

  const RendoUndo& GetUndo() const { return *m_undo; }

 private:
  void ResetError();
  // The UPDATE of one entry, without touching the undo record.
  int WriteEntry(const RendoEntry& entry);
  int DeleteWith(const char* where, const std::string& filter, const OleDateTime& from, const OleDateTime& to);

  std::shared_ptr<RendoUndo> m_undo;
};

// Reads an entry from the current row of a recordset over 出納簿.
RendoEntry ReadRendoEntry(const CRecordset& rs);
