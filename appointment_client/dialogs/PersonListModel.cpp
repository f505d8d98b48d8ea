/*
 * Builds the sorted rows of the customer list from patients given to it or fetched from the
 * server. Sorting moves the rows alone; each keeps its patient's position in m_patients, and
 * Chosen goes back through that position.
 */
#include "PersonListModel.h"

#include <algorithm>

#include "AppointDialogHost.h"
#include "Cp932.h"
#include "PersonRequest.h"
#include "StringFormat.h"
#include "TextHelpers.h"

namespace {
std::string ItemText(const CPerson& patient, const char* name) {
  const DataItem* item = patient.Find(name);
  return item ? item->GetText() : std::string();
}
}  // namespace

// The flag, not the vector's size, marks the patients as given, so an empty vector shows an empty
// list and does not load everyone.
CPersonListModel::CPersonListModel(std::vector<CPerson> patients) : m_patients(std::move(patients)), m_bGiven(true) {}

CPersonListModel::Row CPersonListModel::MakeRow(const CPerson& patient, int index) {
  Row row;
  row.name = ItemText(patient, "名前");
  row.kana = ItemText(patient, "フリガナ");
  const DataItem* sex = patient.Find("性別");
  const int code = sex ? sex->GetInt() : 0;
  // A missing item counts as code 0 and leaves the column blank.
  row.sex = code == 1 ? "男性" : code == 2 ? "女性" : "";
  const std::string birth = ItemText(patient, "生年月日");
  if (!TrimBlanks(birth).empty()) {
    const int age = CalcAgeFromText(birth);
    // A negative age is not shown.
    if (age >= 0) row.age = std::to_string(age);
  }
  row.address1 = ItemText(patient, "住所１");
  row.address2 = ItemText(patient, "住所２");
  row.index = index;
  return row;
}

void CPersonListModel::BuildRows() {
  // Positions are assigned before the sort; equal readings keep the patients' order.
  m_rows.clear();
  for (std::size_t i = 0; i < m_patients.size(); ++i) m_rows.push_back(MakeRow(m_patients[i], static_cast<int>(i)));
  // Reading order is the order of the texts' code page 932 bytes.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [](const Row& a, const Row& b) { return cp932::compare(a.kana, b.kana) < 0; });
}

CPersonListModel::Load CPersonListModel::Fill(IAppointDialogHost& host, std::string& message) {
  if (!m_bGiven) {
    if (!host.IsConnected() || !host.HasChartDatabase()) {
      message = kNotConnected;
      return Load::kUnavailable;
    }
    const int result = host.PersonRequest().GetAll("名前", m_patients);
    if (result != 0) {
      // Rows hold positions in m_patients, so both are emptied together.
      m_patients.clear();
      m_rows.clear();
      message = host.ErrorText(result);
      return Load::kFailed;
    }
  }
  BuildRows();
  return Load::kShown;
}

int CPersonListModel::FindByReading(const std::string& text) const {
  // An empty text would match the first row.
  if (text.empty()) return -1;
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].kana.compare(0, text.size(), text) == 0) return static_cast<int>(i);
  return -1;
}

CPerson CPersonListModel::Chosen(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return CPerson();
  // If the first row after sorting has index 5, row 0 yields m_patients[5].
  return m_patients[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)].index)];
}

std::string CPersonListModel::CountSpeech() const {
  return FormatStdString("顧客情報は%d件です。", static_cast<int>(m_rows.size()));
}
