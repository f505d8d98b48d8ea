// The limits of the client's figures: the server requests each figure needs,
// sent on the timing program's own connection through the same request
// objects, and timed around the requests alone.
#pragma once

#include <string>
#include <vector>

#include "BenchTable.h"
#include "ClientSocket.h"
#include "DovraDoc.h"
#include "PatientTreeModel.h"
#include "TreeNodeInfo.h"

namespace clientbench {

// The tree's source on the server, with the time spent in its requests.
class TimedTreeSource : public PatientTreeSource {
 public:
  explicit TimedTreeSource(CDovraDoc& doc)
      : m_source(doc.Person(), doc.IniDovra(), doc.Dovra(), doc.Search()) {}
  int GetIdList(const std::string& order, std::vector<int>& ids) override;
  int GetIdList2(const std::string& column, const std::string& value, const std::string& order,
                 std::vector<int>& ids) override;
  int GetPerson(int id, CPerson& record) override;
  int GetIniDovra(int id, CIniDovraData& record) override;
  int GetReDovra(int id, CDovraData& record) override;
  int GetIniDovraList(int personId, const std::string& order, std::vector<CIniDovraData>& list) override;
  int GetReDovraList(int iniDovraId, const std::string& order, std::vector<CDovraData>& list) override;
  int GetPersonList(const std::string& column, const std::string& value, const std::string& order,
                    std::vector<CPerson>& list) override;
  int GetSearchList(const CSearchConditions& conditions, const std::string& order,
                    std::vector<CPersonTreeElem>& list) override;

  double ms = 0;

 private:
  template <class Call>
  int Timed(Call call);
  RequestTreeSource m_source;
};

// The tree's display settings, as the client's tree has them.
struct TreeSettings {
  int sortKind = 0;
  int sortDirection = 0;
  int expandLevel = 1;
  int visibleRows = 20;
};

// The time of a figure's requests in two parts: those before its window
// is up, and those of what comes after.
struct TwoParts {
  double first = 0;
  double second = 0;
  double Total() const { return first + second; }
};

class RequestLimits : private IDovraDocHost {
 public:
  RequestLimits(const std::string& host, int port);
  bool Connected() const { return m_connected; }

  // Connecting and the steps after it, as the client's start takes them.
  double Connect();
  // Loading the tree with a name search (empty: every patient) or a
  // condition search and building its first window; with `select`,
  // selecting its first patient too.
  double LoadTree(const TreeSettings& settings, const std::string& nameSearch, bool select);
  double LoadConditionTree(const TreeSettings& settings, const CSearchConditions& conditions);
  // After LoadTree: the requests of each of `keys` Downs from the first
  // patient, one time per key.
  std::vector<double> Downs(int keys);
  // Every patient, the tree opened to every visit: the requests of each of
  // `keys` Downs from the first patient through patients and charts.
  std::vector<double> OpenedDowns(const TreeSettings& settings, int keys);
  // Lets go of the records of the last load, which are not the client's.
  void Release();
  // Selecting a patient and the charts of its first window.
  double SelectPatient(const TreeSettings& settings, int personId);
  // A new chart of the tree kind (first-visit or return-visit) opened from
  // the selection: the template choice's list, the patient (and the
  // first-visit chart), the template of the choice's first row; the list
  // first, the rest second.
  TwoParts NewChart(int kind, int personId, int iniDovraId);
  // The receipt dialog opened on a first-visit chart, its visits of the
  // period (start and end year, month, day), its layouts and the clinic;
  // rows gives the visits listed.
  double Receipt(int personId, int iniDovraId, const std::string (&start)[3], const std::string (&end)[3], int& rows);
  // The postcard view's list of the patients and its print: the template
  // choice's list, the clinic and each patient first; the layout of the
  // first template, its values and each patient again second.
  TwoParts Postcards(const std::vector<int>& personIds);

  CDovraDoc& Doc() { return m_doc; }
  CClientSocket& Socket() { return m_socket; }

 private:
  TreeNodeInfo& CurrentSelection() override { return m_selection; }
  TreeNodeInfo& ShownNode() override { return m_shown; }
  DataPaneView DataPaneKind() override { return DataPaneView::kNone; }
  void SetBusy(bool) override {}
  bool SendMail(const MailMessage&) override { return false; }
  void Apply(const TreeSettings& settings);

  CClientSocket m_socket;
  CDovraDoc m_doc;
  TimedTreeSource m_source;
  PatientTreeModel m_model;
  TreeSettings m_settings;
  TreeNodeInfo m_selection, m_shown;
  bool m_connected = false;
};

}  // namespace clientbench
