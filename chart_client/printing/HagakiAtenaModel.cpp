/*
 * Keeps the rows of the postcard list and feeds their patients to the print engine.
 * BuildTargetList fills the rows, CheckTargets decides whether the checked ones may print, and
 * FetchPrintData then reads the layout and a fresh record per checked row. During the run
 * DataCallback answers from those fetched records, so FetchPrintData must succeed before printing
 * starts. Page index and list row are different numbers: m_pageRows links them and has the same
 * length as m_pagePersons.
 */
#include "HagakiAtenaModel.h"

#include "PrintRecordItems.h"
#include "StringFormat.h"
#include "Trace.h"

#include <strings.h>

namespace {

bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// The cast is unchecked, so person must really be a CDovraDataBase. With only one part set the
// joining space stays: "東京都" and "" give "東京都 ", which still counts as an address in CheckTargets.
std::string CHagakiAtenaModel::AddressOf(const DataItemMap& person) {
  const CDovraDataBase& record = static_cast<const CDovraDataBase&>(person);
  const std::string first = record.ItemText("住所１");
  const std::string second = record.ItemText("住所２");
  if (first.empty() && second.empty()) return std::string();
  return first + " " + second;
}

HagakiTarget CHagakiAtenaModel::TargetOf(const DataItemMap& person) {
  const CDovraDataBase& record = static_cast<const CDovraDataBase&>(person);
  HagakiTarget target;
  target.name = record.ItemText("名前");
  target.postalCode = record.ItemText("郵便番号");
  target.address = AddressOf(person);
  const DataItem* id = person.Find("ID");
  target.personId = id ? id->GetInt() : 0;
  return target;
}

void CHagakiAtenaModel::LoadPrintSettings(CPrintSettingFile& file) {
  file.Load(kSection, printSettings);
  paperSize = RecordItem(printSettings, "Paper").GetInt();
  GetPrintOffset(printSettings, shiftX, shiftY);
}

void CHagakiAtenaModel::SavePrintSettings(CPrintSettingFile& file) {
  // The current paper and shift go into the map first, because the file is written from the map.
  SetPrintSettings(printSettings, paperSize, shiftX, shiftY);
  file.Save(kSection, printSettings);
}

bool CHagakiAtenaModel::BuildTargetList(IPrintSource& source, const std::vector<int>& personIds,
                                        std::string& message) {
  for (int id : personIds) {
    CPerson person;
    if (source.GetPerson(id, person) != 0) {
      message = FormatStdString("%s\n顧客ID = %d", source.LastErrorText().c_str(), id);
      return false;
    }
    // Rows are added behind those already in targets; nothing is cleared here.
    targets.push_back(TargetOf(person));
  }
  CheckAll(true);
  return true;
}

std::string CHagakiAtenaModel::CountLabel() const {
  return FormatStdString("印刷対象の一覧(%d件検索)\n", static_cast<int>(targets.size()));
}

bool CHagakiAtenaModel::UpdatePerson(const DataItemMap& person) {
  const DataItem* id = person.Find("ID");
  if (!id) return false;
  for (HagakiTarget& target : targets) {
    if (target.personId != id->GetInt()) continue;
    // TargetOf returns a row with checked false, so the user's mark is carried over by hand. Only
    // the first row with the ID is updated.
    const bool checked = target.checked;
    target = TargetOf(person);
    target.checked = checked;
    return true;
  }
  return false;
}

void CHagakiAtenaModel::CheckAll(bool checked) {
  for (HagakiTarget& target : targets) target.checked = checked;
}

int CHagakiAtenaModel::CheckTargets(std::string& message) const {
  int count = 0;
  for (std::size_t row = 0; row < targets.size(); ++row) {
    const HagakiTarget& target = targets[row];
    if (!target.checked) continue;
    if (target.address.empty()) {
      message = FormatStdString(
          "%d行目(%sさん)の住所が設定されていないため、印刷を行いません。\n住所を設定するか、チェックを解除してください。",
          static_cast<int>(row) + 1, target.name.c_str());
      // One checked row without an address stops the whole print, even when earlier rows were
      // counted; the message numbers rows from 1.
      return 0;
    }
    ++count;
  }
  if (count == 0) message = kNoCheckedText;
  return count;
}

bool CHagakiAtenaModel::FetchPrintData(IPrintSource& source, PrintFormatSet& set, std::string& message) {
  m_pageRows.clear();
  m_pagePersons.clear();
  // No row is current any more, so the first page loads its patient even if the last run ended on
  // the same row.
  lastRow = -1;
  if (source.GetFormat(kind, set) != 0 || source.GetTemplateValues(templateId, set.values) != 0) {
    message = source.LastErrorText();
    return false;
  }
  for (std::size_t row = 0; row < targets.size(); ++row) {
    if (!targets[row].checked) continue;
    CPerson person;
    if (source.GetPerson(targets[row].personId, person) != 0) {
      message = FormatStdString("%s\n顧客ID = %d", source.LastErrorText().c_str(), targets[row].personId);
      // With the lists emptied, a later "Personal" request gets -1 instead of data from a partial
      // run.
      m_pageRows.clear();
      m_pagePersons.clear();
      return false;
    }
    m_pageRows.push_back(static_cast<int>(row));
    m_pagePersons.push_back(std::move(person));
  }
  return true;
}

int CHagakiAtenaModel::DataCallback(void* model, int recordIndex, const std::string& source,
                                    const std::string& field, std::string& text, int& row) {
  return static_cast<CHagakiAtenaModel*>(model)->GetUserData(recordIndex, source, field, text, row);
}

int CHagakiAtenaModel::GetUserData(int recordIndex, const std::string& source, const std::string& field,
                                   std::string& text, int& row) {
  if (SameWord(source, "Personal")) {
    if (recordIndex < 0 || recordIndex >= static_cast<int>(m_pageRows.size())) return -1;
    // With rows 0 and 2 checked, m_pageRows is {0, 2}, so page index 1 is list row 2. The patient
    // is copied once when the row changes, not for each field.
    const int pageRow = m_pageRows[static_cast<std::size_t>(recordIndex)];
    if (pageRow != lastRow) {
      lastRow = pageRow;
      current = m_pagePersons[static_cast<std::size_t>(recordIndex)];
      WriteTrace("[CPrintHagakiAtenaView::GetUserData] ページ=%d Index=%d <%s>\n", recordIndex, lastRow,
                 current.ItemText("名前").c_str());
    }
    text = current.ItemText(field);
    row = lastRow;
    return 0;
  }
  if (SameWord(source, "Clinic")) {
    const DataItem* item = clinic.Find(field);
    text = item ? item->GetText() : std::string();
    row = -1;
  }
  return 0;
}

bool CHagakiAtenaModel::FindOverrun(const PrintItemList& items, std::string& itemName, bool& senderItem) {
  for (const PrintItem& item : items) {
    if (!item.HasOverrun()) continue;
    itemName = item.name;
    senderItem = item.name == kSenderAddress || item.name == kSenderName;
    return true;
  }
  return false;
}
