/*
 * Prepares a receipt print without a window: defaults and template items are loaded, visits are
 * fetched for one day or a period and turned into checked rows with totals, and the result is
 * packed into a print request. Open comes first, because it sets the period fields and the
 * additional entries that the later calls read. A selection runs through Fetch, which stores the
 * visits, and FillList, which rebuilds rows and totals from them. For the rows the request carries
 * just visit ids; the cells are looked up again through FindListRow, so the rows must stay in
 * place while printing.
 */
#include "PrintReceiptModel.h"

#include "ItemPath.h"
#include "PrintDevice.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"

#include <algorithm>

namespace {

constexpr int kFirstVisitKind = 1;

// A missing item and an item without a value both read as empty text, so a row can be built from
// an incomplete record.
std::string ValueText(const DataItemMap& record, const std::string& name) {
  const DataItem* item = record.Find(name);
  return item && item->HasValue() ? item->GetText() : std::string();
}

int IntValue(const DataItemMap& record, const char* name) {
  const DataItem* item = record.Find(name);
  return item && item->HasValue() ? item->GetInt() : 0;
}

OleDateTime DateValue(const DataItemMap& record, const char* name) {
  const DataItem* item = record.Find(name);
  return item ? item->GetDate() : OleDateTime::Null();
}

// Month and day are padded with a space, so 5 March 2024 becomes "2024年 3月 5日". The single-visit
// caption and the issue date of the request share this form.
std::string CaptionDate(const OleDateTime& date) {
  return FormatStdString("%4d年%2d月%2d日", date.GetYear(), date.GetMonth(), date.GetDay());
}

}  // namespace

IReceiptData::~IReceiptData() = default;

CPrintReceiptModel::CPrintReceiptModel(IReceiptData& data, ReceiptOpening opening)
    : m_data(data), m_opening(std::move(opening)) {}

const std::vector<std::string>& CPrintReceiptModel::Titles() {
  static const std::vector<std::string> titles = {"領収書", "領収証", "施術料金領収証書",
                                                  "請求書", "請求証", "施術料金請求書"};
  return titles;
}

// --- opening ----------------------------------------------------------------------

CPrintReceiptModel::OpenResult CPrintReceiptModel::Open(const OleDateTime& today, std::string& message) {
  m_patient = m_opening.patient;
  const int code = m_data.GetPerson(IntValue(m_opening.iniDovra, "顧客ID"), m_patient);
  if (code != 0) {
    message = m_data.ErrorText(code);
    return OpenResult::PatientFailed;
  }
  title = Titles().front();
  const int year = today.GetYear();
  // Opened on 5 March 2024, the issue fields become 2024, 3 and 5, and the period runs from
  // 2023/1/1 to 2023/12/31.
  issue[0] = FormatStdString("%d", year);
  issue[1] = FormatStdString("%d", today.GetMonth());
  issue[2] = FormatStdString("%d", today.GetDay());
  // The period defaults to the whole of last year, the usual span of a
  // yearly statement for tax returns.
  start[0] = FormatStdString("%d", year - 1);
  start[1] = "1";
  start[2] = "1";
  end[0] = FormatStdString("%d", year - 1);
  end[1] = "12";
  end[2] = "31";
  periodMode = false;

  // Index 0 stands for no additional item, which is why later code tests additionalIndex > 0.
  // Assigning the list anew also keeps a repeated Open from doubling the entries.
  additionalEntries = {{kNone, 0}};
  additionalIndex = 0;
  m_additionalShown = false;
  // The marks 0 and 1 tell FillList later which kind of chart holds the item. The || stops at the
  // first failure, so the message belongs to the request that failed.
  if (!AddTemplates(CTemplate::kIniDovra, 0,
                    "[CPrintReceiptDlg::OnInitDialog] ○ 初診カルテ雛型リスト取得 --> 追加項目コンボボックス\n",
                    "[CPrintReceiptDlg::OnInitDialog] ○ 初診カルテ雛型取得", message) ||
      !AddTemplates(CTemplate::kDovra, 1,
                    "[CPrintReceiptDlg::OnInitDialog] ○ 再診カルテ雛型リスト取得 --> 追加項目コンボボックス\n",
                    "[CPrintReceiptDlg::OnInitDialog] ○ 再診カルテ雛型取得", message))
    return OpenResult::TemplatesFailed;
  return OpenResult::Ok;
}

bool CPrintReceiptModel::AddTemplates(int kind, int low, const char* listTrace, const char* oneTrace,
                                      std::string& message) {
  WriteTrace("%s", listTrace);
  std::vector<CTemplate> list;
  int code = m_data.GetTemplates(kind, list);
  if (code != 0) {
    message = m_data.ErrorText(code);
    return false;
  }
  for (const CTemplate& listed : list) {
    WriteTrace("%s\n", oneTrace);
    CTemplate templ;
    code = m_data.GetTemplate(listed.id, templ);
    if (code != 0) {
      message = m_data.ErrorText(code);
      return false;
    }
    const std::string qualified = MakeQualifiedItemName(kind, GetItemName(templ.name));
    const auto add = [&](const std::string& name) {
      if (name == "親ID") return;
      const DataItem* item = templ.items.Find(name);
      // The data kind goes above the low 16 bits and the template mark into them: kind 2 in a
      // return-visit template gives 2 x 65536 + 1 = 131073, from which >> 16 gives back 2 and &
      // 0xFFFF gives 1. A name without an item counts as kind 0.
      additionalEntries.push_back({JoinItemPath(qualified, name), (item ? item->kind : 0) * 65536 + low});
    };
    // The template's own name list decides the order of the entries; without one they follow the
    // order of the item container.
    if (!templ.items.nameList.empty()) {
      for (const std::string& name : templ.items.nameList) add(name);
    } else {
      for (const auto& [name, item] : templ.items.items) add(name);
    }
  }
  return true;
}

OleDateTime CPrintReceiptModel::VisitDate() const {
  return m_opening.returnVisit ? DateValue(m_opening.dovra, "診療日") : DateValue(m_opening.iniDovra, "初診日");
}

std::string CPrintReceiptModel::SingleVisitCaption() const { return CaptionDate(VisitDate()) + kSingleCaption; }

// --- selecting the visits ----------------------------------------------------------

bool CPrintReceiptModel::SelectSingle(std::string& message) {
  periodMode = false;
  const std::string date = VisitDate().Format("%Y/%m/%d");
  if (!Fetch(date, date, message)) return false;
  proviso = FormatStdString("但し、%sの治療代として", date.c_str());
  return FillList(message);
}

OleDateTime CPrintReceiptModel::DateOf(const std::string parts[3]) {
  OleDateTime date;
  // Text that does not parse is marked invalid, so callers need no test beyond IsValid().
  if (!date.ParseDateTime(parts[0] + "/" + parts[1] + "/" + parts[2])) date.SetStatus(OleDateTime::invalid);
  return date;
}

int CPrintReceiptModel::FirstEmptyPeriodField() const {
  for (int i = 0; i < 3; ++i)
    if (start[i].empty()) return i;
  for (int i = 0; i < 3; ++i)
    if (end[i].empty()) return 3 + i;
  return -1;
}

bool CPrintReceiptModel::PeriodComplete() const {
  return FirstEmptyPeriodField() < 0 && DateOf(start).IsValid() && DateOf(end).IsValid();
}

bool CPrintReceiptModel::SelectPeriod(std::string& message) {
  periodMode = true;
  // An unfinished period is no error: the call succeeds, and the list and proviso stay as they
  // were until all six fields make two valid dates.
  if (!PeriodComplete()) return true;
  const std::string first = DateOf(start).Format("%Y/%m/%d");
  const std::string last = DateOf(end).Format("%Y/%m/%d");
  proviso = FormatStdString("但し、%s～%sの治療代として", first.c_str(), last.c_str());
  if (!Fetch(first, last, message)) return false;
  return FillList(message);
}

bool CPrintReceiptModel::Fetch(const std::string& first, const std::string& last, std::string& message) {
  // Fetching into a local list keeps the earlier visits when the request fails. The stored visits
  // let SelectAdditional refill the rows without asking for them again.
  std::vector<CDovraData> visits;
  if (m_data.GetVisits(IntValue(m_opening.iniDovra, "顧客ID"), first, last, visits) != 0) {
    message = kChartsNotFetched;
    return false;
  }
  m_visits = std::move(visits);
  return true;
}

// Rebuilds the rows from m_visits. New rows start checked, so the totals are the sums over all
// visits, and checks removed earlier do not survive a refill.
bool CPrintReceiptModel::FillList(std::string& message) {
  m_rows.clear();
  // -1 means no additional column, 0 an item of the first-visit chart and 1 an item of the return
  // visit. Rows of the other kind keep an empty cell.
  int low = -1;
  std::string kindName, templateName, itemName;
  if (m_additionalShown && additionalIndex > 0 && additionalIndex < static_cast<int>(additionalEntries.size())) {
    low = additionalEntries[additionalIndex].data & 0xFFFF;
    SplitItemPath(additionalEntries[additionalIndex].text, kindName, templateName, itemName);
  }
  long long sums[3] = {0, 0, 0};
  for (const CDovraData& visit : m_visits) {
    Row row;
    row.id = IntValue(visit, "ID");
    row.date = DateValue(visit, "診療日");
    row.cells[0] = row.date.Format("%Y/%m/%d");
    row.cells[1] = ValueText(visit, "治療代");
    row.cells[2] = ValueText(visit, "往診料");
    row.cells[3] = ValueText(visit, "雑費");
    const bool first = IntValue(visit, "種類") == kFirstVisitKind;
    row.complaint = ValueText(visit, "_主訴・病名");
    row.kind = first ? "初診" : "再診";
    if (low == 1 && !first) row.additional = ValueText(visit, itemName);
    if (low == 0 && first) {
      // A return visit holds the item in its own record, but a first visit needs its separate
      // chart, so this costs one request for each first visit in the list.
      CIniDovraData chart;
      const int code = m_data.GetIniDovra(IntValue(visit, "初診ID"), chart);
      if (code != 0) {
        message = m_data.ErrorText(code);
        SortRows();
        return false;
      }
      row.additional = ValueText(chart, itemName);
    }
    for (int k = 0; k < 3; ++k) sums[k] += LeadingInt(row.cells[k + 1]);
    m_rows.push_back(std::move(row));
  }
  SortRows();
  for (int k = 0; k < 3; ++k) totals[k] = FormatStdString("%lld", sums[k]);
  return true;
}

void CPrintReceiptModel::SortRows() {
  // Descending order swaps the operands instead of negating the result, because equal dates must
  // compare false both ways for the sort to be valid. Being stable, it leaves visits of the same
  // day in their present order.
  std::stable_sort(m_rows.begin(), m_rows.end(), [this](const Row& a, const Row& b) {
    return m_descending ? b.date.m_dt < a.date.m_dt : a.date.m_dt < b.date.m_dt;
  });
}

void CPrintReceiptModel::ToggleSort() {
  m_descending = !m_descending;
  SortRows();
}

// --- the list ---------------------------------------------------------------------

std::vector<ReceiptListColumn> CPrintReceiptModel::Columns() const {
  std::vector<ReceiptListColumn> columns = {{"診療日", 170, dt::kCenter},
                                            {"治療代", 100, dt::kRight},
                                            {"往診料", 100, dt::kRight},
                                            {"雑費", 100, dt::kRight}};
  if (chiefComplaint) {
    columns.push_back({"主訴・病名", 200, dt::kLeft});
    columns.push_back({"種類", 50, dt::kCenter});
  }
  if (m_additionalShown && additionalIndex > 0 && additionalIndex < static_cast<int>(additionalEntries.size())) {
    const AdditionalEntry& entry = additionalEntries[additionalIndex];
    // The shift drops the template mark and leaves the data kind, which decides the alignment.
    const int kind = entry.data >> 16;
    columns.push_back({entry.text, 150, kind == 2 || kind == 3 ? dt::kRight : dt::kLeft});
  }
  return columns;
}

// The cells must follow the same order and conditions as Columns(), or values would land under the
// wrong header. The index must be below RowCount().
std::vector<std::string> CPrintReceiptModel::RowCells(int index) const {
  const Row& row = m_rows[index];
  std::vector<std::string> cells(row.cells, row.cells + 4);
  if (chiefComplaint) {
    cells.push_back(row.complaint);
    cells.push_back(row.kind);
  }
  if (m_additionalShown && additionalIndex > 0) cells.push_back(row.additional);
  return cells;
}

std::string CPrintReceiptModel::SetRowCheck(int index, bool checked) {
  Row& row = m_rows[index];
  // An unchanged check must return here, or the fee would be added or subtracted a second time.
  if (row.checked == checked) return std::string();
  row.checked = checked;
  // Read before the loop, which writes a number into each total. Totals that were all empty make
  // the change silent.
  const bool allEmpty = totals[0].empty() && totals[1].empty() && totals[2].empty();
  for (int k = 0; k < 3; ++k) {
    const long long fee = LeadingInt(row.cells[k + 1]);
    // With a total of 5000, unchecking a row with a fee of 1200 leaves 3800, and checking it again
    // restores 5000.
    const long long total = LeadingInt(totals[k]) + (checked ? fee : -fee);
    totals[k] = FormatStdString("%lld", total);
  }
  if (allEmpty) return std::string();
  return checked ? kCheckedSpeech : kUncheckedSpeech;
}

bool CPrintReceiptModel::SelectAdditional(int index, std::string& speech, std::string& message) {
  additionalIndex = index;
  // Choosing no item needs no refill: clearing m_additionalShown is enough for Columns() and
  // RowCells() to drop the column.
  if (index <= 0 || index >= static_cast<int>(additionalEntries.size())) {
    additionalIndex = 0;
    m_additionalShown = false;
    speech = kNone;
    return true;
  }
  m_additionalShown = true;
  speech = additionalEntries[index].text;
  return FillList(message);
}

// --- printing ---------------------------------------------------------------------

bool CPrintReceiptModel::BuildRequest(ReceiptRequest& request, std::string& message) const {
  const OleDateTime issued = DateOf(issue);
  if (!issued.IsValid()) {
    message = "発行日の入力に誤りがあります。";
    return false;
  }
  // The period must be valid even when a single visit is printed; the defaults from Open meet this
  // unless the fields are edited.
  if (!DateOf(start).IsValid()) {
    message = "印刷対象期間の開始日の入力に誤りがあります。";
    return false;
  }
  if (!DateOf(end).IsValid()) {
    message = "印刷対象期間の終了日の入力に誤りがあります。";
    return false;
  }
  // Starts from an empty request, so no rows or additional item of an earlier print remain and the
  // test for no checked rows holds.
  request = ReceiptRequest();
  request.title = title;
  request.issueDate = CaptionDate(issued);
  request.proviso = proviso;
  request.withChiefComplaint = chiefComplaint;
  if (m_additionalShown && additionalIndex > 0 && additionalIndex < static_cast<int>(additionalEntries.size())) {
    request.additionalItemPath = additionalEntries[additionalIndex].text;
    request.additionalItemKind = additionalEntries[additionalIndex].data >> 16;
  }
  for (const Row& row : m_rows)
    if (row.checked) request.checkedRows.push_back(row.id);
  if (request.checkedRows.empty()) {
    message = kNothingChecked;
    return false;
  }
  return true;
}

// Gives the row in its current column layout, matching the visit id and not the position, so
// sorting does not matter. An unknown id leaves cells untouched.
bool CPrintReceiptModel::FindListRow(int visitId, std::vector<std::string>& cells) const {
  for (int i = 0; i < RowCount(); ++i) {
    if (m_rows[i].id != visitId) continue;
    cells = RowCells(i);
    return true;
  }
  return false;
}

int CPrintReceiptModel::FetchClinicInfo(DataItemMap& clinic) { return m_data.GetClinicInfo(clinic); }
