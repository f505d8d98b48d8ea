// The patient tree without a window: which patients and charts have nodes,
// their labels, what a move of the caret fetches, and how the document's
// changes insert, remove and relabel nodes. The tree view shows this model
// row for row; tests drive it against a scripted or a real server.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DovraData.h"
#include "IniDovraData.h"
#include "Person.h"
#include "PersonTreeElem.h"
#include "SearchConditions.h"
#include "TreeNodeInfo.h"

class CDovraRequest;
class CIniDovraRequest;
class CPersonRequest;
class CSearchRequest;

// Where the tree's records come from; every call answers a result code
// (0 success).
class PatientTreeSource {
 public:
  virtual ~PatientTreeSource() = default;
  virtual int GetIdList(const std::string& order, std::vector<int>& ids) = 0;
  virtual int GetIdList2(const std::string& column, const std::string& value,
                         const std::string& order, std::vector<int>& ids) = 0;
  virtual int GetPerson(int id, CPerson& record) = 0;
  virtual int GetIniDovra(int id, CIniDovraData& record) = 0;
  virtual int GetReDovra(int id, CDovraData& record) = 0;
  virtual int GetIniDovraList(int personId, const std::string& order,
                              std::vector<CIniDovraData>& list) = 0;
  virtual int GetReDovraList(int iniDovraId, const std::string& order,
                             std::vector<CDovraData>& list) = 0;
  virtual int GetPersonList(const std::string& column, const std::string& value, const std::string& order,
                            std::vector<CPerson>& list) = 0;
  // The patients a condition search finds, each with the charts that matched.
  virtual int GetSearchList(const CSearchConditions& conditions, const std::string& order,
                            std::vector<CPersonTreeElem>& list) = 0;
};

// The server, through the patient and chart request objects.
class RequestTreeSource : public PatientTreeSource {
 public:
  RequestTreeSource(CPersonRequest& person, CIniDovraRequest& iniDovra, CDovraRequest& dovra,
                    CSearchRequest& search)
      : m_person(person), m_iniDovra(iniDovra), m_dovra(dovra), m_search(search) {}
  int GetIdList(const std::string& order, std::vector<int>& ids) override;
  int GetIdList2(const std::string& column, const std::string& value, const std::string& order,
                 std::vector<int>& ids) override;
  int GetPerson(int id, CPerson& record) override;
  int GetIniDovra(int id, CIniDovraData& record) override;
  int GetReDovra(int id, CDovraData& record) override;
  int GetIniDovraList(int personId, const std::string& order,
                      std::vector<CIniDovraData>& list) override;
  int GetReDovraList(int iniDovraId, const std::string& order,
                     std::vector<CDovraData>& list) override;
  int GetPersonList(const std::string& column, const std::string& value, const std::string& order,
                    std::vector<CPerson>& list) override;
  int GetSearchList(const CSearchConditions& conditions, const std::string& order,
                    std::vector<CPersonTreeElem>& list) override;

 private:
  CPersonRequest& m_person;
  CIniDovraRequest& m_iniDovra;
  CDovraRequest& m_dovra;
  CSearchRequest& m_search;
};

struct PatientTreeNode {
  TreeNodeInfo info;
  std::string label;
  bool expanded = false;
  PatientTreeNode* parent = nullptr;
  std::vector<std::unique_ptr<PatientTreeNode>> children;

  int Index() const;  // among the parent's children
  PatientTreeNode* NextSibling() const;
  PatientTreeNode* PrevSibling() const;
};

class PatientTreeModel {
 public:
  enum Kind { kPerson = 1, kIniDovra = 2, kReDovra = 3 };
  static constexpr int kNotFound = 26;

  explicit PatientTreeModel(PatientTreeSource& source) : m_source(source) {}
  PatientTreeModel(const PatientTreeModel&) = delete;
  PatientTreeModel& operator=(const PatientTreeModel&) = delete;

  // What the model tells the user; unset hooks do nothing.
  std::function<void(const std::string&)> onMessage;  // a message box
  std::function<void(const std::string&)> onSpeak;    // interrupting speech
  std::function<std::string(int)> errorText;          // the text of a result code
  std::function<bool(const std::string&)> onAskYesNo; // a Yes/No question; unset: No
  // Opens a new patient form with one item preset (the linked patient was
  // not found and the user wants it registered).
  std::function<void(const std::string& column, const std::string& value)> onRegister;
  // A node is about to go: the view drops its row and closes its windows.
  std::function<void(const PatientTreeNode&)> onRemoving;

  // Settings.
  int sortKind = 0;       // 0 furigana, 1 patient ID
  int sortDirection = 0;  // 0 ascending, 1 descending
  int labelPrefix = 0;    // 0 none, 1 card number, 2 running number
  int labelAddress = 0;
  int expandLevel = 3;
  std::string nameSearch;  // column "=" value; empty: every patient
  // 0 normal: the patients of the name search, charts fetched as needed;
  // 1 condition search: the patients found, with exactly the charts that
  // matched; -1 before the first load.
  int mode = -1;
  CSearchConditions conditions;  // of the last condition search

  std::string GetOrderClause() const;
  static std::string MakePersonLabel(int prefix, int address, const TreeNodeInfo& info,
                                     int number);
  std::string RelabelPersonNode(int prefix, const PatientTreeNode& node) const;

  // Loading and building.
  int DoLoad(bool quiet);
  // The patients another program's link names ("column=value"): 0 when some
  // were found or the user declined to register one, -1 after a failure or
  // for an unknown card number, -2 when a new patient form was opened.
  int DoLoadPerson(const std::string& text);
  // Clears the tree and adds patients until a window of the given rows is full.
  int MakeTree(int visibleRows);
  void ClearTree();
  void AddIniDovraNodes(PatientTreeNode& person, bool withReturnVisits);
  void AddReDovraNodes(PatientTreeNode& ini);

  // Expansion and on-demand filling; `top` is the first row the window shows.
  void ExpandTree(int level, int visibleRows);
  void UpdateVisibleRegion(int reason, PatientTreeNode* node, int visibleRows);
  // Adds patients after the last one shown; the count, 0 or -1.
  int AddPersonNodes(PatientTreeNode* node, int visibleRows);
  // The node a step asked to get the caret (null: none).
  PatientTreeNode* requestedCaret = nullptr;

  // Selection: whether a move from `from` to `to` is taken, and the fetches
  // of the node that got the caret (0 or -1; a record found gone removes its
  // node and sets `caret` to the node that gets the caret).
  bool SelChanging(const PatientTreeNode* from, const PatientTreeNode* to);
  int SelectNode(PatientTreeNode& node, int visibleRows);
  void EndSelection() { m_selectReady = true; }
  bool SelectReady() const { return m_selectReady; }

  // The document's changes; each answers the node that gets the caret (null:
  // none, or the change failed, when LoadFailed says so).
  PatientTreeNode* AddNewPerson(const CPerson& record);
  PatientTreeNode* AddNewIniDovra(const CIniDovraData& record);
  PatientTreeNode* AddNewReDovra(const CDovraData& record);
  PatientTreeNode* RemovePerson(const TreeNodeInfo& info);
  PatientTreeNode* RemoveIniDovra(const TreeNodeInfo& info);
  PatientTreeNode* RemoveReDovra(const TreeNodeInfo& info);
  PatientTreeNode* ChangePerson(const CPerson& record);
  PatientTreeNode* ChangeIniDovra(const CIniDovraData& record);
  PatientTreeNode* ChangeReDovra(const CDovraData& record);
  void RelabelAll();
  bool LoadFailed() const { return m_loadFailed; }

  // Tree walking.
  PatientTreeNode& Root() { return m_root; }
  PatientTreeNode* FirstTop() const;
  PatientTreeNode* NextVisible(const PatientTreeNode* node) const;
  PatientTreeNode* PrevVisible(const PatientTreeNode* node) const;
  int CountRowsBetween(const PatientTreeNode* from, const PatientTreeNode* to) const;
  int VisibleRowOf(const PatientTreeNode* node) const;
  PatientTreeNode* NodeAtRow(int row) const;
  int VisibleCount() const;
  PatientTreeNode* GetLastDescendant(PatientTreeNode* node) const;
  static PatientTreeNode* GetPersonNodeOf(PatientTreeNode* node);
  PatientTreeNode* FindPersonNode(int personId) const;
  PatientTreeNode* FindIniDovraNode(int personId, int iniDovraId) const;
  PatientTreeNode* FindIniDovraOf(const CDovraData& record) const;
  PatientTreeNode* FindReDovraNode(int personId, int iniDovraId, int recordId) const;
  // The node a record of any kind stands for (null: none has it now).
  PatientTreeNode* FindNode(const TreeNodeInfo& info) const;

  // The first row the window shows.
  PatientTreeNode* top = nullptr;

  struct IdEntry {
    int id = 0;
    int state = 0;  // 0 no node yet, 2 node added
  };
  const std::list<IdEntry>& PersonIds() const { return m_personIds; }
  const std::vector<CPersonTreeElem>& PersonElems() const { return m_personElems; }

  // Work records that the last selections filled.
  CPerson workPerson;
  CIniDovraData workIniDovra;
  CDovraData workReDovra;
  TreeNodeInfo selection;  // the node under the caret
  TreeNodeInfo shown;      // the node whose record the data pane shows

 private:
  PatientTreeNode* AddPersonNode(PatientTreeNode* after, const CPerson& record, int index);
  PatientTreeNode* AddIniDovraNode(PatientTreeNode& parent, const CIniDovraData& record, int index);
  PatientTreeNode* AddReDovraNode(PatientTreeNode& parent, const CDovraData& record, int index);
  PatientTreeNode* Insert(PatientTreeNode& parent, std::size_t at, std::unique_ptr<PatientTreeNode> node);
  void Delete(PatientTreeNode* node);
  PatientTreeNode* InsertChartByDate(PatientTreeNode& parent, std::unique_ptr<PatientTreeNode> node,
                                     const std::string& text);
  // Renumbers `node` and the siblings after it from `number`.
  static void RenumberFrom(PatientTreeNode* node, int number);
  void FillPerson(PatientTreeNode& person, int level);
  static void ApplyLevel(PatientTreeNode& person, int level);
  int MakeSearchTree(int visibleRows);
  void ExpandPass(int level, int visibleRows);
  void ShowError(int code);
  void Fail(const std::string& message);
  void ForgetPersonEntry(int personId);
  PatientTreeNode* RemoveChart(PatientTreeNode* node);

  PatientTreeSource& m_source;
  PatientTreeNode m_root;
  std::list<IdEntry> m_personIds;
  std::list<IdEntry>::iterator m_marker = m_personIds.end();  // end(): the list head
  std::vector<CPersonTreeElem> m_personElems;
  // What a condition search found, by patient ID: the IDs of the charts
  // that matched, each first-visit chart's ID with its visits' IDs.
  using ChartHits = std::vector<std::pair<int, std::vector<int>>>;
  std::map<int, ChartHits> m_searchHits;
  bool m_selectReady = true;
  bool m_loadFailed = false;
  // Which records the work records hold (0: none); a failed fetch or a change
  // elsewhere clears them, so a stale record is fetched again.
  int m_workPersonId = 0;
  int m_workIniDovraId = 0;
};
