// The account tree of the cash-book database (table 勘定科目): top items
// (親科目ID 0), their children and so on, ordered among siblings by a dotted
// hierarchy number such as "2.1.". Values always travel as bound parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OleDate.h"
#include "TableBase.h"

// One account item in memory.
struct _AccountItem {
  _AccountItem();

  int nID = 0;
  std::string sName;        // 科目名称
  int nLevel = -1;          // レベル
  int nParentID = 0;        // 親科目ID
  int nKindID = 0;          // 仕分けID
  std::string sHierarchy;   // 階層番号
  bool bHasChild = false;   // 子フラグ
  bool bUseStart = false;   // 有効開始日使用
  bool bUseEnd = false;     // 有効終了日使用
  OleDateTime dtStart;      // 有効開始日
  OleDateTime dtEnd;        // 有効終了日
  std::string sRemark;      // 備考
  int nDispWidth = 70;      // 表示幅
  int nPrintWidth = 70;     // 印刷幅
};

using AccountItemList = std::vector<_AccountItem>;

// One node of the tree loaded into memory. The caller owns the root (an empty
// node); the nodes below belong to their parents.
class AccountTreeNode {
 public:
  AccountTreeNode() = default;
  AccountTreeNode(const AccountTreeNode&) = delete;
  AccountTreeNode& operator=(const AccountTreeNode&) = delete;

  // Frees every node below.
  void Clear();
  // Appends a copy of the item as the last child and numbers it: the
  // parent's hierarchy text and "1." for a first child, else the number after
  // the previous last child's.
  AccountTreeNode* AddChild(const _AccountItem& item);
  // Clears the changed flags of every node below.
  void ClearChanged();

  const std::vector<std::unique_ptr<AccountTreeNode>>& Children() const { return m_children; }
  AccountTreeNode* FirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
  AccountTreeNode* LastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
  AccountTreeNode* Parent() const { return m_parent; }
  AccountTreeNode* Next() const;
  AccountTreeNode* Previous() const;

  _AccountItem item;
  int depth = 0;
  std::string hierarchy;
  int nodeNumber = 0;
  bool changed = false;

 private:
  AccountTreeNode* m_parent = nullptr;
  std::vector<std::unique_ptr<AccountTreeNode>> m_children;
  int m_nodeCounter = 0;  // kept by the root: numbers every node made below it
};

// Orders items by 階層番号, compared number by number ("10." after "9.",
// "2.1." before "2.10.", "2." before "2.1."); equal numbers keep their order.
void SortByHierarchy(AccountItemList& list);

class CTableAccountItem : public CTableBase {
 public:
  static constexpr const char* kTableName = "勘定科目";
  static constexpr int kErrQuery = 17;
  static constexpr int kErrAdd = 19;

  CTableAccountItem();
  explicit CTableAccountItem(CDBConnection* conn);

  using CTableBase::Add;

  // The item with this ID; the item is filled only on success (26 when none).
  virtual int GetItem(int id, _AccountItem& item);
  // Every row for the caller's own filter and order text (either may be
  // empty); the order "階層番号" sorts by hierarchy number.
  virtual int SelectItems(const std::string& filter, const std::string& order, AccountItemList& list);
  // Inserts the item (without 備考; unset dates as 1899/12/31); the item's
  // ID and *newId become the new ID.
  virtual int Add(_AccountItem& item, int* newId);
  // Writes every column of the item by its ID (23 when no row has it).
  virtual int UpdateItem(const _AccountItem& item);
  // Deletes the items that use both dates and are valid somewhere in the range.
  virtual int DeleteRangeIn(const OleDateTime& from, const OleDateTime& to);
  // Deletes the items not valid anywhere in the range.
  virtual int DeleteRangeOut(const OleDateTime& from, const OleDateTime& to);
  // The item and its ancestors, placed by level (index レベル - 1).
  virtual int GetPath(int id, std::vector<_AccountItem>& path);
  // Loads four levels below the root; below the top level only items valid
  // in the range.
  virtual int LoadTreeInRange(AccountTreeNode& root, const OleDateTime& from, const OleDateTime& to);
  virtual int LoadTree(AccountTreeNode& root);
  // Writes every node back, children before parents.
  virtual int SaveTree(AccountTreeNode& root);
  // Writes every node's computed hierarchy number back.
  virtual int SaveHierarcky(AccountTreeNode& root);
  // Items whose 科目名称 contains the text, ordered by name.
  virtual int SearchByName(const std::string& text, AccountItemList& list);
  // The child of the parent with exactly that name and the lowest ID, if any.
  virtual int FindChild(int parentId, const std::string& name, AccountItemList& list);
  // That child's ID, or -1.
  virtual int FindChildID(int parentId, const std::string& name);
  // The IDs of the leaves below the parent.
  virtual int GetLeafIDs(int parentId, std::vector<unsigned>& ids);
  // The first item of that kind with 親科目ID 0; unchanged when none.
  virtual int GetRoot(int kindId, _AccountItem& item);
  virtual int HasNoChildren(int parentId, bool* none);

 private:
  void ResetError();
  // Runs a query with bound values and reads every row as an item.
  void Query(const std::string& where, const std::vector<SqlValue>& params, const std::string& order,
             AccountItemList& list);
  // Loads the children of each node, depth levels further down.
  void LoadChildren(AccountTreeNode& node, int levelsLeft, const std::string& rangeFilter,
                    const std::vector<SqlValue>& rangeParams);
  int LoadTreeWith(AccountTreeNode& root, const std::string& rangeFilter, const std::vector<SqlValue>& rangeParams,
                   const char* where);
  void CollectLeaves(int parentId, std::vector<unsigned>& ids);
  int DeleteWith(const char* where, const std::string& filter, const std::vector<SqlValue>& params,
                 const std::string& shown);
};

// Date helpers the cash-book tables share.
namespace rendodb {
// The day of a valid date as the databases store it ("YYYY-MM-DD 00:00:00");
// NULL for a date that is not valid.
SqlValue DayValue(const OleDateTime& date);
// "%Y/%m/%d" of a valid date, "" otherwise (for traces).
std::string DayText(const OleDateTime& date);
// A stored date: an empty, NULL or unreadable one gives 1.0 (31 December
// 1899), always with a valid status.
OleDateTime ReadDate(const CRecordset& rs, int field);
int ReadInt(const CRecordset& rs, const char* name);
std::string ReadText(const CRecordset& rs, const char* name);
}  // namespace rendodb
