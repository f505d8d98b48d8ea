/*
 * Prepares the appointment dialog's lists and texts, and turns its input back into a record. Open
 * takes a snapshot of the record and builds the box states from it and the stored histories;
 * TakeCustomer may then overwrite the customer's part. OnOK validates first, then writes the
 * record and extends the histories. Changed compares the result with the snapshot, so record must
 * be filled before Open and date before Title or OnOK.
 */
#include "AppointDlgModel.h"

#include <algorithm>
#include <cmath>

#include "AppointSettings.h"
#include "DateLimits.h"
#include "Person.h"
#include "StringFormat.h"
#include "TextHelpers.h"

namespace {

const char* const kBuiltInCategories[] = {"鍼灸",   "鍼",     "灸",          "あんま・マッサージ・指圧",
                                          "あんま", "マッサージ", "指圧", "ミックス１",
                                          "ミックス２", "ミックス３"};

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Pads to eight digits, so 42 becomes 00000042. List entries and the current ID must share this
// form for SetBox and AddHistory to recognise duplicates.
std::string PersonIdText(int id) { return FormatStdString("%08d", id); }

// An item the customer does not have yields an empty text.
std::string ItemText(const CPerson& patient, const char* name) {
  const DataItem* item = patient.Find(name);
  return item ? item->GetText() : std::string();
}

// Whole minutes of a date, so that a date read back from the server compares
// equal to the one sent.
// Blanks of both widths off both ends, in any mix.
std::string TrimAllBlanks(std::string text) {
  // One pass can uncover further blanks for the next, so trimming repeats until a pass changes
  // nothing.
  for (std::string trimmed = TrimFullWidthSpaces(text); trimmed != text; trimmed = TrimFullWidthSpaces(text))
    text = trimmed;
  return text;
}

// Rounds because a time is stored as a fraction of a day: 09:05 is 545/1440, and multiplying back
// may land slightly below 545, which truncation would turn into 544.
long long Minutes(const OleDateTime& date) { return std::llround(date.m_dt * 24 * 60); }

}  // namespace

// The time of day counts through date, to the minute; sTime is not compared.
bool SameAppointment(const CAppointData& a, const CAppointData& b) {
  return a.nID == b.nID && a.date.GetStatus() == b.date.GetStatus() && Minutes(a.date) == Minutes(b.date) &&
         a.sName == b.sName && a.sYomi == b.sYomi && a.nPersonID == b.nPersonID && a.sCategory == b.sCategory &&
         a.sTelephone == b.sTelephone && a.sBikou == b.sBikou;
}

CAppointDlgModel::CAppointDlgModel(IAppointSettings& settings, int mode, int firstField)
    : m_settings(settings), m_nMode(mode), m_nFirstField(firstField) {}

// Sets a box's text and makes sure a non-empty value is in its list once. With atTop false the
// value goes in at index 1, which needs a list that already has an entry; the category box meets
// this because Open puts 未選択 there first.
void CAppointDlgModel::SetBox(int box, const std::string& value, bool atTop) {
  BoxState& state = m_boxes[static_cast<std::size_t>(box)];
  if (!value.empty() && !Contains(state.list, value))
    state.list.insert(atTop ? state.list.begin() : state.list.begin() + 1, value);
  state.text = value;
}

void CAppointDlgModel::Open() {
  // Changed later compares against this copy.
  m_opened = record;
  for (BoxState& box : m_boxes) box = BoxState();

  BoxState& time = m_boxes[kTime];
  // Offers 48 half-hour times, 00:00 to 23:30. A record time between them, such as 09:10, is not
  // added to the list and appears as edit text only.
  for (int hour = 0; hour < 24; ++hour)
    for (int minute : {0, 30}) time.list.push_back(FormatStdString("%02d:%02d", hour, minute));
  time.text = record.sTime.empty() ? kDefaultTime : record.sTime;

  m_boxes[kName].list = m_settings.GetItemHistory(IAppointSettings::kCustomer);
  SetBox(kName, record.sName, true);
  m_boxes[kYomi].list = m_settings.GetItemHistory(IAppointSettings::kFurigana);
  SetBox(kYomi, record.sYomi, true);
  m_boxes[kMemo].list = m_settings.GetItemHistory(IAppointSettings::kMemo);
  SetBox(kMemo, record.sBikou, true);

  BoxState& category = m_boxes[kCategory];
  category.list.push_back(kNoCategory);
  for (const std::string& c : m_settings.GetItemHistory(IAppointSettings::kCategory)) category.list.push_back(c);
  for (const char* c : kBuiltInCategories) category.list.push_back(c);
  SetBox(kCategory, record.sCategory, false);

  // Stored IDs are reformatted so that they match the form SetBox is given for the record's ID.
  for (const std::string& id : m_settings.GetItemHistory(IAppointSettings::kPersonID))
    if (!id.empty()) m_boxes[kPersonId].list.push_back(PersonIdText(LeadingInt(id)));
  // An ID of 0 means that no customer is set, so the box stays empty.
  if (record.nPersonID != 0) SetBox(kPersonId, PersonIdText(record.nPersonID), true);

  m_boxes[kTelephone].list = m_settings.GetItemHistory(IAppointSettings::kTelephone);
  SetBox(kTelephone, record.sTelephone, true);
}

// Any mode other than kChange gets the registration title.
std::string CAppointDlgModel::Title() const {
  const std::string day = date.Format("%m月%d日");
  return FormatStdString(m_nMode == kChange ? "予約の変更（%s）" : "予約の登録（%s）", day.c_str());
}

// Accepts 1 (kName) to 6 (kMemo); 0, 7 or a negative number gives the time box, so the result is a
// valid box index.
int CAppointDlgModel::FocusBox() const {
  return m_nFirstField >= kName && m_nFirstField <= kMemo ? m_nFirstField : kTime;
}

// Writes to the record at once, before OK, and overwrites name, reading, telephone and remarks
// even where the customer's item is missing. The snapshot from Open stays as it was, so Changed
// sees the new customer.
void CAppointDlgModel::TakeCustomer(const CPerson& patient) {
  record.sName = ItemText(patient, "名前");
  record.sYomi = ItemText(patient, "フリガナ");
  const DataItem* id = patient.Find("ID");
  record.nPersonID = id ? id->GetInt() : 0;
  record.sTelephone = ItemText(patient, "電話番号");
  record.sBikou = ItemText(patient, "備考");
  SetBox(kName, record.sName, true);
  SetBox(kYomi, record.sYomi, true);
  SetBox(kPersonId, PersonIdText(record.nPersonID), true);
  SetBox(kTelephone, record.sTelephone, true);
  SetBox(kMemo, record.sBikou, true);
}

// Puts a newly typed value at the front of its stored history. The check runs against the box's
// list, not the history alone: a built-in category typed by hand, or a name that TakeCustomer has
// put in the list, is therefore not stored.
void CAppointDlgModel::AddHistory(int box, const char* list, const BoxInput& input, const std::string& value) {
  if (input.picked || value.empty() || Contains(m_boxes[static_cast<std::size_t>(box)].list, value)) return;
  std::vector<std::string> entries = m_settings.GetItemHistory(list);
  entries.insert(entries.begin(), value);
  m_settings.SetItemHistory(list, entries);
}

// Checks the name, the year, the hour and the minute in that order and stops at the first failure.
// Nothing is written to the record or the histories until all four have passed, so a refused OK
// leaves both untouched.
CAppointDlgModel::OkResult CAppointDlgModel::OnOK(const std::array<BoxInput, kBoxCount>& input) {
  OkResult result;
  const std::string name = TrimAllBlanks(input[kName].text);
  const std::string yomi = TrimAllBlanks(input[kYomi].text);
  if (name.empty()) {
    result.message = kNoName;
    result.focus = kName;
    return result;
  }
  // The server keeps and lists only these years.
  if (!DateLimits::InYears(date)) {
    // The result keeps its default focus, the time box, here and in the two time checks below.
    result.message = DateLimits::kOutOfYears;
    return result;
  }
  std::string hourText, minuteText;
  SplitPair(":", input[kTime].text, hourText, minuteText);
  const int hour = LeadingInt(TrimBlanks(hourText));
  const int minute = LeadingInt(TrimBlanks(minuteText));
  if (hour < 0 || hour > 23) {
    result.message = kHourOutOfRange;
    return result;
  }
  if (minute < 0 || minute > 59) {
    result.message = kMinuteOutOfRange;
    return result;
  }
  // Normalises the typed time: hour 9 and minute 5 are stored as 09:05.
  record.sTime = FormatStdString("%02d:%02d", hour, minute);
  OleDateTime when;
  // A nonzero return marks the date invalid explicitly, and SameAppointment compares that status
  // too.
  if (when.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, minute, 0) != 0)
    when.SetStatus(OleDateTime::invalid);
  record.date = when;

  const std::string memo = TrimAllBlanks(input[kMemo].text);
  const std::string personText = TrimBlanks(input[kPersonId].text);
  const std::string telephone = TrimBlanks(input[kTelephone].text);
  record.sName = name;
  record.sYomi = yomi;
  record.sBikou = memo;
  // The category is taken as it stands, without trimming, so choosing 未選択 stores that very text.
  record.sCategory = input[kCategory].text;
  record.sTelephone = telephone;
  // An emptied patient number keeps the patient the appointment names: a
  // cleared box is no patient number typed.
  if (!personText.empty()) record.nPersonID = LeadingInt(personText);

  AddHistory(kName, IAppointSettings::kCustomer, input[kName], name);
  AddHistory(kYomi, IAppointSettings::kFurigana, input[kYomi], yomi);
  AddHistory(kMemo, IAppointSettings::kMemo, input[kMemo], memo);
  AddHistory(kCategory, IAppointSettings::kCategory, input[kCategory], record.sCategory);
  // The history gets the padded form, and neither an emptied box nor an ID of 0 adds an entry.
  if (!personText.empty() && record.nPersonID != 0)
    AddHistory(kPersonId, IAppointSettings::kPersonID, input[kPersonId], PersonIdText(record.nPersonID));
  AddHistory(kTelephone, IAppointSettings::kTelephone, input[kTelephone], telephone);
  result.ok = true;
  return result;
}

bool CAppointDlgModel::Changed() const { return !SameAppointment(record, m_opened); }
