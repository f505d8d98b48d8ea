/*
 * Stores the account tree as table rows and rebuilds it as linked nodes in memory. Rows come in
 * through Query, which turns each record into an _AccountItem; the load methods sort siblings by
 * hierarchy number and hang them under their parent with AddChild, using one query per parent. The
 * save methods walk the same nodes bottom-up inside one transaction and write the rows back by ID.
 * Public methods reset m_nError and m_strError first, so a nested call wipes the outer call's
 * code. Some methods turn a CDbError into kErrQuery, while the others let it reach the caller.
 */
#include "TableAccountItem.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "DbError.h"
#include "ProgramStart.h"
#include "Trace.h"

namespace rendodb {

// A clock time in the date is cut to midnight. Text in this form sorts in date order, which the <=
// and >= of the range filters rely on.
SqlValue DayValue(const OleDateTime& date) {
  if (!date.IsValid()) return SqlValue{};
  return SqlValue{date.Format("%Y-%m-%d") + " 00:00:00"};
}

std::string DayText(const OleDateTime& date) { return date.IsValid() ? date.Format("%Y/%m/%d") : std::string(); }

OleDateTime ReadDate(const CRecordset& rs, int field) {
  OleDateTime d(1.0);
  if (field < 0 || rs.IsNull(field)) return d;
  // Text is parsed as a date, while any other storage is read as a day number. Text that fails
  // either check leaves d at its 1.0 default.
  if (rs.GetStorageType(field) == SQLITE_TEXT) {
    OleDateTime parsed;
    if (parsed.ParseDateTime(rs.GetText(field)) && parsed.IsValid()) d = parsed;
  } else {
    d = OleDateTime(rs.GetDouble(field));
  }
  d.SetStatus(OleDateTime::valid);
  return d;
}

// A missing column and a NULL both read as 0. Text goes through atoi, so "12" gives 12 and text
// without leading digits gives 0.
int ReadInt(const CRecordset& rs, const char* name) {
  const int i = rs.FindField(name);
  if (i < 0 || rs.IsNull(i)) return 0;
  if (rs.GetStorageType(i) == SQLITE_TEXT) return std::atoi(rs.GetText(i).c_str());
  return static_cast<int>(rs.GetInt64(i));
}

std::string ReadText(const CRecordset& rs, const char* name) {
  const int i = rs.FindField(name);
  if (i < 0 || rs.IsNull(i)) return std::string();
  return rs.GetText(i);
}

}  // namespace rendodb

namespace {

using rendodb::DayText;
using rendodb::DayValue;

// What an unset validity date is inserted as.
const char* const kNoValidityDay = "1899-12-31 00:00:00";
// How many levels below the root a tree is loaded.
constexpr int kTreeLevels = 4;

// Each field is overwritten, so a NULL column does not keep the struct's default: a NULL 表示幅
// becomes 0, not 70, and a NULL レベル becomes 0, not -1. Flags count as set for any non-zero value,
// which covers both 1 and -1.
_AccountItem ReadItem(const CRecordset& rs) {
  _AccountItem item;
  item.nID = rendodb::ReadInt(rs, "ID");
  item.sName = rendodb::ReadText(rs, "科目名称");
  item.nLevel = rendodb::ReadInt(rs, "レベル");
  item.nParentID = rendodb::ReadInt(rs, "親科目ID");
  item.nKindID = rendodb::ReadInt(rs, "仕分けID");
  item.sHierarchy = rendodb::ReadText(rs, "階層番号");
  item.bHasChild = rendodb::ReadInt(rs, "子フラグ") != 0;
  item.bUseStart = rendodb::ReadInt(rs, "有効開始日使用") != 0;
  item.bUseEnd = rendodb::ReadInt(rs, "有効終了日使用") != 0;
  item.dtStart = rendodb::ReadDate(rs, rs.FindField("有効開始日"));
  item.dtEnd = rendodb::ReadDate(rs, rs.FindField("有効終了日"));
  item.sRemark = rendodb::ReadText(rs, "備考");
  item.nDispWidth = rendodb::ReadInt(rs, "表示幅");
  item.nPrintWidth = rendodb::ReadInt(rs, "印刷幅");
  return item;
}

// Splits at the dots: "2.10." gives {2, 10}. The closing dot adds no empty part, because start
// then equals the text size and the loop ends.
std::vector<int> HierarchyParts(const std::string& text) {
  std::vector<int> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string::npos) dot = text.size();
    parts.push_back(std::atoi(text.substr(start, dot - start).c_str()));
    start = dot + 1;
  }
  return parts;
}

SqlValue Int(int v) { return SqlValue{static_cast<std::int64_t>(v)}; }
SqlValue Text(const std::string& s) { return SqlValue{s}; }

// The validity filters over a range; "?" marks take the dates in the order
// the matching params function gives them. A used date is compared only when
// its flag is set; flags may be stored as 1 or as Jet's -1.
const char* const kValidInRange =
    "((\"有効開始日使用\" = 0 AND \"有効終了日使用\" = 0)"
    " OR ((\"有効開始日使用\" <> 0 AND \"有効終了日使用\" = 0) AND \"有効開始日\" <= ?)"
    " OR ((\"有効開始日使用\" = 0 AND \"有効終了日使用\" <> 0) AND \"有効終了日\" >= ?)"
    " OR ((\"有効開始日使用\" <> 0 AND \"有効終了日使用\" <> 0) AND (\"有効開始日\" <= ? AND \"有効終了日\" >= ?)))";
// Two spans overlap when each starts no later than the other ends, so the first mark takes the end
// of the range and the second its start.
const char* const kBothUsedInRange =
    "(\"有効開始日使用\" <> 0 AND \"有効終了日使用\" <> 0) AND (\"有効開始日\" <= ? AND \"有効終了日\" >= ?)";
// These OR terms have no outer parentheses. That works as a whole WHERE clause, but they would
// need a pair before being joined to another condition with AND, as kValidInRange is in
// LoadChildren.
const char* const kNotValidInRange =
    "((\"有効開始日使用\" <> 0 AND \"有効終了日使用\" = 0) AND \"有効開始日\" > ?)"
    " OR ((\"有効開始日使用\" = 0 AND \"有効終了日使用\" <> 0) AND \"有効終了日\" < ?)"
    " OR ((\"有効開始日使用\" <> 0 AND \"有効終了日使用\" <> 0) AND (\"有効開始日\" > ? OR \"有効終了日\" < ?))";

// The filter as a trace shows it: each "?" replaced by its date.
std::string ShownFilter(const std::string& filter, const std::vector<std::string>& dates) {
  std::string out;
  std::size_t k = 0;
  for (char c : filter) {
    // Marks beyond the given dates stay as "?". The dates must come in the same order as the bound
    // values, or the trace shows a different statement from the one that runs.
    if (c == '?' && k < dates.size()) {
      out += "#" + dates[k++] + "#";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// ---- items and nodes ----

_AccountItem::_AccountItem() : dtStart(1.0), dtEnd(1.0) {}

// Pointers that AddChild returned for nodes below this one dangle afterwards. The node counter is
// not reset, so nodes added later go on from the last number.
void AccountTreeNode::Clear() { m_children.clear(); }

AccountTreeNode* AccountTreeNode::AddChild(const _AccountItem& newItem) {
  AccountTreeNode* root = this;
  while (root->m_parent) root = root->m_parent;
  auto node = std::make_unique<AccountTreeNode>();
  node->item = newItem;
  node->depth = depth + 1;
  // The counter lives in the root, so numbers are unique across the whole tree and follow the
  // order of creation, not the position.
  node->nodeNumber = ++root->m_nodeCounter;
  node->m_parent = this;
  // This must run before push_back, while back() is still the previous sibling. With an empty root
  // hierarchy the first top node becomes "1." and its first child "1.1.". The item's own
  // sHierarchy is not touched.
  node->hierarchy = m_children.empty() ? hierarchy + "1." : NextSiblingNumber(m_children.back()->hierarchy);
  m_children.push_back(std::move(node));
  changed = true;
  // The pointer stays good when more siblings are added: a growing vector moves the unique_ptrs,
  // not the nodes they own.
  return m_children.back().get();
}

void AccountTreeNode::ClearChanged() {
  for (auto& child : m_children) {
    child->changed = false;
    child->ClearChanged();
  }
}

AccountTreeNode* AccountTreeNode::Next() const {
  if (!m_parent) return nullptr;
  const auto& sib = m_parent->m_children;
  // Stops one short of the end, so the last sibling falls through to nullptr. The search is linear
  // in the number of siblings.
  for (std::size_t i = 0; i + 1 < sib.size(); ++i)
    if (sib[i].get() == this) return sib[i + 1].get();
  return nullptr;
}

AccountTreeNode* AccountTreeNode::Previous() const {
  if (!m_parent) return nullptr;
  const auto& sib = m_parent->m_children;
  for (std::size_t i = 1; i < sib.size(); ++i)
    if (sib[i].get() == this) return sib[i - 1].get();
  return nullptr;
}

// Sorting happens in memory because a text comparison would put "10." before "9.". When one number
// list is the start of the other, the shorter sorts first, so a parent precedes its descendants.
void SortByHierarchy(AccountItemList& list) {
  std::stable_sort(list.begin(), list.end(), [](const _AccountItem& a, const _AccountItem& b) {
    const auto pa = HierarchyParts(a.sHierarchy);
    const auto pb = HierarchyParts(b.sHierarchy);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
  });
}

// ---- the table ----

CTableAccountItem::CTableAccountItem() { SetTableName(kTableName); }

CTableAccountItem::CTableAccountItem(CDBConnection* conn) : CTableBase(conn, kTableName) {}

void CTableAccountItem::ResetError() {
  m_nError = 0;
  m_strError.clear();
}

// Appends to the list without clearing it, so callers pass an empty one. The where and order texts
// are pasted in as they stand, which lets callers put "LIMIT 1" behind the order; values belong in
// params, in the order of the "?" marks.
void CTableAccountItem::Query(const std::string& where, const std::vector<SqlValue>& params,
                              const std::string& order, AccountItemList& list) {
  std::string sql = "SELECT * FROM " + TableIdent();
  if (!where.empty()) sql += " WHERE " + where;
  if (!order.empty()) sql += " ORDER BY " + order;
  CRecordset rs = Conn().Execute(sql, params);
  while (!rs.IsEOF()) {
    list.push_back(ReadItem(rs));
    rs.MoveNext();
  }
}

int CTableAccountItem::GetItem(int id, _AccountItem& item) {
  ResetError();
  AccountItemList list;
  Query("\"ID\" = ?", {Int(id)}, "", list);
  if (list.empty()) {
    m_nError = ERR_RECORD_NOT_FOUND;
    return m_nError;
  }
  item = list.front();
  return 0;
}

int CTableAccountItem::SelectItems(const std::string& filter, const std::string& order, AccountItemList& list) {
  ResetError();
  list.clear();
  // Only this exact order text switches to the numeric sort. The ORDER BY is then left out, and
  // rows with equal numbers keep the order in which the query returned them.
  const bool byHierarchy = order == "階層番号";
  Query(filter, {}, byHierarchy ? std::string() : order, list);
  if (byHierarchy) SortByHierarchy(list);
  return 0;
}

int CTableAccountItem::Add(_AccountItem& item, int* newId) {
  ResetError();
  const std::string sql = "INSERT INTO " + TableIdent() +
                          " (\"科目名称\", \"レベル\", \"子フラグ\", \"親科目ID\", \"仕分けID\", \"階層番号\","
                          " \"有効開始日使用\", \"有効終了日使用\", \"表示幅\", \"印刷幅\", \"有効開始日\", \"有効終了日\")"
                          " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  // An unset date is inserted as a fixed day, while UpdateItem writes NULL for it. ReadDate gives
  // 1.0 for both.
  const auto day = [](const OleDateTime& d) { return d.IsValid() ? DayValue(d) : Text(kNoValidityDay); };
  // The values must follow the column list above, where the widths come before the dates;
  // UpdateItem has them the other way round.
  const std::vector<SqlValue> params = {
      Text(item.sName),       Int(item.nLevel),         Int(item.bHasChild ? 1 : 0), Int(item.nParentID),
      Int(item.nKindID),      Text(item.sHierarchy),    Int(item.bUseStart ? 1 : 0), Int(item.bUseEnd ? 1 : 0),
      Int(item.nDispWidth),   Int(item.nPrintWidth),    day(item.dtStart),           day(item.dtEnd)};
  int id = 0;
  InTransaction(
      "CTableAccountItem::Add",
      [&] {
        Conn().Execute(sql, params);
        id = static_cast<int>(Conn().LastInsertId());
        return 0;
      },
      kErrAdd);
  // The caller's item gets its ID only after the transaction call has returned, so an exception
  // leaves it unchanged.
  item.nID = id;
  if (newId) *newId = id;
  return 0;
}

int CTableAccountItem::UpdateItem(const _AccountItem& item) {
  ResetError();
  const auto day = [](const OleDateTime& d) { return DayValue(d); };  // not valid: NULL
  const std::string sql = "UPDATE " + TableIdent() +
                          " SET \"科目名称\" = ?, \"レベル\" = ?, \"子フラグ\" = ?, \"親科目ID\" = ?, \"仕分けID\" = ?,"
                          " \"階層番号\" = ?, \"有効開始日使用\" = ?, \"有効終了日使用\" = ?, \"有効開始日\" = ?,"
                          " \"有効終了日\" = ?, \"表示幅\" = ?, \"印刷幅\" = ?, \"備考\" = ? WHERE \"ID\" = ?";
  // Follows the SET list in order, with the ID last for the WHERE. An empty remark is stored as
  // NULL, which ReadText turns back into an empty string.
  const std::vector<SqlValue> params = {
      Text(item.sName),      Int(item.nLevel),         Int(item.bHasChild ? 1 : 0), Int(item.nParentID),
      Int(item.nKindID),     Text(item.sHierarchy),    Int(item.bUseStart ? 1 : 0), Int(item.bUseEnd ? 1 : 0),
      day(item.dtStart),     day(item.dtEnd),          Int(item.nDispWidth),        Int(item.nPrintWidth),
      item.sRemark.empty() ? SqlValue{} : Text(item.sRemark), Int(item.nID)};
  return UpdateStatement(sql, params);
}

// The shown text serves the trace alone; the statement runs with filter and params. A database
// error is traced and then passed on to the caller.
int CTableAccountItem::DeleteWith(const char* where, const std::string& filter, const std::vector<SqlValue>& params,
                                  const std::string& shown) {
  ResetError();
  WriteTrace("%s sFilter = <%s>\n", where, shown.c_str());
  try {
    ExecuteInTransaction("DELETE FROM " + TableIdent() + " WHERE " + filter, params);
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Delete) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

// For the range 2024-04-01 to 2024-04-30, an item valid from 2024-03-10 to 2024-04-05 is deleted:
// it starts by the 30th and ends on or after the 1st. Items using one date or none do not match.
// An invalid from or to binds NULL, and then no row matches.
int CTableAccountItem::DeleteRangeIn(const OleDateTime& from, const OleDateTime& to) {
  return DeleteWith("[CTableAccountItem::DeleteRangeIn]", kBothUsedInRange, {DayValue(to), DayValue(from)},
                    ShownFilter(kBothUsedInRange, {DayText(to), DayText(from)}));
}

// With a range ending 2024-04-30, an item that uses only a start date of 2024-05-01 is deleted.
// Items that use neither date match none of the terms and stay.
int CTableAccountItem::DeleteRangeOut(const OleDateTime& from, const OleDateTime& to) {
  const std::vector<SqlValue> params = {DayValue(to), DayValue(from), DayValue(to), DayValue(from)};
  return DeleteWith("[CTableAccountItem::DeleteRangeOut]", kNotValidInRange, params,
                    ShownFilter(kNotValidInRange, {DayText(to), DayText(from), DayText(to), DayText(from)}));
}

int CTableAccountItem::GetPath(int id, std::vector<_AccountItem>& path) {
  ResetError();
  try {
    _AccountItem item;
    if (GetItem(id, item) != 0) return m_nError;
    // Levels count from 1, so a level of 0 or below is treated as 1 and goes to slot 0.
    const int n = std::max(1, item.nLevel);
    // The vector only grows. Slots past the item's level keep what the caller had in them.
    if (path.size() < static_cast<std::size_t>(n)) path.resize(static_cast<std::size_t>(n));
    path[static_cast<std::size_t>(n - 1)] = item;
    if (n >= 2) {
      _AccountItem parent;
      if (GetItem(item.nParentID, parent) != 0) return m_nError;
      path[static_cast<std::size_t>(n - 2)] = parent;
      // A level 3 item sits in path[2], its parent in path[1] and its grandparent in path[0].
      if (n == 3) {
        _AccountItem grand;
        if (GetItem(parent.nParentID, grand) != 0) return m_nError;
        path[0] = grand;
      }
    }
  } catch (const CDbError& e) {
    m_strError = e.Description();
    m_nError = kErrQuery;
  }
  return m_nError;
}

void CTableAccountItem::LoadChildren(AccountTreeNode& node, int levelsLeft, const std::string& rangeFilter,
                                     const std::vector<SqlValue>& rangeParams) {
  // Bounds the recursion: LoadTreeWith starts it with 3 for the top items, whose children get 2,
  // and so on down to 0.
  if (levelsLeft <= 0) return;
  std::string where = "\"レベル\" = ? AND \"親科目ID\" = ?";
  // A child must name this node as parent and also be exactly one level deeper. The range dates
  // are appended after these two values because their marks come last in the text.
  std::vector<SqlValue> params = {Int(node.item.nLevel + 1), Int(node.item.nID)};
  if (!rangeFilter.empty()) {
    where += " AND " + rangeFilter;
    params.insert(params.end(), rangeParams.begin(), rangeParams.end());
  }
  AccountItemList list;
  Query(where, params, "", list);
  SortByHierarchy(list);
  // An item that the range filter dropped is not visited, so its whole subtree stays out even
  // where deeper items are valid.
  for (const auto& child : list) {
    AccountTreeNode* added = node.AddChild(child);
    LoadChildren(*added, levelsLeft - 1, rangeFilter, rangeParams);
  }
}

int CTableAccountItem::LoadTreeWith(AccountTreeNode& root, const std::string& rangeFilter,
                                    const std::vector<SqlValue>& rangeParams, const char* where) {
  ResetError();
  // The old nodes are gone even when the load then fails; after an error the tree holds whatever
  // was added so far.
  root.Clear();
  try {
    AccountItemList top;
    Query("\"親科目ID\" = 0", {}, "", top);
    SortByHierarchy(top);
    std::vector<AccountTreeNode*> added;
    // All top items are added before any child is loaded, so in a new tree with two of them they
    // are nodes 1 and 2, and the first child loaded is node 3.
    for (const auto& item : top) added.push_back(root.AddChild(item));
    for (AccountTreeNode* node : added) LoadChildren(*node, kTreeLevels - 1, rangeFilter, rangeParams);
    // AddChild marks each parent as changed, so the flags are cleared once loading is done; later
    // additions then stand out.
    root.ClearChanged();
  } catch (const CDbError& e) {
    m_strError = e.Description();
    m_nError = kErrQuery;
    WriteTrace("%s *** Com ERROR ***[%s]\n", where, e.what());
  }
  return m_nError;
}

int CTableAccountItem::LoadTree(AccountTreeNode& root) {
  return LoadTreeWith(root, std::string(), {}, "[CTableAccountItem::LoadTree]");
}

int CTableAccountItem::LoadTreeInRange(AccountTreeNode& root, const OleDateTime& from, const OleDateTime& to) {
  // The end of the range goes with each start date comparison and its start with each end date
  // comparison, giving to, from, to, from for the four marks.
  const std::vector<SqlValue> params = {DayValue(to), DayValue(from), DayValue(to), DayValue(from)};
  return LoadTreeWith(root, kValidInRange, params, "[CTableAccountItem::LoadTreeInRange]");
}

namespace {
template <typename F>
void PostOrder(AccountTreeNode& node, F&& write) {
  // Children are written before their parent. Callers start from the root's children, because the
  // root itself is an empty node without a row.
  for (auto& child : node.Children()) PostOrder(*child, write);
  write(node);
}
}  // namespace

int CTableAccountItem::SaveTree(AccountTreeNode& root) {
  ResetError();
  int first = 0;
  InTransaction("CTableAccountItem::SaveTree", [&] {
    for (auto& top : root.Children())
      PostOrder(*top, [&](AccountTreeNode& node) {
        // UpdateItem resets m_nError for every node, so the first failing code is kept in a local
        // and stored at the end. A failing node does not stop the walk. The item's own sHierarchy
        // is written here, not the computed node.hierarchy.
        const int code = UpdateItem(node.item);
        if (code != 0 && first == 0) first = code;
      });
    return 0;
  });
  m_nError = first;
  return m_nError;
}

int CTableAccountItem::SaveHierarcky(AccountTreeNode& root) {
  ResetError();
  return InTransaction("CTableAccountItem::SaveHierarcky", [&] {
    for (auto& top : root.Children())
      PostOrder(*top, [&](AccountTreeNode& node) {
        // Copies the computed number into the item as well, so that a later SaveTree writes the
        // same text and does not bring the old one back.
        node.item.sHierarchy = node.hierarchy;
        Conn().Execute("UPDATE " + TableIdent() + " SET \"階層番号\" = ? WHERE \"ID\" = ?",
                       {Text(node.hierarchy), Int(node.item.nID)});
      });
    return 0;
  });
}

int CTableAccountItem::SearchByName(const std::string& text, AccountItemList& list) {
  ResetError();
  list.clear();
  std::string pattern = "%";
  for (char c : text) {
    // Escapes the LIKE wildcards and the escape character itself, so they match literally: "5%"
    // becomes "%5\%%". An empty text gives "%%", which matches every name that is not NULL.
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  Query("\"科目名称\" LIKE ? ESCAPE '\\'", {Text(pattern)}, "\"科目名称\"", list);
  return 0;
}

// Returns 0 whether or not a child exists; an empty list is the sign that there is none.
int CTableAccountItem::FindChild(int parentId, const std::string& name, AccountItemList& list) {
  ResetError();
  list.clear();
  Query("\"親科目ID\" = ? AND \"科目名称\" = ?", {Int(parentId), Text(name)}, "\"ID\" LIMIT 1", list);
  return 0;
}

int CTableAccountItem::FindChildID(int parentId, const std::string& name) {
  ResetError();
  try {
    AccountItemList list;
    Query("\"親科目ID\" = ? AND \"科目名称\" = ?", {Int(parentId), Text(name)}, "\"ID\" LIMIT 1", list);
    return list.empty() ? -1 : list.front().nID;
  } catch (const CDbError& e) {
    m_strError = e.Description();
    m_nError = kErrQuery;
    // Both a missing child and a failed query give -1; m_nError is 0 for the first and kErrQuery
    // for the second.
    return -1;
  }
}

// Goes by the stored 子フラグ, not by a count of rows: a flagged item without child rows adds nothing,
// and an unflagged one counts as a leaf. There is no depth limit, so the parent links must not
// form a loop.
void CTableAccountItem::CollectLeaves(int parentId, std::vector<unsigned>& ids) {
  AccountItemList children;
  Query("\"親科目ID\" = ?", {Int(parentId)}, "\"ID\"", children);
  for (const auto& child : children) {
    if (child.bHasChild)
      CollectLeaves(child.nID, ids);
    else
      ids.push_back(static_cast<unsigned>(child.nID));
  }
}

int CTableAccountItem::GetLeafIDs(int parentId, std::vector<unsigned>& ids) {
  ResetError();
  ids.clear();
  CollectLeaves(parentId, ids);
  return 0;
}

int CTableAccountItem::GetRoot(int kindId, _AccountItem& item) {
  ResetError();
  AccountItemList list;
  Query("\"仕分けID\" = ? AND \"親科目ID\" = 0", {Int(kindId)}, "\"ID\" LIMIT 1", list);
  // The result is 0 even without a match, so a caller has to preset the item to be able to tell.
  if (!list.empty()) item = list.front();
  return 0;
}

// Counts the actual child rows and does not look at the parent's 子フラグ.
int CTableAccountItem::HasNoChildren(int parentId, bool* none) {
  ResetError();
  CRecordset rs = Conn().Execute("SELECT COUNT(*) FROM " + TableIdent() + " WHERE \"親科目ID\" = ?", {Int(parentId)});
  if (none) *none = rs.IsEOF() || rs.GetInt64(0) == 0;
  return 0;
}
