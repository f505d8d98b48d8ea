/*
 * Loads patient IDs, builds a three-level tree from them (patients, first-visit charts, return
 * visits) and keeps it in step with later changes. DoLoad or DoLoadPerson fills m_personIds;
 * MakeTree then fetches records until the window is full, and AddPersonNodes carries on from
 * m_marker, the last patient put into the tree. Charts are fetched when their parent is first
 * needed, and info.filled records that this was done. SelChanging and SelectNode work as a pair:
 * the first closes the m_selectReady gate, the second reads the records and opens it again. The
 * Add, Remove and Change methods edit the nodes, and several return the node for the caret.
 */
#include "PatientTreeModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DovraRequest.h"
#include "IniDovraRequest.h"
#include "PersonRequest.h"
#include "SearchRequest.h"
#include "ZvDate.h"

namespace {

// Text that is empty or not a number gives 0, which the callers treat as "no ID".
int IdItem(const CDovraDataBase& record, std::string_view key) {
  return std::atoi(record.ItemText(key).c_str());
}

// A record's date item as the tree shows it: "2026年 1月 5日(月)".
std::string DateText(const CDovraDataBase& record, std::string_view key) {
  // An unreadable or invalid date becomes an empty text, which DayOf later reads as 0, so such a
  // chart sorts behind the dated ones.
  CZvDate date;
  if (!date.ParseDateTime(record.ItemText(key)) || !date.IsValid()) return std::string();
  return date.FormatJapaneseWithWeekday(0);
}

// The day of a date text the tree wrote, as yyyymmdd; 0 when unreadable.
long DayOf(const std::string& text) {
  // %d skips leading blanks, so the padded "2026年 1月 5日(月)" still gives 20260105. The weekday
  // after 日 is not looked at, since the third number has been read by then.
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d年%d月%d日", &y, &m, &d) != 3) return 0;
  return y * 10000L + m * 100L + d;
}

// The single space after the number is what LeadingNumber and AfterFirstSpace split on, so a chart
// label has to keep this form to be renumbered.
std::string Numbered(int number, const std::string& rest) {
  return std::to_string(number) + " " + rest;
}

// The label's leading number (the part before its first space).
int LeadingNumber(const std::string& label) { return std::atoi(label.c_str()); }

std::string AfterFirstSpace(const std::string& label) {
  auto space = label.find(' ');
  return space == std::string::npos ? std::string() : label.substr(space + 1);
}

}  // namespace

// ---------------------------------------------------------------- source

int RequestTreeSource::GetIdList(const std::string& order, std::vector<int>& ids) {
  // The source passes calls on to the request object for the kind of record and hands back its
  // code unchanged; the model takes 0 as success.
  return m_person.GetIdList(order, ids);
}
int RequestTreeSource::GetIdList2(const std::string& column, const std::string& value,
                              const std::string& order, std::vector<int>& ids) {
  return m_person.GetIdList2(column, value, order, ids);
}
int RequestTreeSource::GetPerson(int id, CPerson& record) { return m_person.GetById(id, record); }
int RequestTreeSource::GetIniDovra(int id, CIniDovraData& record) {
  return m_iniDovra.GetById(id, record);
}
int RequestTreeSource::GetReDovra(int id, CDovraData& record) { return m_dovra.GetById(id, record); }
int RequestTreeSource::GetIniDovraList(int personId, const std::string& order,
                                   std::vector<CIniDovraData>& list) {
  return m_iniDovra.GetAll(personId, order, list);
}
int RequestTreeSource::GetReDovraList(int iniDovraId, const std::string& order,
                                  std::vector<CDovraData>& list) {
  return m_dovra.GetAll(iniDovraId, order, list);
}

int RequestTreeSource::GetPersonList(const std::string& column, const std::string& value, const std::string& order,
                                     std::vector<CPerson>& list) {
  return m_person.GetList(column, value, order, list);
}
int RequestTreeSource::GetSearchList(const CSearchConditions& conditions, const std::string& order,
                                     std::vector<CPersonTreeElem>& list) {
  return m_search.GetSearchList(conditions, order, list);
}

// ---------------------------------------------------------------- nodes

int PatientTreeNode::Index() const {
  // The hidden root has no parent and counts as 0. The position is searched for anew at each call,
  // so it stays right after insertions and removals, at the cost of a walk over the siblings.
  if (!parent) return 0;
  for (std::size_t i = 0; i < parent->children.size(); ++i)
    if (parent->children[i].get() == this) return static_cast<int>(i);
  return 0;
}

PatientTreeNode* PatientTreeNode::NextSibling() const {
  if (!parent) return nullptr;
  std::size_t i = static_cast<std::size_t>(Index()) + 1;
  return i < parent->children.size() ? parent->children[i].get() : nullptr;
}

PatientTreeNode* PatientTreeNode::PrevSibling() const {
  if (!parent) return nullptr;
  int i = Index();
  return i > 0 ? parent->children[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

// ---------------------------------------------------------------- labels

std::string PatientTreeModel::GetOrderClause() const {
  // The clause goes with the ID list, person list and search requests, so the source delivers the
  // patients in tree order and the model does no sorting of patients itself.
  return std::string(sortKind == 1 ? "ID" : "フリガナ") + (sortDirection == 1 ? " DESC" : " ASC");
}

// Prefix 1 puts the ID in eight digits before the reading: ID 12 gives "00000012 ヤマダ". Prefix 2
// puts the running number there, "3 ヤマダ", unless the number is -1, which stands for a patient
// without one. Any other prefix leaves the reading alone.
std::string PatientTreeModel::MakePersonLabel(int prefix, int address, const TreeNodeInfo& info,
                                              int number) {
  std::string label;
  if (prefix == 1) {
    char id[32];
    std::snprintf(id, sizeof id, "%08d", info.personId);
    label = std::string(id) + " " + info.furigana;
  } else if (prefix == 2 && number != -1) {
    label = Numbered(number, info.furigana);
  } else {
    label = info.furigana;
  }
  if (address) label += " " + info.address;
  return label;
}

std::string PatientTreeModel::RelabelPersonNode(int prefix, const PatientTreeNode& node) const {
  // Outside prefix 2 the label does not use the number, so 0 is passed as a filler.
  if (prefix != 2) return MakePersonLabel(prefix, labelAddress, node.info, 0);
  // The running number is known from the old label alone, so it is cut out there and kept: "3 ヤマダ"
  // with the new reading タナカ becomes "3 タナカ".
  auto space = node.label.find(' ');
  std::string label = space == std::string::npos ? node.info.furigana
                                                 : node.label.substr(0, space) + " " + node.info.furigana;
  if (labelAddress) label += " " + node.info.address;
  return label;
}

// Numbers the patients afresh from 1 in tree order, which also gives a number to a patient that
// AddNewPerson added without one.
void PatientTreeModel::RelabelAll() {
  int number = 1;
  for (auto& person : m_root.children)
    person->label = MakePersonLabel(labelPrefix, labelAddress, person->info, number++);
}

void PatientTreeModel::ShowError(int code) {
  // Without an errorText callback the bare code is shown, so a failure is still reported.
  if (onMessage) onMessage(errorText ? errorText(code) : std::to_string(code));
}

// Unlike ShowError this also sets m_loadFailed, which the Add and Change methods clear on entry,
// so the flag tells how the latest of those calls went.
void PatientTreeModel::Fail(const std::string& message) {
  m_loadFailed = true;
  if (onMessage) onMessage(message);
}

// ---------------------------------------------------------------- loading

namespace {
std::string CountText(std::size_t count) {
  char text[96];
  // The fixed text takes 39 bytes in UTF-8 and an int at most 11 more, so 96 bytes are enough.
  std::snprintf(text, sizeof text, "個人情報該当件数は%d件です。", static_cast<int>(count));
  return text;
}
}  // namespace

// Fetches IDs without building nodes; MakeTree has to follow. With quiet the hit count and the
// "nothing found" message are left out, but errors are still shown. Finding nobody is a success
// and returns 0 with an empty list.
int PatientTreeModel::DoLoad(bool quiet) {
  m_personIds.clear();
  m_personElems.clear();
  m_searchHits.clear();
  // end() means that no patient is in the tree yet. AddPersonNodes reads the same value as
  // "nothing more to add", so MakeTree must have moved the marker before more patients can be
  // appended.
  m_marker = m_personIds.end();
  m_loadFailed = false;
  if (mode == 1) {
    std::vector<CPersonTreeElem> found;
    const int code = m_source.GetSearchList(conditions, GetOrderClause(), found);
    if (code != 0) {
      ShowError(code);
      return -1;
    }
    if (!quiet) {
      if (!found.empty()) {
        if (onSpeak) onSpeak(CountText(found.size()));
      } else if (onMessage) {
        onMessage("対象データがありませんでした。");
      }
    }
    // Only the IDs are kept: every record is fetched again when the tree
    // shows it, and the whole records of a search that finds every patient
    // would fill hundreds of megabytes.
    for (const CPersonTreeElem& element : found) {
      const int personId = IdItem(element.person, "ID");
      // The hits are kept per patient as pairs of a first-visit ID and its visit IDs, such as (7,
      // {31, 32}). MakeSearchTree looks them up by patient ID when it fetches the records.
      ChartHits& charts = m_searchHits[personId];
      for (const CDovraTree& chart : element.charts) {
        std::vector<int> visits;
        for (const CDovraData& visit : chart.visits) visits.push_back(IdItem(visit, "ID"));
        charts.emplace_back(IdItem(chart.iniData, "ID"), std::move(visits));
      }
      m_personIds.push_back({personId, 0});
    }
    return 0;
  }
  std::vector<int> ids;
  int code;
  if (!nameSearch.empty()) {
    // nameSearch has the form "column=value". Without "=" the whole text is the column and the
    // value stays empty.
    auto eq = nameSearch.find('=');
    std::string column = nameSearch.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : nameSearch.substr(eq + 1);
    std::string wide;
    // Half-width spaces become full-width ones before the search. Going byte by byte is sound in
    // UTF-8, where the byte of an ASCII space does not occur inside a longer character.
    for (char c : value) wide += c == ' ' ? std::string("　") : std::string(1, c);
    code = m_source.GetIdList2(column, wide, GetOrderClause(), ids);
  } else {
    code = m_source.GetIdList(GetOrderClause(), ids);
  }
  if (code != 0) {
    m_loadFailed = true;
    ShowError(code);
    return -1;
  }
  for (int id : ids) m_personIds.push_back({id, 0});
  if (!quiet && onSpeak) onSpeak(ids.empty() ? std::string("該当する個人情報はありませんでした。") : CountText(ids.size()));
  return 0;
}

// Loads the patients that match "column=value" and returns 0, -1 or -2. When nobody matches, an
// unknown 顧客ID ends with a message, while any other column leads to the question whether to
// register the patient. Declining returns 0 with an empty list, so the caller builds an empty
// tree.
int PatientTreeModel::DoLoadPerson(const std::string& text) {
  m_personIds.clear();
  m_personElems.clear();
  m_marker = m_personIds.end();
  m_loadFailed = false;
  const auto eq = text.find('=');
  const std::string column = text.substr(0, eq);
  std::string value;
  if (eq != std::string::npos) {
    // Names typed in the other program may hold spaces of either width.
    const std::string rest = text.substr(eq + 1);
    // Spaces of both widths are dropped. The full-width one takes three bytes in UTF-8: i moves on
    // by two here and the loop adds the third.
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == ' ') continue;
      if (rest.compare(i, 3, "　") == 0) {
        i += 2;
        continue;
      }
      value += rest[i];
    }
  }
  std::vector<CPerson> found;
  const int code = m_source.GetPersonList(column, value, GetOrderClause(), found);
  if (code != 0) {
    m_loadFailed = true;
    ShowError(code);
    return -1;
  }
  if (!found.empty()) {
    if (onSpeak) onSpeak(CountText(found.size()));
    for (const CPerson& person : found) {
      m_personElems.emplace_back(person);
      m_personIds.push_back({IdItem(person, "ID"), 0});
    }
    return 0;
  }
  if (column == "顧客ID") {
    if (onMessage) onMessage("該当データは取得できません。");
    return -1;
  }
  // Without an onAskYesNo callback this counts as a refusal and no form is opened.
  if (onAskYesNo && onAskYesNo("該当データは見つかりませんでした。\nこの情報を登録しますか？")) {
    if (onRegister) onRegister(column, value);
    return -2;
  }
  return 0;
}

// The cached work IDs are reset with the nodes, so the next SelectNode reads the chart and patient
// again instead of trusting records from the old tree. onRemoving is not called here, so whoever
// holds node pointers has to drop them itself.
void PatientTreeModel::ClearTree() {
  m_root.children.clear();
  top = nullptr;
  selection.Clear();
  m_workPersonId = m_workIniDovraId = 0;
}

// Builds the first window from the loaded IDs; a search result goes to MakeSearchTree instead.
// When a fetch fails it returns -1, the nodes added so far stay, and top remains null, which
// ExpandPass takes as the first row.
int PatientTreeModel::MakeTree(int visibleRows) {
  ClearTree();
  if (mode == 1) return MakeSearchTree(visibleRows);
  PatientTreeNode* first = nullptr;
  for (auto it = m_personIds.begin(); it != m_personIds.end(); ++it) {
    CPerson record;
    int code = m_source.GetPerson(it->id, record);
    if (code != 0) {
      ShowError(code);
      return -1;
    }
    m_personElems.emplace_back(record);
    PatientTreeNode* node = AddPersonNode(nullptr, record, static_cast<int>(m_root.children.size()));
    if (!first) first = node;
    // State 2 marks an entry whose patient is in the tree; AddPersonNodes skips such entries.
    it->state = 2;
    m_marker = it;
    // The count is the number of rows above the new node, so with visibleRows 10 the loop ends at
    // the eleventh patient.
    if (CountRowsBetween(first, node) >= visibleRows) break;
  }
  // top must be set before ExpandTree, which fills the patients from that row downwards.
  top = FirstTop();
  ExpandTree(expandLevel, visibleRows);
  return 0;
}

// The patients found with the charts that matched, each record fetched again
// as the tree shows it, until a window is full.
int PatientTreeModel::MakeSearchTree(int visibleRows) {
  static const ChartHits kNoCharts;
  for (auto it = m_personIds.begin(); it != m_personIds.end(); ++it) {
    const auto hit = m_searchHits.find(it->id);
    const ChartHits& charts = hit == m_searchHits.end() ? kNoCharts : hit->second;
    CPersonTreeElem element;
    int code = m_source.GetPerson(it->id, element.person);
    if (code != 0) {
      ShowError(code);
      return -1;
    }
    PatientTreeNode* person = AddPersonNode(nullptr, element.person, static_cast<int>(m_root.children.size()));
    it->state = 2;
    m_marker = it;
    for (std::size_t i = 0; i < charts.size(); ++i) {
      CDovraTree chart;
      code = m_source.GetIniDovra(charts[i].first, chart.iniData);
      if (code != 0) {
        ShowError(code);
        return -1;
      }
      PatientTreeNode* ini = AddIniDovraNode(*person, chart.iniData, static_cast<int>(i));
      // Marking the node as filled keeps FillPerson from treating the matched charts as still to
      // be fetched.
      person->info.filled = 1;
      const std::vector<int>& visits = charts[i].second;
      chart.visits.resize(visits.size());
      for (std::size_t k = 0; k < visits.size(); ++k) {
        code = m_source.GetReDovra(visits[k], chart.visits[k]);
        if (code != 0) {
          ShowError(code);
          return -1;
        }
        AddReDovraNode(*ini, chart.visits[k], static_cast<int>(k));
        ini->info.filled = 1;
      }
      element.charts.push_back(std::move(chart));
    }
    m_personElems.push_back(std::move(element));
    // The open flags must be set before the rows are counted, because a closed patient takes one
    // row whatever lies under it.
    ApplyLevel(*person, expandLevel);
    if (CountRowsBetween(FirstTop(), person) >= visibleRows) break;
  }
  top = FirstTop();
  return 0;
}

// Takes ownership of the node and returns a plain pointer to it. Nodes are held by unique_ptr, so
// that pointer stays valid when the siblings shift in their container, until the node itself is
// removed. A position beyond the end is cut to the end.
PatientTreeNode* PatientTreeModel::Insert(PatientTreeNode& parent, std::size_t at,
                                          std::unique_ptr<PatientTreeNode> node) {
  node->parent = &parent;
  at = std::min(at, parent.children.size());
  auto* raw = node.get();
  parent.children.insert(parent.children.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
  return raw;
}

// Inserts behind `after`, or at the end when it is null. index is zero-based and affects the label
// number alone: index 0 gives "1 ...".
PatientTreeNode* PatientTreeModel::AddPersonNode(PatientTreeNode* after, const CPerson& record,
                                                 int index) {
  auto node = std::make_unique<PatientTreeNode>();
  node->info.kind = kPerson;
  node->info.personId = IdItem(record, "ID");
  node->info.name = record.ItemText("名前");
  node->info.furigana = record.ItemText("フリガナ");
  node->info.address = record.ItemText("住所１");
  node->label = MakePersonLabel(labelPrefix, labelAddress, node->info, index + 1);
  std::size_t at = after ? static_cast<std::size_t>(after->Index()) + 1 : m_root.children.size();
  return Insert(m_root, at, std::move(node));
}

PatientTreeNode* PatientTreeModel::AddIniDovraNode(PatientTreeNode& parent,
                                                   const CIniDovraData& record, int index) {
  auto node = std::make_unique<PatientTreeNode>();
  node->info.kind = kIniDovra;
  node->info.personId = parent.info.personId;
  node->info.furigana = parent.info.furigana;
  node->info.name = parent.info.name;
  // For a first-visit chart both IDs are the same. RemoveIniDovra depends on this when it searches
  // by recordId.
  node->info.iniDovraId = node->info.recordId = IdItem(record, "ID");
  node->info.firstDate = node->info.nodeDate = DateText(record, "初診日");
  node->label = Numbered(index + 1, record.ItemText("主訴・病名") + " " + node->info.firstDate);
  return Insert(parent, parent.children.size(), std::move(node));
}

PatientTreeNode* PatientTreeModel::AddReDovraNode(PatientTreeNode& parent, const CDovraData& record,
                                                  int index) {
  auto node = std::make_unique<PatientTreeNode>();
  // The parent's info is copied whole to bring the patient and first-visit fields along; what
  // belongs to the visit itself is overwritten below.
  node->info = parent.info;
  node->info.kind = kReDovra;
  node->info.recordId = IdItem(record, "ID");
  node->info.nodeDate = DateText(record, "診療日");
  // The copy may have brought the chart's filled mark, which is about the chart's children and not
  // this visit.
  node->info.filled = 0;
  node->label = Numbered(index + 1, node->info.nodeDate);
  return Insert(parent, parent.children.size(), std::move(node));
}

void PatientTreeModel::AddIniDovraNodes(PatientTreeNode& person, bool withReturnVisits) {
  if (mode == 1) return;  // a search result shows only the charts that matched
  std::vector<CIniDovraData> charts;
  // The newest chart comes first. InsertChartByDate relies on this order when it looks for the
  // place of a new chart.
  int code = m_source.GetIniDovraList(person.info.personId, "初診日 DESC", charts);
  if (code != 0) {
    ShowError(code);
    return;
  }
  for (std::size_t i = 0; i < charts.size(); ++i) {
    PatientTreeNode* ini = AddIniDovraNode(person, charts[i], static_cast<int>(i));
    if (withReturnVisits && !ini->info.filled) {
      AddReDovraNodes(*ini);
      ini->info.filled = 1;
    }
  }
}

void PatientTreeModel::AddReDovraNodes(PatientTreeNode& ini) {
  if (mode == 1) return;
  std::vector<CDovraData> visits;
  int code = m_source.GetReDovraList(ini.info.iniDovraId, "診療日 DESC", visits);
  if (code != 0) {
    char where[96];
    // The message names the patient and chart, because one expansion may fetch visits for many
    // charts and the code alone would not tell which one failed.
    std::snprintf(where, sizeof where, "\n  顧客番号 = %d カルテ番号 = %d\n", ini.info.personId,
                  ini.info.iniDovraId);
    if (onMessage) onMessage((errorText ? errorText(code) : std::to_string(code)) + where);
    return;
  }
  for (std::size_t i = 0; i < visits.size(); ++i)
    AddReDovraNode(ini, visits[i], static_cast<int>(i));
}

// ---------------------------------------------------------------- walking

PatientTreeNode* PatientTreeModel::FirstTop() const {
  return m_root.children.empty() ? nullptr : m_root.children.front().get();
}

// Goes to the first child of an open node, otherwise to the next sibling of the node or of its
// nearest ancestor that has one. After the last row it returns null.
PatientTreeNode* PatientTreeModel::NextVisible(const PatientTreeNode* node) const {
  if (!node) return nullptr;
  if (node->expanded && !node->children.empty()) return node->children.front().get();
  for (const PatientTreeNode* n = node; n && n != &m_root; n = n->parent)
    if (PatientTreeNode* next = n->NextSibling()) return next;
  return nullptr;
}

// The reverse of NextVisible: the row above is the last open descendant of the previous sibling,
// or the parent when there is none. The hidden root is not a row, so the first patient gives null.
PatientTreeNode* PatientTreeModel::PrevVisible(const PatientTreeNode* node) const {
  if (!node) return nullptr;
  PatientTreeNode* prev = node->PrevSibling();
  if (!prev) return node->parent == &m_root ? nullptr : node->parent;
  while (prev->expanded && !prev->children.empty()) prev = prev->children.back().get();
  return prev;
}

// The same node gives 0, the row below gives 1. The result is -1 when `to` is null, lies above
// `from` or is hidden in a closed node, so callers comparing with visibleRows simply go on.
int PatientTreeModel::CountRowsBetween(const PatientTreeNode* from, const PatientTreeNode* to) const {
  int rows = 0;
  for (const PatientTreeNode* n = from; n; n = NextVisible(n), ++rows)
    if (n == to) return rows;
  return -1;
}

int PatientTreeModel::VisibleRowOf(const PatientTreeNode* node) const {
  return CountRowsBetween(FirstTop(), node);
}

// Rows count from 0. A negative row or one past the last gives null.
PatientTreeNode* PatientTreeModel::NodeAtRow(int row) const {
  PatientTreeNode* n = FirstTop();
  for (int i = 0; n && i < row; ++i) n = NextVisible(n);
  return row < 0 ? nullptr : n;
}

int PatientTreeModel::VisibleCount() const {
  int count = 0;
  for (PatientTreeNode* n = FirstTop(); n; n = NextVisible(n)) ++count;
  return count;
}

// The last row under a node: only open nodes show their children.
PatientTreeNode* PatientTreeModel::GetLastDescendant(PatientTreeNode* node) const {
  while (node && node->expanded && !node->children.empty()) node = node->children.back().get();
  return node;
}

// Climbing by kind relies on the patient kind having a lower value than both chart kinds.
PatientTreeNode* PatientTreeModel::GetPersonNodeOf(PatientTreeNode* node) {
  while (node && node->info.kind > kPerson) node = node->parent;
  return node;
}

PatientTreeNode* PatientTreeModel::FindPersonNode(int personId) const {
  for (auto& n : m_root.children)
    if (n->info.personId == personId) return n.get();
  return nullptr;
}

// Searches the nodes present in the tree and fetches nothing, so a chart of a patient who is not
// filled yet is not found.
PatientTreeNode* PatientTreeModel::FindIniDovraNode(int personId, int iniDovraId) const {
  PatientTreeNode* person = FindPersonNode(personId);
  if (!person) return nullptr;
  for (auto& n : person->children)
    if (n->info.iniDovraId == iniDovraId) return n.get();
  return nullptr;
}

PatientTreeNode* PatientTreeModel::FindIniDovraOf(const CDovraData& record) const {
  // A return-visit record need not carry its patient's ID: then any patient's
  // chart with that first-visit ID is the one.
  int personId = IdItem(record, "顧客ID");
  int iniDovraId = IdItem(record, "初診ID");
  if (personId) return FindIniDovraNode(personId, iniDovraId);
  for (auto& person : m_root.children)
    if (PatientTreeNode* ini = FindIniDovraNode(person->info.personId, iniDovraId)) return ini;
  return nullptr;
}

PatientTreeNode* PatientTreeModel::FindReDovraNode(int personId, int iniDovraId, int recordId) const {
  PatientTreeNode* ini = FindIniDovraNode(personId, iniDovraId);
  if (!ini) return nullptr;
  for (auto& n : ini->children)
    if (n->info.recordId == recordId) return n.get();
  return nullptr;
}

// Looks a node up by its IDs instead of a pointer, so an info kept from earlier can be used after
// the node was removed or rebuilt; it then gives the new node or null.
PatientTreeNode* PatientTreeModel::FindNode(const TreeNodeInfo& info) const {
  switch (info.kind) {
    case kPerson: return FindPersonNode(info.personId);
    case kIniDovra: return FindIniDovraNode(info.personId, info.iniDovraId);
    case kReDovra: return FindReDovraNode(info.personId, info.iniDovraId, info.recordId);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- expansion

void PatientTreeModel::ApplyLevel(PatientTreeNode& person, int level) {
  // Level 1 closes the patient, level 2 shows the first-visit charts, level 3 the return visits as
  // well.
  person.expanded = level > 1;
  for (auto& ini : person.children) ini->expanded = level == 3;
}

void PatientTreeModel::FillPerson(PatientTreeNode& person, int level) {
  if (!person.info.filled) {
    AddIniDovraNodes(person, level == 3);
    person.info.filled = 1;
  }
  // This loop matters for patients filled earlier at level 2: their charts exist but their return
  // visits were not fetched. For a patient filled just above at level 3 it finds nothing left to
  // do.
  for (auto& ini : person.children) {
    if (level == 3 && !ini->info.filled) {
      AddReDovraNodes(*ini);
      ini->info.filled = 1;
    }
  }
  ApplyLevel(person, level);
}

// Fills and opens the patients from the window's top down until a window of
// rows is full, so that only what is shown is fetched.
void PatientTreeModel::ExpandPass(int level, int visibleRows) {
  PatientTreeNode* first = top ? top : FirstTop();
  if (!first) return;
  PatientTreeNode* person = GetPersonNodeOf(first);
  // The top row may be a chart in the middle of a patient. That patient is dealt with first, since
  // the rows below the top belong partly to it.
  if (first != person) {
    FillPerson(*person, level);
    person = person->NextSibling();
  }
  for (; person; person = person->NextSibling()) {
    FillPerson(*person, level);
    if (CountRowsBetween(first, GetLastDescendant(person)) >= visibleRows) break;
  }
}

void PatientTreeModel::ExpandTree(int level, int visibleRows) {
  expandLevel = level;
  if (m_root.children.empty()) return;
  // Closing needs no fetch, so it covers the whole tree at once. A top row on a chart would now be
  // hidden and moves up to its patient.
  if (level == 1) {
    for (auto& person : m_root.children) person->expanded = false;
    if (top && top->info.kind != kPerson) top = GetPersonNodeOf(top);
    return;
  }
  ExpandPass(level, visibleRows);
}

// With reason 1 the given node gets its children if it has none fetched yet, whatever the level.
// At levels 2 and 3 the window is then filled from the top row down. A search result is left
// alone, as it shows matched charts and not all of them.
void PatientTreeModel::UpdateVisibleRegion(int reason, PatientTreeNode* node, int visibleRows) {
  if (m_root.children.empty() || mode == 1) return;
  if (reason == 1 && node && !node->info.filled) {
    if (node->info.kind == kPerson) {
      AddIniDovraNodes(*node, expandLevel == 3);
      node->info.filled = 1;
    } else if (node->info.kind == kIniDovra) {
      AddReDovraNodes(*node);
      node->info.filled = 1;
    }
  }
  if (expandLevel == 2 || expandLevel == 3) ExpandPass(expandLevel, visibleRows);
}

// Appends patients after the last loaded one and returns how many, or -1 when a fetch failed.
// `node` supplies the text spoken at the bottom; null means there is nothing to do. The place for
// the caret is left in requestedCaret.
int PatientTreeModel::AddPersonNodes(PatientTreeNode* node, int visibleRows) {
  requestedCaret = nullptr;
  if (!node) return 0;
  if (m_marker == m_personIds.end()) {
    if (onSpeak) onSpeak("下端　" + node->label);
    return 0;
  }
  // New patients go after the last patient node, so the list order holds
  // whichever row the window ends on.
  PatientTreeNode* after = m_root.children.empty() ? nullptr : m_root.children.back().get();
  auto it = std::next(m_marker);
  if (it == m_personIds.end()) {
    // The end is reached in two steps: this call sends the caret to the last patient and sets the
    // marker to end(), and the next call announces the bottom.
    m_marker = m_personIds.end();
    requestedCaret = after;
    return 0;
  }
  int added = 0;
  for (; it != m_personIds.end(); ++it) {
    if (it->state == 2) continue;
    CPerson record;
    int code = m_source.GetPerson(it->id, record);
    if (code != 0) {
      ShowError(code);
      return -1;
    }
    m_personElems.emplace_back(record);
    int index = after ? after->Index() + 1 : 0;
    after = AddPersonNode(after, record, index);
    it->state = 2;
    // The marker moves on after each patient, so when a later fetch fails the next call resumes at
    // the one that failed.
    m_marker = it;
    requestedCaret = after;
    ++added;
    // Rows are counted from the start of the tree, so once the tree is higher than the window a
    // call adds a single patient.
    if (CountRowsBetween(FirstTop(), after) >= visibleRows) break;
  }
  return added;
}

// ---------------------------------------------------------------- selection

namespace {
bool SameInfo(const TreeNodeInfo& a, const TreeNodeInfo& b) {
  return a.kind == b.kind && a.personId == b.personId && a.furigana == b.furigana &&
         a.iniDovraId == b.iniDovraId && a.recordId == b.recordId && a.name == b.name &&
         a.firstDate == b.firstDate && a.nodeDate == b.nodeDate && a.address == b.address &&
         a.filled == b.filled;
}
}  // namespace

// Returning true closes the gate, and further moves are refused until SelectNode opens it again. A
// caller that gets true must therefore call SelectNode. Moves to no node, to patient ID 0 or to a
// node with the same info are refused with the gate left open.
bool PatientTreeModel::SelChanging(const PatientTreeNode* from, const PatientTreeNode* to) {
  if (!m_selectReady) return false;
  if (!to || to->info.personId == 0 || (from && SameInfo(from->info, to->info))) return false;
  m_selectReady = false;
  return true;
}

// Reads the selected record and the chart and patient above it into the work records, reusing
// those already held. From visit 31 to visit 32 of the same chart, only the visit is fetched.
// Selecting a chart or patient itself reads it again. Both ways out open the gate.
int PatientTreeModel::SelectNode(PatientTreeNode& node, int visibleRows) {
  requestedCaret = nullptr;
  selection = node.info;
  // A copy, because the removals below destroy the node and may clear selection, while the IDs are
  // still needed.
  const TreeNodeInfo info = node.info;
  int code = 0;
  int failedKind = 0;
  if (info.kind == kReDovra) {
    code = m_source.GetReDovra(info.recordId, workReDovra);
    if (code != 0) failedKind = kReDovra;
  }
  if (code == 0 && info.kind >= kIniDovra &&
      (info.kind == kIniDovra || m_workIniDovraId != info.iniDovraId)) {
    // The ID is cleared before the fetch and set after success, so a failed fetch cannot leave an
    // ID that vouches for a record that did not arrive.
    m_workIniDovraId = 0;
    code = m_source.GetIniDovra(info.iniDovraId, workIniDovra);
    if (code != 0) failedKind = kIniDovra;
    else m_workIniDovraId = info.iniDovraId;
  }
  if (code == 0 && (info.kind == kPerson || m_workPersonId != info.personId)) {
    m_workPersonId = 0;
    code = m_source.GetPerson(info.personId, workPerson);
    if (code != 0) failedKind = kPerson;
    else m_workPersonId = info.personId;
  }
  if (code != 0) {
    m_selectReady = true;
    if (code != kNotFound) {
      // A time-out or a lost line says nothing about the record: keep the node.
      ShowError(code);
      return -1;
    }
    static const char* const kGone[] = {
        "この個人情報は見つかりませんでした。削除された可能性があります。",
        "この初診カルテは見つかりませんでした。削除された可能性があります。",
        "この再診カルテは見つかりませんでした。削除された可能性があります。"};
    // The index relies on the three kinds being numbered 1 to 3 in the order of the messages.
    if (onMessage) onMessage(kGone[failedKind - 1]);
    PatientTreeNode* caret = info.kind == kPerson     ? RemovePerson(info)
                             : info.kind == kIniDovra ? RemoveIniDovra(info)
                                                      : RemoveReDovra(info);
    requestedCaret = caret;
    return -1;
  }
  // A return visit has no children, so nothing needs to be filled for it.
  if (info.kind != kReDovra) UpdateVisibleRegion(1, &node, visibleRows);
  // shown is updated after success, so when a fetch fails it goes on naming the record shown
  // before.
  shown = selection;
  m_selectReady = true;
  return 0;
}

// ---------------------------------------------------------------- changes

void PatientTreeModel::RenumberFrom(PatientTreeNode* node, int number) {
  // Replaces the number and keeps the text after the first space: starting at 2, "3 腰痛" becomes "2
  // 腰痛". Runs to the last sibling; a null node does nothing.
  for (; node; node = node->NextSibling()) node->label = Numbered(number++, AfterFirstSpace(node->label));
}

// Reports the node and all below it through onRemoving, children first, while they still exist, so
// that holders of node pointers can let go. Two nested loops suffice because the tree is three
// levels deep.
void PatientTreeModel::Delete(PatientTreeNode* node) {
  for (auto& child : node->children) {
    for (auto& grandchild : child->children)
      if (onRemoving) onRemoving(*grandchild);
    if (onRemoving) onRemoving(*child);
  }
  if (onRemoving) onRemoving(*node);
  // The window's top row may be the node or something under it; either way the pointer would
  // dangle after the erase, so this has to come first.
  for (PatientTreeNode* n = top; n; n = n->parent)
    if (n == node) top = nullptr;
  auto& siblings = node->parent->children;
  siblings.erase(siblings.begin() + node->Index());
  if (m_root.children.empty()) {
    selection.Clear();
    shown.Clear();
  }
}

void PatientTreeModel::ForgetPersonEntry(int personId) {
  for (auto e = m_personElems.begin(); e != m_personElems.end(); ++e)
    if (IdItem(e->person, "ID") == personId) {
      m_personElems.erase(e);
      break;
    }
  for (auto it = m_personIds.begin(); it != m_personIds.end(); ++it) {
    if (it->id != personId) continue;
    // The marker steps back before the erase, which would otherwise leave it on an entry that no
    // longer exists.
    if (it == m_marker) m_marker = it == m_personIds.begin() ? m_personIds.end() : std::prev(it);
    m_personIds.erase(it);
    break;
  }
}

// Puts a newly registered patient at the front, outside the sort order, and returns the node. The
// selection gate is closed meanwhile, so caret moves caused by the change are refused.
PatientTreeNode* PatientTreeModel::AddNewPerson(const CPerson& record) {
  m_selectReady = false;
  AddPersonNode(nullptr, record, 0);
  // AddPersonNode puts it last; the new patient goes first.
  std::rotate(m_root.children.rbegin(), m_root.children.rbegin() + 1, m_root.children.rend());
  PatientTreeNode* node = FirstTop();
  // With -1 the patient gets no running number, so the numbers of the others remain right.
  node->label = MakePersonLabel(labelPrefix, labelAddress, node->info, -1);
  // State 2 keeps AddPersonNodes from adding the patient a second time.
  m_personIds.push_front({node->info.personId, 2});
  m_personElems.insert(m_personElems.begin(), CPersonTreeElem(record));
  // The marker is found anew as the last entry in the tree. This also covers an empty list, where
  // the new patient is the first entry it can point to.
  m_marker = m_personIds.end();
  for (auto it = m_personIds.begin(); it != m_personIds.end(); ++it)
    if (it->state == 2) m_marker = it;
  m_selectReady = true;
  return node;
}

// A new chart goes among its siblings newest first, before those of the same
// day; it takes the number after the node before it, and the ones after it
// move up by one.
PatientTreeNode* PatientTreeModel::InsertChartByDate(PatientTreeNode& parent, std::unique_ptr<PatientTreeNode> node,
                                                     const std::string& text) {
  // With charts 1 (10 March) and 2 (1 February), a chart of 20 February stops at position 1 and
  // takes number 2, and the February one becomes 3. An unreadable date counts as 0 and goes behind
  // all dated charts.
  const long day = DayOf(node->info.nodeDate);
  std::size_t at = 0;
  while (at < parent.children.size() && DayOf(parent.children[at]->info.nodeDate) > day) ++at;
  const int number = at == 0 ? 1 : LeadingNumber(parent.children[at - 1]->label) + 1;
  node->label = Numbered(number, text);
  PatientTreeNode* added = Insert(parent, at, std::move(node));
  // Starts at the new node itself, which gets the same number again, and so moves on to those
  // after it.
  RenumberFrom(added, number);
  return added;
}

PatientTreeNode* PatientTreeModel::AddNewIniDovra(const CIniDovraData& record) {
  m_loadFailed = false;
  PatientTreeNode* person = FindPersonNode(IdItem(record, "顧客ID"));
  if (!person) {
    Fail("初診カルテの新規追加に失敗しました。");
    return nullptr;
  }
  const int id = IdItem(record, "ID");
  if (!person->info.filled) {
    // Filling now brings the new chart with the others, each once.
    AddIniDovraNodes(*person, expandLevel == 3);
    person->info.filled = 1;
    return FindIniDovraNode(person->info.personId, id);
  }
  auto node = std::make_unique<PatientTreeNode>();
  node->info.kind = kIniDovra;
  node->info.personId = person->info.personId;
  node->info.name = person->info.name;
  node->info.iniDovraId = node->info.recordId = id;
  node->info.firstDate = node->info.nodeDate = DateText(record, "初診日");
  const std::string text = record.ItemText("主訴・病名") + " " + node->info.firstDate;
  return InsertChartByDate(*person, std::move(node), text);
}

PatientTreeNode* PatientTreeModel::AddNewReDovra(const CDovraData& record) {
  m_loadFailed = false;
  PatientTreeNode* ini = FindIniDovraOf(record);
  if (!ini) {
    Fail("再診カルテの新規追加に失敗しました。");
    return nullptr;
  }
  const int id = IdItem(record, "ID");
  if (!ini->info.filled) {
    AddReDovraNodes(*ini);
    ini->info.filled = 1;
    // The visit just fetched with the others is looked up by ID; null comes back if the fetched
    // list does not hold it.
    return FindReDovraNode(ini->info.personId, ini->info.iniDovraId, id);
  }
  auto node = std::make_unique<PatientTreeNode>();
  node->info.kind = kReDovra;
  node->info.personId = ini->info.personId;
  node->info.iniDovraId = ini->info.iniDovraId;
  node->info.name = ini->info.name;
  node->info.firstDate = ini->info.firstDate;
  node->info.recordId = id;
  node->info.nodeDate = DateText(record, "診療日");
  const std::string text = node->info.nodeDate;
  return InsertChartByDate(*ini, std::move(node), text);
}

PatientTreeNode* PatientTreeModel::RemovePerson(const TreeNodeInfo& info) {
  const int personId = info.personId;  // the object may be the node's own record
  PatientTreeNode* caret = nullptr;
  if (PatientTreeNode* node = FindPersonNode(personId)) {
    // The neighbour is chosen before the removal: the next patient, else the previous one, else
    // null when the tree becomes empty.
    caret = node->NextSibling() ? node->NextSibling() : node->PrevSibling();
    Delete(node);
  }
  // Done even when no node was found, since the list may hold patients that are not in the tree
  // yet.
  ForgetPersonEntry(personId);
  if (m_workPersonId == personId) m_workPersonId = 0;
  return caret;
}

// The next sibling inherits the number, so removing 2 from 1, 2, 3 leaves 1, 2. The caret goes to
// the next sibling, else the previous one, else the parent.
PatientTreeNode* PatientTreeModel::RemoveChart(PatientTreeNode* node) {
  int number = LeadingNumber(node->label);
  PatientTreeNode* parent = node->parent;
  PatientTreeNode* next = node->NextSibling();
  PatientTreeNode* prev = node->PrevSibling();
  Delete(node);
  if (next) {
    RenumberFrom(next, number);
    return next;
  }
  return prev ? prev : parent;
}

PatientTreeNode* PatientTreeModel::RemoveIniDovra(const TreeNodeInfo& info) {
  // info may be a reference into the node about to be destroyed, so the IDs are copied first.
  const TreeNodeInfo ids = info;
  m_loadFailed = false;
  PatientTreeNode* node = FindIniDovraNode(ids.personId, ids.recordId);
  if (!node) {
    m_loadFailed = true;
    return nullptr;
  }
  // The held chart is gone; without this SelectNode could take it for a current one.
  if (m_workIniDovraId == ids.recordId) m_workIniDovraId = 0;
  return RemoveChart(node);
}

PatientTreeNode* PatientTreeModel::RemoveReDovra(const TreeNodeInfo& info) {
  const TreeNodeInfo ids = info;
  m_loadFailed = false;
  PatientTreeNode* node = FindReDovraNode(ids.personId, ids.iniDovraId, ids.recordId);
  if (!node) {
    m_loadFailed = true;
    return nullptr;
  }
  // No cached ID needs clearing here, as SelectNode reads a return visit again at each selection.
  return RemoveChart(node);
}

PatientTreeNode* PatientTreeModel::ChangePerson(const CPerson& record) {
  m_loadFailed = false;
  int id = IdItem(record, "ID");
  // Makes the next selection read the patient again, and comes before the lookup so that it holds
  // even when the patient is not in the tree.
  if (m_workPersonId == id) m_workPersonId = 0;
  PatientTreeNode* node = FindPersonNode(id);
  if (!node) {
    Fail("個人情報の変更に失敗しました。");
    return nullptr;
  }
  node->info.furigana = record.ItemText("フリガナ");
  node->info.name = record.ItemText("名前");
  node->info.address = record.ItemText("住所１");
  node->label = RelabelPersonNode(labelPrefix, *node);
  return node;
}

PatientTreeNode* PatientTreeModel::ChangeIniDovra(const CIniDovraData& record) {
  m_loadFailed = false;
  int id = IdItem(record, "ID");
  if (m_workIniDovraId == id) m_workIniDovraId = 0;
  PatientTreeNode* node = FindIniDovraNode(IdItem(record, "顧客ID"), id);
  if (!node) {
    Fail("初診カルテの変更に失敗しました。");
    return nullptr;
  }
  node->info.firstDate = node->info.nodeDate = DateText(record, "初診日");
  // The chart keeps its number and its place among its siblings; the date and the complaint in the
  // label are replaced.
  node->label = std::to_string(LeadingNumber(node->label)) + " " + record.ItemText("主訴・病名") +
                " " + node->info.firstDate;
  return node;
}

PatientTreeNode* PatientTreeModel::ChangeReDovra(const CDovraData& record) {
  m_loadFailed = false;
  // The chart is looked up first because the record may lack the patient's ID, which
  // FindReDovraNode needs; the found chart supplies it.
  PatientTreeNode* ini = FindIniDovraOf(record);
  PatientTreeNode* node =
      ini ? FindReDovraNode(ini->info.personId, ini->info.iniDovraId, IdItem(record, "ID")) : nullptr;
  if (!node) {
    Fail("再診カルテの変更に失敗しました。");
    return nullptr;
  }
  node->info.nodeDate = DateText(record, "診療日");
  node->label = Numbered(LeadingNumber(node->label), node->info.nodeDate);
  return node;
}
