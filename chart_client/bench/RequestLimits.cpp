#include "RequestLimits.h"

#include "RendoKey.h"
#include "RendoHelperRequest.h"

namespace clientbench {

template <class Call>
int TimedTreeSource::Timed(Call call) {
  const auto start = Clock::now();
  const int code = call();
  ms += MsSince(start);
  return code;
}

int TimedTreeSource::GetIdList(const std::string& order, std::vector<int>& ids) {
  return Timed([&] { return m_source.GetIdList(order, ids); });
}
int TimedTreeSource::GetIdList2(const std::string& column, const std::string& value, const std::string& order,
                                std::vector<int>& ids) {
  return Timed([&] { return m_source.GetIdList2(column, value, order, ids); });
}
int TimedTreeSource::GetPerson(int id, CPerson& record) {
  return Timed([&] { return m_source.GetPerson(id, record); });
}
int TimedTreeSource::GetIniDovra(int id, CIniDovraData& record) {
  return Timed([&] { return m_source.GetIniDovra(id, record); });
}
int TimedTreeSource::GetReDovra(int id, CDovraData& record) {
  return Timed([&] { return m_source.GetReDovra(id, record); });
}
int TimedTreeSource::GetIniDovraList(int personId, const std::string& order, std::vector<CIniDovraData>& list) {
  return Timed([&] { return m_source.GetIniDovraList(personId, order, list); });
}
int TimedTreeSource::GetReDovraList(int iniDovraId, const std::string& order, std::vector<CDovraData>& list) {
  return Timed([&] { return m_source.GetReDovraList(iniDovraId, order, list); });
}
int TimedTreeSource::GetPersonList(const std::string& column, const std::string& value, const std::string& order,
                                   std::vector<CPerson>& list) {
  return Timed([&] { return m_source.GetPersonList(column, value, order, list); });
}
int TimedTreeSource::GetSearchList(const CSearchConditions& conditions, const std::string& order,
                                   std::vector<CPersonTreeElem>& list) {
  return Timed([&] { return m_source.GetSearchList(conditions, order, list); });
}

RequestLimits::RequestLimits(const std::string& host, int port)
    : m_doc(m_socket, *this), m_source(m_doc), m_model(m_source) {
  m_socket.SetServer(host, port);
  m_socket.SetConnectTimeout(5000);
  m_socket.SetResponseTimeout(120000);
}

double RequestLimits::Connect() {
  const auto start = Clock::now();
  m_connected = m_socket.Connect() == 0;
  std::string version;
  int status = 0;
  RendoKey key;
  m_connected = m_connected && m_doc.General().GetVersion(version) == 0 && m_doc.General().GetStatus(status) == 0 &&
                m_socket.DBExists("Zezidiru");
  m_socket.DBExists("Dovra");
  m_doc.Rendo().GetParam(key);
  return MsSince(start);
}

void RequestLimits::Apply(const TreeSettings& settings) {
  m_settings = settings;
  m_model.ClearTree();
  m_model.sortKind = settings.sortKind;
  m_model.sortDirection = settings.sortDirection;
  m_model.expandLevel = settings.expandLevel;
  m_source.ms = 0;
}

double RequestLimits::LoadTree(const TreeSettings& settings, const std::string& nameSearch, bool select) {
  Apply(settings);
  m_model.mode = 0;
  m_model.nameSearch = nameSearch;
  if (m_model.DoLoad(true) == 0 && m_model.MakeTree(settings.visibleRows) == 0 && select)
    if (PatientTreeNode* first = m_model.FirstTop()) m_model.SelectNode(*first, settings.visibleRows);
  return m_source.ms;
}

double RequestLimits::LoadConditionTree(const TreeSettings& settings, const CSearchConditions& conditions) {
  Apply(settings);
  m_model.mode = 1;
  m_model.conditions = conditions;
  if (m_model.DoLoad(true) == 0) m_model.MakeTree(settings.visibleRows);
  return m_source.ms;
}

std::vector<double> RequestLimits::Downs(int keys) {
  std::vector<double> times;
  PatientTreeNode* node = m_model.FirstTop();
  for (int k = 0; k < keys && node; ++k) {
    m_source.ms = 0;
    PatientTreeNode* next = m_model.NextVisible(node);
    if (!next) {
      // At the last row the next window of patients is fetched.
      m_model.AddPersonNodes(node, m_settings.visibleRows);
      next = m_model.NextVisible(node);
    }
    if (!next) break;
    m_model.SelectNode(*next, m_settings.visibleRows);
    times.push_back(m_source.ms);
    node = next;
  }
  return times;
}

void RequestLimits::Release() {
  m_model.ClearTree();
  m_model.mode = 0;
  m_model.nameSearch = "ID=0";
  m_model.DoLoad(true);
}

double RequestLimits::SelectPatient(const TreeSettings& settings, int personId) {
  Apply(settings);
  m_model.mode = 0;
  m_model.nameSearch = "ID=" + std::to_string(personId);
  if (m_model.DoLoad(true) == 0 && m_model.MakeTree(settings.visibleRows) == 0)
    if (PatientTreeNode* first = m_model.FirstTop()) {
      m_source.ms = 0;
      m_model.SelectNode(*first, settings.visibleRows);
    }
  return m_source.ms;
}

}  // namespace clientbench
