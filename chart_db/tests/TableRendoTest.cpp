/*
 * Checks the book of money entries: adding, updating, undoing, deleting by date range, merging
 * accounts and working out a balance. Entries point to account items by ID, and the two root items
 * decide the sign in the balance, money in adding and money out subtracting. The table keeps its
 * last add or update in an undo record, which several table objects can share. Results are checked
 * through the table and also as raw column text, where nulls can be seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "RendoTestDb.h"
#include "TableAccountItem.h"
#include "TableRendo.h"
#include "ViewRendo.h"

namespace {

// The stand-in's roots: 1 (money in) and 2 (money out).
constexpr int kIncome = 1;
constexpr int kExpense = 2;

OleDateTime Day(int y, int m, int d) { return OleDateTime(y, m, d, 0, 0, 0); }

class RendoBookTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db.connected); }

  // Also checks that Add reports the new ID twice, through the pointer and in the entry itself.
  int AddEntry(int account, int amount, const OleDateTime& date, int chart = 0, const std::string& remark = "") {
    RendoEntry e;
    e.nAccountID = account;
    e.nAmount = amount;
    e.date = date;
    e.nChartID = chart;
    e.sRemark = remark;
    int id = 0;
    EXPECT_EQ(0, book.Add(e, &id));
    EXPECT_EQ(id, e.nID);
    return id;
  }
  int Count() {
    // COUNT(*) gives one row even for an empty table, so the value can be read without a check for
    // the end.
    CRecordset rs = db.conn.Execute("SELECT COUNT(*) FROM \"出納簿\"");
    return static_cast<int>(rs.GetInt64(0));
  }
  std::string Stored(int id, const char* column) { return db.Stored("出納簿", id, column); }

  rendotest::StandInDb db;
  // Built after db, whose connection it points to.
  CTableRendo book{&db.conn};
};

TEST_F(RendoBookTest, AddAndUpdateWriteWhatTheEntryHolds) {
  const int id = AddEntry(kIncome, 3000, Day(2024, 5, 3), 12, "O'Neil");
  RendoEntry e;
  ASSERT_EQ(0, book.GetEntry(id, e));
  EXPECT_EQ(3000, e.nAmount);
  EXPECT_EQ(12, e.nChartID);
  EXPECT_EQ("O'Neil", e.sRemark);
  EXPECT_EQ("2024/05/03", e.date.Format("%Y/%m/%d"));
  EXPECT_EQ("2024-05-03 00:00:00", Stored(id, "日付"));

  // A chart ID of 0 is not written: the stored one stays.
  e.nChartID = 0;
  e.nAmount = 500;
  e.sRemark.clear();
  ASSERT_EQ(0, book.UpdateEntry(e));
  EXPECT_EQ("12", Stored(id, "カルテID"));
  EXPECT_EQ("500", Stored(id, "金額"));
  EXPECT_EQ("<null>", Stored(id, "備考"));

  RendoEntry found;
  ASSERT_EQ(0, book.FindByAccountAndChart(kIncome, 12, found));
  EXPECT_EQ(id, found.nID);
  // A search without a match returns its code but leaves m_nError at 0, so the table does not
  // count it as a failure.
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, book.FindByAccountAndChart(kIncome, 13, found));
  EXPECT_EQ(0, book.m_nError);

  e.nID = 9999;
  EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, book.UpdateEntry(e));
}

// The null does not come back as an invalid date: reading gives a valid one with the value 1.0, so
// callers cannot tell from IsValid that no date was stored.
TEST_F(RendoBookTest, AnInvalidDateIsStoredAsNull) {
  OleDateTime bad;
  bad.SetStatus(OleDateTime::invalid);
  const int id = AddEntry(kIncome, 1, bad);
  EXPECT_EQ("<null>", Stored(id, "日付"));
  RendoEntry e;
  ASSERT_EQ(0, book.GetEntry(id, e));
  EXPECT_TRUE(e.date.IsValid());
  EXPECT_DOUBLE_EQ(1.0, e.date.m_dt);
}

TEST_F(RendoBookTest, UndoTakesBackTheLastAddOrUpdate) {
  EXPECT_EQ(CTableRendo::kErrNothingToUndo, book.Undo());

  const int id = AddEntry(kIncome, 1000, Day(2024, 5, 3), 7);
  // Undoing an add deletes the row, so the book is empty again.
  ASSERT_EQ(0, book.Undo());
  EXPECT_EQ(0, Count());

  const int kept = AddEntry(kIncome, 1000, Day(2024, 5, 3), 7, "前");
  RendoEntry e;
  ASSERT_EQ(0, book.GetEntry(kept, e));
  // Three fields change at once, so the undo has to restore the whole entry and not just the
  // amount.
  e.nAmount = 2500;
  e.date = Day(2024, 6, 1);
  e.sRemark = "後";
  ASSERT_EQ(0, book.UpdateEntry(e));
  EXPECT_EQ(1000, book.GetUndo().entry.nAmount) << "the undo record holds the entry as it was";
  ASSERT_EQ(0, book.Undo());
  RendoEntry back;
  ASSERT_EQ(0, book.GetEntry(kept, back));
  EXPECT_EQ(1000, back.nAmount);
  EXPECT_EQ("2024/05/03", back.date.Format("%Y/%m/%d"));
  EXPECT_EQ("前", back.sRemark);
  EXPECT_EQ(RendoUndo::kUpdate, book.GetUndo().kind) << "Undo leaves the record as it was";

  // As Undo keeps its record, it takes ClearUndo to get back to the state with nothing to undo.
  book.ClearUndo();
  EXPECT_EQ(CTableRendo::kErrNothingToUndo, book.Undo());
  (void)id;
}

// The second table has made no change of its own; it takes back the first one's add through the
// shared record.
TEST_F(RendoBookTest, TablesMadeWithOneUndoRecordShareIt) {
  auto undo = std::make_shared<RendoUndo>();
  CTableRendo first(&db.conn, undo);
  RendoEntry e;
  e.nAccountID = kIncome;
  e.date = Day(2024, 1, 1);
  ASSERT_EQ(0, first.Add(e, nullptr));
  CTableRendo second(&db.conn, undo);
  ASSERT_EQ(0, second.Undo());
  EXPECT_EQ(0, Count());
}

TEST_F(RendoBookTest, RangeDeletesCountBothEnds) {
  AddEntry(kIncome, 1, Day(2024, 5, 2));
  const int on = AddEntry(kIncome, 2, Day(2024, 5, 3));
  AddEntry(kIncome, 3, Day(2024, 5, 4));
  // With the same day at both ends the range still holds that day, so the entry of 3 May goes and
  // its neighbours stay.
  ASSERT_EQ(0, book.DeleteRangeIn(Day(2024, 5, 3), Day(2024, 5, 3)));
  EXPECT_EQ(2, Count());
  EXPECT_EQ("<none>", Stored(on, "金額"));
  // The ends count as inside here too: 2 May is kept and 4 May is deleted.
  ASSERT_EQ(0, book.DeleteRangeOut(Day(2024, 5, 2), Day(2024, 5, 2)));
  EXPECT_EQ(1, Count());

  OleDateTime first, last;
  int count = -1;
  ASSERT_EQ(0, book.GetSpan(&first, &last, &count));
  EXPECT_EQ(1, count);
  EXPECT_EQ("2024/05/02", first.Format("%Y/%m/%d"));
  EXPECT_EQ("2024/05/02", last.Format("%Y/%m/%d"));
}

TEST_F(RendoBookTest, BalanceCountsEntriesBeforeTheDay) {
  CViewRendo view(&db.conn);
  // Starts at -1 so that the 0 expected for an empty book must have been written by the call.
  int balance = -1;
  ASSERT_EQ(0, view.GetBalance(Day(2024, 5, 3), &balance));
  EXPECT_EQ(0, balance) << "empty book";

  AddEntry(kIncome, 5000, Day(2024, 5, 1));
  AddEntry(kIncome, 700, Day(2024, 5, 2));
  AddEntry(kExpense, 1200, Day(2024, 5, 2));
  AddEntry(kIncome, 9999, Day(2024, 5, 3));
  ASSERT_EQ(0, view.GetBalance(Day(2024, 5, 3), &balance));
  // 5000 + 700 - 1200 = 4500; counting the day itself would add 9999.
  EXPECT_EQ(5000 + 700 - 1200, balance) << "the entry of the day itself does not count";
  ASSERT_EQ(0, view.GetBalance(Day(2024, 5, 1), &balance));
  EXPECT_EQ(0, balance);
}

TEST_F(RendoBookTest, MergeMovesEntriesAndDeletesTheOldItem) {
  CTableAccountItem accounts(&db.conn);
  _AccountItem a, b;
  a.sName = "a";
  a.nParentID = kIncome;
  b.sName = "b";
  b.nParentID = kIncome;
  ASSERT_EQ(0, accounts.Add(a, nullptr));
  ASSERT_EQ(0, accounts.Add(b, nullptr));
  AddEntry(a.nID, 1, Day(2024, 1, 1));
  AddEntry(a.nID, 2, Day(2024, 1, 2));
  // Passing the account table and true as the last argument has the emptied item deleted as well,
  // after its two entries have moved to b.
  ASSERT_EQ(0, book.MergeAccount(a.nID, b.nID, &accounts, true));
  unsigned n = 99;
  ASSERT_EQ(0, book.CountByAccount(b.nID, &n));
  EXPECT_EQ(2u, n);
  ASSERT_EQ(0, book.CountByAccount(a.nID, &n));
  EXPECT_EQ(0u, n);
  _AccountItem gone;
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, accounts.GetItem(a.nID, gone));
}

}  // namespace
