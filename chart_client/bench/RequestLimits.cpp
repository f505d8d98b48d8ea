/*
 * Sends the document requests of the chart client's tree, chart, receipt and postcard models
 * without any view, and sums how long they take. The models run as usual, but their data sources
 * are wrapped so that each request adds its duration to a running ms; what a model computes
 * between two requests is not counted. One m_doc on one m_socket carries all the requests, and
 * Connect opens that socket. The tree methods also share m_model and m_source: a load clears the
 * previous tree and sets ms to zero, while Downs walks whatever tree the last load left.
 */
#include "RequestLimits.h"

#include "DocPrintSource.h"
#include "DovraIds.h"
#include "HagakiAtenaModel.h"
#include "OleDate.h"
#include "PrintReceiptModel.h"
#include "ReceiptDocData.h"
#include "RendoKey.h"
#include "RendoHelperRequest.h"
#include "SelectTemplateModel.h"
#include "Template.h"

namespace clientbench {
namespace {

// Adds the time of one request to ms.
template <class Call>
int AddTime(double& ms, Call call) {
  const auto start = Clock::now();
  const int code = call();
  // The time counts whatever the code says, and the code goes back unchanged, so a model takes the
  // same path as it would without the timing.
  ms += MsSince(start);
  return code;
}

// The receipt dialog's requests, timed.
class TimedReceiptData : public IReceiptData {
 public:
  explicit TimedReceiptData(CDovraDoc& doc) : m_data(doc) {}
  int GetPerson(int id, CPerson& patient) override {
    return AddTime(ms, [&] { return m_data.GetPerson(id, patient); });
  }
  int GetTemplates(int kind, std::vector<CTemplate>& list) override {
    return AddTime(ms, [&] { return m_data.GetTemplates(kind, list); });
  }
  int GetTemplate(int id, CTemplate& templ) override {
    return AddTime(ms, [&] { return m_data.GetTemplate(id, templ); });
  }
  int GetVisits(int personId, const std::string& first, const std::string& last,
                std::vector<CDovraData>& list) override {
    return AddTime(ms, [&] { return m_data.GetVisits(personId, first, last, list); });
  }
  int GetIniDovra(int id, CIniDovraData& record) override {
    return AddTime(ms, [&] { return m_data.GetIniDovra(id, record); });
  }
  int GetPrintFormat(int kind, DataItemMapMap& format) override {
    return AddTime(ms, [&] { return m_data.GetPrintFormat(kind, format); });
  }
  int GetClinicInfo(DataItemMap& clinic) override {
    return AddTime(ms, [&] { return m_data.GetClinicInfo(clinic); });
  }
  // Passed straight through, so fetching a message adds nothing to ms.
  std::string ErrorText(int code) override { return m_data.ErrorText(code); }

  // Sums over the whole life of the object; Receipt makes a new one for each call and reads it
  // once at the end.
  double ms = 0;

 private:
  CReceiptDocData m_data;
};

// The postcard view's requests, timed.
class TimedPrintSource : public IPrintSource {
 public:
  explicit TimedPrintSource(CDovraDoc& doc) : m_source(doc) {}
  int GetFormat(int kind, PrintFormatSet& set) override {
    return AddTime(ms, [&] { return m_source.GetFormat(kind, set); });
  }
  int GetTemplateValues(int templateId, DataItemMap& values) override {
    return AddTime(ms, [&] { return m_source.GetTemplateValues(templateId, values); });
  }
  int UpdateTemplate(int templateId, const DataItemMap& values) override {
    return AddTime(ms, [&] { return m_source.UpdateTemplate(templateId, values); });
  }
  int GetPerson(int personId, CPerson& person) override {
    return AddTime(ms, [&] { return m_source.GetPerson(personId, person); });
  }
  int GetClinicInfo(DataItemMap& clinic) override {
    return AddTime(ms, [&] { return m_source.GetClinicInfo(clinic); });
  }
  std::string LastErrorText() override { return m_source.LastErrorText(); }

  // Postcards reads this and sets it back to zero between its two parts, so one source serves
  // both.
  double ms = 0;

 private:
  CDocPrintSource m_source;
};

}  // namespace

// Gives the code back as AddTime does, but adds to the member ms, which RequestLimits resets and
// reads around each measured step. The template is defined here, so only code in this file can
// instantiate it.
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

// The chain runs from m_socket through m_doc and m_source to m_model, so every tree request passes
// the timed source. Members are initialised in the order the class declares them, not in the order
// of this list.
RequestLimits::RequestLimits(const std::string& host, int port)
    : m_doc(m_socket, *this), m_source(m_doc), m_model(m_source) {
  m_socket.SetServer(host, port);
  m_socket.SetConnectTimeout(5000);
  m_socket.SetResponseTimeout(120000);
}

// The result is the elapsed time whether or not the connection succeeded; success is kept only in
// m_connected.
double RequestLimits::Connect() {
  const auto start = Clock::now();
  m_connected = m_socket.Connect() == 0;
  std::string version;
  int status = 0;
  RendoKey key;
  // The && chain stops at the first failure, so after a failed Connect neither the version nor the
  // status is asked for. The two requests below it count in the time but do not change
  // m_connected.
  m_connected = m_connected && m_doc.General().GetVersion(version) == 0 && m_doc.General().GetStatus(status) == 0 &&
                m_socket.DBExists("Zezidiru");
  m_socket.DBExists("Dovra");
  m_doc.Rendo().GetParam(key);
  return MsSince(start);
}

// Common start of the tree loads. Mode and search are left to the caller, which must set them
// before DoLoad.
void RequestLimits::Apply(const TreeSettings& settings) {
  m_settings = settings;
  m_model.ClearTree();
  m_model.sortKind = settings.sortKind;
  m_model.sortDirection = settings.sortDirection;
  m_model.expandLevel = settings.expandLevel;
  m_source.ms = 0;
}

// Each step runs only if the one before returned 0, and an empty tree has no first row to select.
// The result covers the load, the first rows and, with select, what the selection asks for.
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

// Starts at the first top row, whatever is selected, and gives one time per step made. It can give
// fewer than keys: with three reachable rows and keys = 5, two steps succeed, the third finds no
// next row, and two times come back.
std::vector<double> RequestLimits::Downs(int keys) {
  std::vector<double> times;
  PatientTreeNode* node = m_model.FirstTop();
  for (int k = 0; k < keys && node; ++k) {
    // Reset before looking for the next row, so a step that has to fetch more patients carries
    // that fetch as well as the selection.
    m_source.ms = 0;
    PatientTreeNode* next = m_model.NextVisible(node);
    if (!next) {
      // At the last row the next window of patients is fetched.
      m_model.AddPersonNodes(node, m_settings.visibleRows);
      next = m_model.NextVisible(node);
    }
    // Still nothing after the fetch means the end of the list; the unfinished step is not
    // recorded.
    if (!next) break;
    m_model.SelectNode(*next, m_settings.visibleRows);
    times.push_back(m_source.ms);
    node = next;
  }
  return times;
}

std::vector<double> RequestLimits::OpenedDowns(const TreeSettings& settings, int keys) {
  // The time of the load is dropped, since Downs resets ms at each step.
  LoadTree(settings, std::string(), true);
  return Downs(keys);
}

// Replaces the last search without building rows from it. ms is not reset here, because the next
// load or step does that itself.
void RequestLimits::Release() {
  m_model.ClearTree();
  m_model.mode = 0;
  m_model.nameSearch = "ID=0";
  m_model.DoLoad(true);
}

double RequestLimits::SelectPatient(const TreeSettings& settings, int personId) {
  Apply(settings);
  m_model.mode = 0;
  // Finds the patient through the same name search as LoadTree; id 42 becomes "ID=42".
  m_model.nameSearch = "ID=" + std::to_string(personId);
  if (m_model.DoLoad(true) == 0 && m_model.MakeTree(settings.visibleRows) == 0)
    if (PatientTreeNode* first = m_model.FirstTop()) {
      // Takes the load and the building of the tree out of the figure, leaving only the requests
      // made by the selection.
      m_source.ms = 0;
      m_model.SelectNode(*first, settings.visibleRows);
    }
  return m_source.ms;
}

// The first part is the template list, the second the records for the new chart. With the first
// template chosen, the second part holds two requests for kKindIniDovra (patient and template) and
// three for other kinds, which also read the first visit; iniDovraId is used only for those.
TwoParts RequestLimits::NewChart(int kind, int personId, int iniDovraId) {
  TwoParts parts;
  CSelectTemplateModel choice(kind == dovra::kKindIniDovra ? CTemplate::kIniDovra : CTemplate::kDovra);
  choice.LoadChart([&](int templateKind, std::vector<CTemplate>& list) {
    return AddTime(parts.first, [&] { return m_doc.Template().GetAllByKind(templateKind, list); });
  });
  // A reference into parts, so the additions below land in the returned value.
  double& ms = parts.second;
  CPerson person;
  AddTime(ms, [&] { return m_doc.Person().GetById(personId, person); });
  if (kind != dovra::kKindIniDovra) {
    CIniDovraData firstVisit;
    AddTime(ms, [&] { return m_doc.IniDovra().GetById(iniDovraId, firstVisit); });
  }
  if (choice.Choose(0)) {
    CTemplate templ;
    AddTime(ms, [&] { return m_doc.Template().Get(choice.chosenId, templ); });
  }
  return parts;
}

// Everything goes through data, including what the model asks for itself, so the result is one
// sum. The array references accept exactly three starts and three ends; rows returns the model's
// row count.
double RequestLimits::Receipt(int personId, int iniDovraId, const std::string (&start)[3], const std::string (&end)[3],
                              int& rows) {
  TimedReceiptData data(m_doc);
  ReceiptOpening opening;
  data.GetIniDovra(iniDovraId, opening.iniDovra);
  data.GetPerson(personId, opening.patient);
  CPrintReceiptModel model(data, opening);
  std::string message;
  model.Open(OleDateTime::GetCurrentTime(), message);
  // Set after Open and before SelectPeriod, so these periods are in place when the rows are
  // selected.
  for (int i = 0; i < 3; ++i) {
    model.start[i] = start[i];
    model.end[i] = end[i];
  }
  model.SelectPeriod(message);
  rows = model.RowCount();
  DataItemMapMap format;
  data.GetPrintFormat(CPrintReceiptModel::kHeaderFormat, format);
  data.GetPrintFormat(CPrintReceiptModel::kListFormat, format);
  DataItemMap clinic;
  model.FetchClinicInfo(clinic);
  return data.ms;
}

TwoParts RequestLimits::Postcards(const std::vector<int>& personIds) {
  TwoParts parts;
  TimedPrintSource source(m_doc);
  CSelectTemplateModel choice(CSelectTemplateModel::kPostcardKind);
  choice.Load([&](int kind, std::vector<DataItemMap>& list) {
    // This request goes to m_doc directly, not through source, so its time is added to source.ms
    // by hand to count in the first part.
    return AddTime(source.ms, [&] { return m_doc.PrintTemplate().GetList(kind, list); });
  });
  // With no template to choose there is nothing to build, and parts goes back as it was
  // constructed.
  if (!choice.Choose(0)) return parts;
  CHagakiAtenaModel model;
  model.kind = choice.kind;
  model.templateId = choice.chosenId;
  source.GetClinicInfo(model.clinic);
  std::string message;
  model.BuildTargetList(source, personIds, message);
  // Splits the sum: if list, clinic and targets took 2, 1 and 7 ms, first becomes 10, and a print
  // fetch of 5 ms then gives second = 5, not 15. The copy must come before the reset.
  parts.first = source.ms;
  source.ms = 0;
  PrintFormatSet set;
  model.FetchPrintData(source, set, message);
  parts.second = source.ms;
  return parts;
}

}  // namespace clientbench
