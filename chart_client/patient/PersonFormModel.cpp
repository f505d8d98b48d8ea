/*
 * Moves a patient between the stored record and the texts of a form, and works out whether
 * anything changed. A record comes in through SetData or PrepareNewRecord, the latter followed by
 * SetTemplate when there is a template; RecordToForm then gives the texts to show, and
 * FormToRecord writes back just the fields that differ from them. The copy in compare is the last
 * loaded or saved state, against which FormToRecord raises modified and which Saved renews.
 * OptionalItems fixes the order of the template items, and the form's optional texts are matched
 * to it by index.
 */
#include "PersonFormModel.h"

#include <cstdio>
#include <iterator>

#include "NumericItemText.h"
#include "TextHelpers.h"
#include "YubinSelectDlg.h"

namespace {

// Dates count in days, so this is half a second as a part of a day. It lets a date that rounding
// left a hair under kNullDateValue still count as that date.
constexpr double kHalfSecond = 0.5 / 86400.0;

// An item the record carries, named after its key.
DataItem& ItemOf(DataItemMap& record, const std::string& key) {
  DataItem& item = record[key];
  if (item.name.empty()) item.name = key;
  return item;
}

// A text item set from the form. An item the server left without a value
// stays so while its box is empty: an untouched form is not a change.
void SetString(CDovraDataBase& record, const std::string& key, const std::string& text) {
  DataItem& item = ItemOf(record, key);
  if (text.empty() && !item.HasValue()) return;
  item.SetValueFromText(kKindText, text);
}

// Counts a date as a number too, and holds only while the kind constants from kKindShort to
// kKindDate enclose nothing but numeric kinds.
bool IsNumericKind(std::int32_t kind) { return kind >= kKindShort && kind <= kKindDate; }

// The date the three boxes form, or an invalid one.
OleDateTime DateOf(const std::string& year, const std::string& month, const std::string& day) {
  OleDateTime date;
  if (date.SetDate(LeadingInt(year), LeadingInt(month), LeadingInt(day)) != 0) date.SetStatus(OleDateTime::invalid);
  return date;
}

bool BeforeNullDate(const OleDateTime& date) { return date.m_dt < kNullDateValue - kHalfSecond; }

template <std::size_t N>
int IndexOf(const char* const (&entries)[N], const std::string& text) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == entries[i]) return static_cast<int>(i);
  return -1;
}

// The names of the template items in the template's own order.
std::vector<std::string> TemplateNames(const DataItemMap& items) {
  // The order found here gives the boxes their ids and their places in PersonForm::optional, so it
  // must not change between a RecordToForm and the FormToRecord that follows.
  if (!items.nameList.empty()) return items.nameList;
  std::vector<std::string> names;
  for (const auto& [key, item] : items.items) names.push_back(key);
  return names;
}

}  // namespace

std::string PersonFormModel::CheckMessage(CheckResult result) {
  switch (result) {
    case kNameMissing: return "名前とフリガナは必ず入力してください。";
    case kDateInvalid: return "生年月日の入力に誤りがあります。";
    case kDateTooEarly: return "この日付は入力できません。";
    default: return std::string();
  }
}

void PersonFormModel::SetData(const CPerson& person) {
  ready = true;
  existing = true;
  record = person;
  nameText = record.ItemText("名前");
  compare = record;
  modified = false;
}

void PersonFormModel::PrepareNewRecord(int templateId) {
  ready = true;
  existing = false;
  record = CPerson();
  ItemOf(record, "ID").SetValue(kKindLong, 0);
  ItemOf(record, "雛型ID").SetValue(kKindShort, templateId);
  nameText = kNewName;
  // The copy includes the two items set above, so a blank form that nobody touched does not count
  // as changed.
  compare = record;
  modified = false;
}

void PersonFormModel::SetTemplate(const std::string& name, const DataItemMap& items) {
  record.SetTemplate(name, items);
  // The comparison copy is taken again, so this has to run before any form text is written to the
  // record; later, such changes would no longer count.
  compare = record;
  modified = false;
}

std::vector<OptionalItemControl> PersonFormModel::OptionalItems() const {
  std::vector<OptionalItemControl> controls;
  const std::vector<std::string> names = TemplateNames(record.templateItems);
  for (std::size_t n = 0; n < names.size(); ++n) {
    const std::string& name = names[n];
    if (name == "ID" || name == "親ID") continue;
    const DataItem* item = record.templateItems.Find(name);
    OptionalItemControl c;
    c.name = name;
    // n counts the skipped names as well: with the names ID, 親ID and 身長 the third gets id 4002,
    // although it is the first control.
    c.id = kFirstOptionalId + static_cast<int>(n);
    c.numeric = item && IsNumericKind(item->kind);
    c.label = name;
    if (c.numeric && !item->unit.empty()) c.label += "  (" + item->unit + ")";
    c.lines = c.numeric ? 1 : 3;
    c.limit = c.numeric ? 20 : 2000;
    c.inputMode = c.numeric ? 0 : 1;
    controls.push_back(std::move(c));
  }
  return controls;
}

PersonForm PersonFormModel::RecordToForm(std::vector<std::string>& jobs, bool* jobAdded) const {
  PersonForm f;
  const DataItem* id = record.Find("ID");
  f.cardNumber = IntToStr08(id ? id->GetInt() : 0);
  f.name = record.ItemText("名前");
  f.furigana = record.ItemText("フリガナ");
  f.postalCode = record.ItemText("郵便番号");
  f.address1 = record.ItemText("住所１");
  f.address2 = record.ItemText("住所２");
  f.phone = record.ItemText("電話番号");
  f.phone2 = record.ItemText("電話番号２");
  f.email = record.ItemText("Ｅメール");
  f.introducer = record.ItemText("紹介者");
  f.note = record.ItemText("備考");

  const DataItem* birth = record.Find("生年月日");
  // A date earlier than the null date leaves the date and age boxes empty, like a missing one.
  if (birth && !birth->GetText().empty() && !BeforeNullDate(birth->GetDate())) {
    const OleDateTime date = birth->GetDate();
    f.year = IntToStr(date.GetYear());
    f.month = IntToStr(date.GetMonth());
    f.day = IntToStr(date.GetDay());
    f.age = IntToStr(CalcAge(date, today));
  }

  const DataItem* sex = record.Find("性別");
  const int sexValue = sex && sex->HasValue() ? sex->GetInt() : 0;
  // A value outside the entries, such as the -1 that FormToRecord stores for no choice, shows as
  // the empty entry 0.
  f.sex = sexValue < 1 || sexValue >= static_cast<int>(std::size(kSexEntries)) ? 0 : sexValue;

  const std::string blood = record.ItemText("血液型");
  if (!blood.empty()) {
    // The stored text is the blood type, a slash and the Rh text: "A/プラス" is split into "A",
    // widened to match "Ａ" (index 1), and "プラス" (index 0). Without a slash rh stays -1.
    const auto slash = blood.find('/');
    if (slash == std::string::npos) {
      f.blood = IndexOf(kBloodTypes, ToFullWidth(blood));
    } else {
      f.blood = IndexOf(kBloodTypes, ToFullWidth(blood.substr(0, slash)));
      f.rh = IndexOf(kRhTypes, blood.substr(slash + 1));
    }
  }

  f.job = record.ItemText("職業");
  bool added = false;
  if (!f.job.empty()) {
    bool known = false;
    for (const std::string& j : jobs) known = known || j == f.job;
    if (!known) {
      jobs.push_back(f.job);
      added = true;
    }
  }
  if (jobAdded) *jobAdded = added;

  for (const OptionalItemControl& c : OptionalItems()) {
    const DataItem* item = record.templateItems.Find(c.name);
    // An item that can't be found still adds an empty text, or the later texts would slide into
    // the wrong boxes.
    f.optional.push_back(item ? OptionalItemDisplayText(*item) : std::string());
  }
  return f;
}

void PersonFormModel::FormToRecord(const PersonForm& f) {
  // A field left as the record showed it keeps the stored value, also one
  // the form cannot show (a sex of 0, a blood type without Rh, a time of
  // day): only what the user changed is written.
  std::vector<std::string> jobs;
  // Worked out before the first write, since it is what the user started from. The local jobs list
  // only takes the occupation RecordToForm may append, and is then dropped.
  const PersonForm shown = RecordToForm(jobs);
  const auto setText = [&](const std::string& key, const std::string& typed, const std::string& was,
                           const std::string& stored) {
    // The raw texts are compared but the tidied one is stored, so trimming alone does not turn an
    // untouched field into a change.
    if (typed != was) SetString(record, key, stored);
  };
  setText("名前", f.name, shown.name, TrimFullWidthSpaces(f.name));
  setText("フリガナ", f.furigana, shown.furigana, ToKatakana(TrimFullWidthSpaces(f.furigana)));
  setText("郵便番号", f.postalCode, shown.postalCode, TrimFullWidthSpaces(f.postalCode));
  setText("住所１", f.address1, shown.address1, TrimFullWidthSpaces(f.address1));
  setText("住所２", f.address2, shown.address2, TrimFullWidthSpaces(f.address2));
  setText("電話番号", f.phone, shown.phone, TrimFullWidthSpaces(f.phone));
  setText("電話番号２", f.phone2, shown.phone2, TrimFullWidthSpaces(f.phone2));
  setText("Ｅメール", f.email, shown.email, TrimFullWidthSpaces(f.email));

  if (f.year != shown.year || f.month != shown.month || f.day != shown.day) {
    DataItem& birth = ItemOf(record, "生年月日");
    const OleDateTime date = DateOf(f.year, f.month, f.day);
    // A date that is invalid or too early is not written and the stored one stays; Check is what
    // reports it.
    if (date.IsValid() && !BeforeNullDate(date)) {
      birth.SetDate(date);
    } else if (f.year.empty() && f.month.empty() && f.day.empty() && !birth.GetText().empty()) {
      // Emptied boxes take a stored date away.
      birth.kind = kKindDate;
      birth.value.Reset();
    }
  }

  if (f.sex != shown.sex) {
    const int sexIndex = f.sex >= 0 && f.sex < static_cast<int>(std::size(kSexData)) ? f.sex : 0;
    ItemOf(record, "性別").SetValue(kKindShort, kSexData[sexIndex]);
  }

  if (f.blood != shown.blood || f.rh != shown.rh) {
    const std::string blood = f.blood >= 0 && f.blood < static_cast<int>(std::size(kBloodTypes))
                                  ? ToHalfWidth(kBloodTypes[f.blood])
                                  : std::string();
    const std::string rh = f.rh >= 0 && f.rh < static_cast<int>(std::size(kRhTypes)) ? kRhTypes[f.rh] : "";
    // A half choice keeps the slash: Rh alone gives "/プラス", which RecordToForm reads back as no
    // blood type and Rh index 0.
    SetString(record, "血液型", blood.empty() && rh.empty() ? std::string() : blood + "/" + rh);
  }
  setText("職業", f.job, shown.job, TrimFullWidthSpaces(f.job));
  setText("紹介者", f.introducer, shown.introducer, TrimFullWidthSpaces(f.introducer));
  setText("備考", f.note, shown.note, TrimFullWidthSpaces(f.note));

  const std::vector<OptionalItemControl> controls = OptionalItems();
  for (std::size_t i = 0; i < controls.size() && i < f.optional.size(); ++i) {
    if (i < shown.optional.size() && f.optional[i] == shown.optional[i]) continue;
    const std::string text = TrimFullWidthSpaces(f.optional[i]);
    DataItem& item = ItemOf(record.templateItems, controls[i].name);
    if (text.empty() && !item.HasValue()) continue;
    item.SetTypedText(text);
  }
  if (record != compare) modified = true;
}

PersonFormModel::CheckResult PersonFormModel::Check(const PersonForm& f) const {
  if (TrimFullWidthSpaces(f.name).empty() || TrimFullWidthSpaces(f.furigana).empty()) return kNameMissing;
  // Three empty boxes are accepted, the birth date being optional; a single filled one is enough
  // to have the date checked.
  if (!f.year.empty() || !f.month.empty() || !f.day.empty()) {
    const OleDateTime date = DateOf(f.year, f.month, f.day);
    if (!date.IsValid()) return kDateInvalid;
    if (BeforeNullDate(date)) return kDateTooEarly;
  }
  return kCheckOk;
}

int PersonFormModel::FirstNonNumericItem(const PersonForm& f) const {
  const std::vector<OptionalItemControl> controls = OptionalItems();
  for (std::size_t i = 0; i < controls.size() && i < f.optional.size(); ++i) {
    const DataItem* item = record.templateItems.Find(controls[i].name);
    // Date items get a number's box but are let through here without the number test.
    if (controls[i].numeric && item && item->kind != kKindDate && !IsNumericItemText(f.optional[i]))
      return static_cast<int>(i);
  }
  return -1;
}

void PersonFormModel::Saved() {
  compare = record;
  modified = false;
  existing = true;
}

std::string PersonFormModel::AgeText(const std::string& year, const std::string& month, const std::string& day) const {
  const OleDateTime date = DateOf(year, month, day);
  return date.IsValid() ? IntToStr(CalcAge(date, today)) : std::string();
}

std::string PostalCodeFormText(const std::string& code) {
  std::string digits;
  // Only ASCII digits are kept, so "123-4567" becomes "1234567" before it is formatted.
  for (char c : code)
    if (c >= '0' && c <= '9') digits += c;
  return FormatPostalCodeForList(digits);
}

std::string PostalCodeQuery(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  std::string query;
  for (char c : trimmed)
    if (c != '-') query += c;
  return query;
}

std::string OptionalItemDisplayText(const DataItem& item) {
  std::string text;
  // Going byte by byte works for UTF-8 text, where a tab's value never occurs inside a longer
  // character.
  for (char c : TrimFullWidthSpaces(item.GetDisplayText())) text += c == '\t' ? '\n' : c;
  return text;
}
