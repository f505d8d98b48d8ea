/*
 * Does the search dialog's work on the settings and the server requests. FindPatients looks up the
 * typed text and chooses a single hit itself; with several hits the caller must pass one to
 * Choose. List then reads the appointments of chosenId, and Fetch and Save handle one record. A
 * request result of 0 means success; other results are turned into a message by the host.
 */
#include "SearchDialogModel.h"

#include <algorithm>

#include "AppointDialogHost.h"
#include "AppointRequest.h"
#include "AppointSettings.h"
#include "PersonRequest.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"

std::vector<std::string> CSearchDialogModel::History() { return m_host.AppointSettings().GetSearchNames(); }
int CSearchDialogModel::Direction() {
  const int d = m_host.AppointSettings().GetSearchDirection();
  // A stored value outside 0 to 2 falls back to 0, so it can serve as a list index.
  return d >= 0 && d <= 2 ? d : 0;
}
void CSearchDialogModel::SaveDirection(int direction) { m_host.AppointSettings().SetSearchDirection(direction); }

CSearchDialogModel::Search CSearchDialogModel::FindPatients(const std::string& typed, std::vector<std::string>& history,
                                                             std::vector<CPerson>& patients, std::string& message) {
  const std::string text = TrimFullWidthSpaces(typed);
  if (!text.empty()) {
    // A new name goes to the front; a known one keeps its place and is not entered twice.
    if (std::find(history.begin(), history.end(), text) == history.end()) history.insert(history.begin(), text);
    m_host.AppointSettings().SetSearchNames(history);
  }
  WriteTrace("[CSearchDialog::OnBnClickedButtonSearch] ■該当個人情報リスト取得 (%s)\n", text.c_str());
  // An empty text skips the history but is still passed to the request.
  patients.clear();
  const int result = m_host.PersonRequest().GetPersonList(text, patients);
  if (result != 0) {
    message = m_host.ErrorText(result);
    return Search::kFailed;
  }
  // Cleared after the request has succeeded, so a failed search keeps the earlier choice.
  chosenId = -1;
  chosenName.clear();
  if (patients.size() > 1) return Search::kChoose;
  if (patients.size() == 1) Choose(patients.front());
  // With no hit chosenId stays -1, and List then gives an empty result.
  return Search::kListed;
}

void CSearchDialogModel::Choose(const CPerson& patient) {
  const DataItem* id = patient.Find("ID");
  const DataItem* name = patient.Find("名前");
  chosenId = id ? id->GetInt() : -1;
  chosenName = name ? name->GetText() : std::string();
}

CSearchDialogModel::GridRow CSearchDialogModel::MakeRow(const CAppointData& a) {
  GridRow row;
  // A date that is neither valid nor invalid leaves the column blank.
  if (a.date.GetStatus() == OleDateTime::valid)
    row.date = a.date.Format("%Y年%m月%d日");
  else if (a.date.GetStatus() == OleDateTime::invalid)
    row.date = "Invalid DateTime";
  row.time = a.sTime;
  row.category = a.sCategory;
  row.remarks = a.sBikou;
  row.id = a.nID;
  return row;
}

CSearchDialogModel::Listing CSearchDialogModel::List(int direction) {
  Listing listing;
  std::vector<CAppointData> appointments;
  // Without a usable id no request is made, and the listing is still ok with 0 rows.
  if (chosenId >= 1) {
    const int result = m_host.AppointRequest().GetPersonData(chosenId, direction, appointments);
    if (result != 0) {
      listing.message = m_host.ErrorText(result);
      return listing;
    }
  }
  listing.ok = true;
  for (const CAppointData& a : appointments) listing.rows.push_back(MakeRow(a));
  const int count = static_cast<int>(listing.rows.size());
  listing.countText = FormatStdString("%d 件", count);
  listing.speech = FormatStdString("予約検索結果は%d件です。", count);
  return listing;
}

int CSearchDialogModel::Fetch(int id, CAppointData& record, std::string& message) {
  WriteTrace("[CSearchDialog::ShowAppoint] ■該当ID予約取得 (ID = %d)\n", id);
  const int result = m_host.AppointRequest().Get(id, record);
  if (result != 0) message = m_host.ErrorText(result);
  return result;
}

int CSearchDialogModel::Save(const CAppointData& edited, bool changed, GridRow& row, std::string& message) {
  // An unchanged record counts as saved: no request is sent and the row is left alone.
  if (!changed) return 0;
  const int result = m_host.AppointRequest().Update(edited.nID, edited);
  if (result != 0) {
    message = m_host.ErrorText(result);
    return result;
  }
  // Reached after the server has accepted the update, so the row never shows a refused change.
  const GridRow now = MakeRow(edited);
  row.time = now.time;
  row.category = now.category;
  row.remarks = now.remarks;
  return 0;
}
