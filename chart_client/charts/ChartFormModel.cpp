/*
 * Holds a first-visit or return-visit chart with its saved copy, turns it into box texts and
 * stores what the user typed, reaching the server and the settings file through the host. A chart
 * enters through SetData (new) or SetRecord (stored); Fill then gives the texts to show. Save
 * checks the typed texts, passes them to Collect, which writes them into the chart, and sends the
 * chart as an addition or a change. Whether the chart counts as modified comes from comparing it
 * with the saved copy, so that copy has to be taken at the right moments.
 */
#include "ChartFormModel.h"

#include <algorithm>
#include <cstdlib>

#include "AppContext.h"
#include "DovraErrorText.h"
#include "MessageBoxService.h"
#include "NumericItemText.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {
// The texts go in as arguments, not as the format itself, so a percent sign in them does no harm.
void TraceFailure(const std::string& operation, const char* failure) {
  WriteTrace("[%s] %s\n", operation.c_str(), failure);
}

// For writing: the item is reached by its key, and one without a name takes the key as its name.
// Code that only reads uses Find and has to expect null.
DataItem& ItemOf(DataItemMap& map, const std::string& name) {
  DataItem& item = map[name];
  if (item.name.empty()) item.name = name;
  return item;
}

void SetLong(DataItemMap& map, const std::string& name, int value) { ItemOf(map, name).SetValue(kKindLong, value); }

// Relies on the kind constants between kKindShort and kKindDate being consecutive. Dates count as
// numeric here, so Save has to exempt them from its number check.
bool IsNumericKind(std::int32_t kind) { return kind >= kKindShort && kind <= kKindDate; }

}  // namespace

ChartFormModel::ChartFormModel(Kind kind, IChartFormHost& host) : m_kind(kind), m_host(host) {
  m_ini.Clear();
  m_re.Clear();
}

const char* ChartFormModel::ViewName() const { return m_kind == kFirstVisit ? "CInidovraView" : "CRedovraView"; }
const char* ChartFormModel::ScreenName() const { return m_kind == kFirstVisit ? "初診カルテ" : "再診カルテ"; }
// The text is both the key of the date item in the record and the caption in Save's error message.
// Changing it as mere wording would make stored dates unfindable.
const char* ChartFormModel::DateItem() const { return m_kind == kFirstVisit ? "初診日" : "診療日"; }

// Gives the live record of this kind as its base class. Code that needs the first-visit fees goes
// to m_ini directly, because feeItems is not reached through the base.
CDovraDataBase& ChartFormModel::Chart() {
  if (m_kind == kFirstVisit) return m_ini;
  return m_re;
}
const CDovraDataBase& ChartFormModel::Chart() const {
  if (m_kind == kFirstVisit) return m_ini;
  return m_re;
}

int ChartFormModel::PatientId() const {
  const DataItem* item = Chart().Find("顧客ID");
  return item ? item->GetInt() : 0;
}

// 0 for a chart not stored yet, since SetData writes 0. After an addition it gives the server's
// ID, which the host puts into the record.
int ChartFormModel::ChartId() const {
  const DataItem* item = Chart().Find("ID");
  return item ? item->GetInt() : 0;
}

std::string ChartFormModel::MessageBox(const std::string& text) {
  ZvMessageBox(nullptr, text);
  return text;
}

// The data counts as set even when the template cannot be fetched, so a view can still open its
// form, only without optional items. The patient and first-visit IDs are written before the fetch
// and stay in the chart either way.
bool ChartFormModel::SetData(const CPerson& person, const CIniDovraData* firstVisit, int templateId) {
  m_bDataSet = true;
  m_bExisting = false;
  m_bAdded = false;
  m_person = person;
  if (firstVisit) m_firstVisit = *firstVisit;
  CDovraDataBase& chart = Chart();
  chart.Clear();
  if (m_kind == kFirstVisit) {
    // Only the values are reset; the fee items keep their places in the map.
    for (auto& [name, fee] : m_ini.feeItems.items) fee.value.Reset();
  }
  // Save does not look at this 0 to choose between adding and changing: m_bExisting decides that.
  SetLong(chart, "ID", 0);
  if (m_kind == kReturnVisit) ItemOf(chart, "種類").SetValue(kKindShort, 0);
  SetLong(chart, "顧客ID", person.Find("ID") ? person.Find("ID")->GetInt() : 0);
  if (m_kind == kReturnVisit) SetLong(chart, "初診ID", m_firstVisit.Find("ID") ? m_firstVisit.Find("ID")->GetInt() : 0);
  SetLong(chart, "雛型ID", templateId);
  m_strTitle = "新規";
  CTemplate templ;
  const int result = m_host.GetTemplate(templateId, templ);
  if (result != 0) {
    TraceFailure(std::string(ViewName()) + "::SetData",
                 m_kind == kFirstVisit ? "初診カルテ取得失敗" : "カルテ雛型取得失敗");
    MessageBox(m_host.ErrorText(result));
    return false;
  }
  // The template goes in before the copy is taken, so its items do not count as an edit of the new
  // chart.
  chart.SetTemplate(templ.name, templ.items);
  TakeSavedCopy();
  m_bModified = false;
  return true;
}

void ChartFormModel::SetRecord(const CPerson& person, const CIniDovraData* firstVisit, const CDovraDataBase& chart) {
  m_bDataSet = true;
  m_bExisting = true;
  m_bAdded = false;
  m_person = person;
  if (firstVisit) m_firstVisit = *firstVisit;
  if (m_kind == kFirstVisit) {
    // A complete first-visit record brings its fee items along; of another record type only the
    // base part can be copied.
    if (const auto* ini = dynamic_cast<const CIniDovraData*>(&chart)) m_ini = *ini;
    else m_ini.CDovraDataBase::Copy(chart);
    m_strTitle = m_ini.ItemText("主訴・病名") + "(" + m_ini.ItemText("初診日") + ")";
  } else {
    m_re = chart;
    m_strTitle.clear();
    UpdateTitleAfterAdd();
  }
  TakeSavedCopy();
  m_bModified = false;
}

// For a first visit with the complaint 腰痛 the title is 腰痛 followed by the patient's name in
// brackets. A return visit puts its own date first and takes the complaint from the first-visit
// chart it belongs to.
void ChartFormModel::UpdateTitleAfterAdd() {
  const std::string name = m_person.ItemText("名前");
  if (m_kind == kFirstVisit) {
    m_strTitle = m_ini.ItemText("主訴・病名") + "(" + name + ")";
  } else {
    m_strTitle = m_re.ItemText("診療日") + "診察(" + m_firstVisit.ItemText("主訴・病名") + "／" + name + ")";
  }
}

std::string ChartFormModel::FrameTitle() const { return std::string(ScreenName()) + " - " + m_strTitle; }

std::string ChartFormModel::SavedWindowText() const {
  return (m_kind == kFirstVisit ? std::string("初診カルテ - ") : std::string("カルテ - ")) + m_strTitle;
}

std::string ChartFormModel::ScreenSpeech(const std::string& yearText, bool nameHeard) const {
  const std::string date = "診療日　" + yearText;
  return nameHeard ? date : std::string(ScreenName()) + "画面　" + date;
}

void ChartFormModel::TakeSavedCopy() {
  if (m_kind == kFirstVisit) m_iniSaved = m_ini;
  else m_reSaved = m_re;
}

// A first-visit model ignores a record that is not a CIniDovraData; there is no copy of the base
// part as in SetRecord.
void ChartFormModel::TakeChanged(const CDovraDataBase& chart) {
  if (m_kind == kFirstVisit) {
    if (const auto* ini = dynamic_cast<const CIniDovraData*>(&chart)) m_ini = *ini;
  } else {
    m_re = chart;
  }
}

bool ChartFormModel::IsSameChart(const CDovraDataBase& other) const {
  const DataItem* id = other.Find("ID");
  return id && id->GetInt() == ChartId();
}

ChartHeader ChartFormModel::MakeHeader(const CPerson& person, const CZvDate& today) {
  ChartHeader h;
  h.name = person.ItemText("名前");
  const DataItem* sex = person.Find("性別");
  h.sex = GetSexName(sex ? sex->GetInt() : 0);
  const int age = CalcAgeFromText(person.ItemText("生年月日"), today);
  // A negative age means that none could be worked out; the header then leaves it blank.
  if (age >= 0) h.age = FormatStdString("%d 歳", age);
  const std::string blood = person.ItemText("血液型");
  if (!blood.empty()) {
    const std::size_t slash = blood.find('/');
    // A stored "A/プラス" is split at the slash into the type "A" and "RH+".
    h.bloodType = slash == std::string::npos ? blood + "型" : blood.substr(0, slash);
    h.rh = slash != std::string::npos && blood.substr(slash + 1) == "プラス" ? "RH+" : "RH-";
  }
  return h;
}

// The order of this list is a contract: ChartFormFill::optional, ChartFormValues::optional and
// NonNumericItem all use its indexes. It is built anew from the template on each call, so the
// template must not change between filling the form and collecting it.
std::vector<OptionalItemSpec> ChartFormModel::OptionalItems() const {
  std::vector<OptionalItemSpec> specs;
  const DataItemMap& templ = Chart().templateItems;
  for (std::size_t i = 0; i < templ.nameList.size(); ++i) {
    const std::string& name = templ.nameList[i];
    // The template row's own keys are no items the user fills.
    if (name == "親ID" || name == "ID") continue;
    const DataItem* item = templ.Find(name);
    const std::int32_t kind = item ? item->kind : kKindEmpty;
    const std::string caption = item ? item->unit : std::string();
    OptionalItemSpec spec;
    spec.name = name;
    spec.numeric = IsNumericKind(kind);
    // A numeric item 回数 with the unit 回 is labelled "回数  (回)". It gets one line and 20 characters,
    // while a text item gets three lines and 2000.
    spec.label = spec.numeric && !caption.empty() ? name + "  (" + caption + ")" : name;
    spec.inputMode = spec.numeric ? 0 : 1;
    spec.lines = spec.numeric ? 1 : 3;
    spec.maxChars = spec.numeric ? kNumericItemChars : spec.lines > 1 ? kTextItemChars : kOneLineTextItemChars;
    // The ID counts the skipped keys too. If 親ID and ID come first in the template, the first item
    // shown has the ID 4002 but the index 0.
    spec.id = kOptionalIdBase + static_cast<int>(i);
    specs.push_back(spec);
  }
  return specs;
}

// Collect calls this again to learn what the boxes showed, so the texts here must match exactly
// what the form displays.
ChartFormValues ChartFormModel::ShownValues(const CZvDate& today) const {
  ChartFormValues shown;
  const CDovraDataBase& chart = Chart();
  CZvDate date = today;
  if (m_bExisting) {
    const DataItem* item = chart.Find(DateItem());
    // A stored chart without a date shows -1 in all three boxes instead of today's date, so that
    // today is not taken for its date.
    date = item && item->HasValue() ? CZvDate(item->GetDate()) : CZvDate(0.0, OleDateTime::invalid);
  }
  shown.year = date.IsValid() ? IntToStr(date.GetYear()) : "-1";
  shown.month = date.IsValid() ? IntToStr(date.GetMonth()) : "-1";
  shown.day = date.IsValid() ? IntToStr(date.GetDay()) : "-1";
  // A first-visit chart keeps its fees in a map of their own, a return-visit chart among its
  // ordinary items.
  const DataItemMap& feeMap = m_kind == kFirstVisit ? static_cast<const DataItemMap&>(m_ini.feeItems) : chart;
  for (std::size_t fee = 0; fee < kChartFees.size(); ++fee) {
    const DataItem* item = feeMap.Find(kChartFees[fee].name);
    shown.fees[fee] = item ? item->GetText() : std::string();
  }
  if (m_kind == kFirstVisit) shown.complaint = m_ini.ItemText("主訴・病名");
  for (const OptionalItemSpec& spec : OptionalItems()) {
    const DataItem* item = chart.templateItems.Find(spec.name);
    std::string text = item ? item->GetDisplayText() : std::string();
    // Tabs in the stored text appear as line breaks. Collect compares with this converted text, so
    // an untouched box of a stored chart keeps its tabs.
    ReplaceAll(text, "\t", "\n");
    shown.optional.push_back(std::move(text));
  }
  return shown;
}

// Changes more than the form: it may add items to the chart and entries to the preset lists, and
// it renews the title. The view therefore takes the saved copy again after its first fill.
ChartFormFill ChartFormModel::Fill(const CZvDate& today) {
  ChartFormFill fill;
  fill.header = MakeHeader(m_person, today);
  CDovraDataBase& chart = Chart();
  // Every optional item the form shows exists in the chart.
  for (const OptionalItemSpec& spec : OptionalItems()) ItemOf(chart.templateItems, spec.name);
  const ChartFormValues shown = ShownValues(today);
  fill.year = shown.year;
  fill.month = shown.month;
  fill.day = shown.day;
  for (std::size_t fee = 0; fee < kChartFees.size(); ++fee) {
    fill.entries[fee] = m_host.ReadPresets(static_cast<int>(fee), m_kind);
    const std::string& value = shown.fees[fee];
    std::vector<std::string>& entries = fill.entries[fee];
    // A stored fee missing from the list joins the box and the preset list,
    // so that it can be chosen again.
    if (!value.empty() && std::find(entries.begin(), entries.end(), value) == entries.end()) {
      // With the presets 3000 and 4000 and a stored fee of 3500, the box and the settings both get
      // 3500 as the last entry. A fee the user types goes to the front instead.
      entries.push_back(value);
      AddPreset(static_cast<int>(fee), value, true);
    }
    fill.fees[fee] = value;
  }
  if (m_kind == kFirstVisit) {
    fill.complaint = shown.complaint;
    // Replaces the title SetRecord made with the date. The view reads FrameTitle before it fills
    // the form, so its window still shows the earlier one.
    m_strTitle = fill.complaint + "(" + m_person.ItemText("名前") + ")";
  }
  fill.optional = shown.optional;
  return fill;
}

// Does not refuse bad input: an invalid date simply leaves the chart's date as it is. Save makes
// its checks before it calls this.
void ChartFormModel::Collect(const ChartFormValues& values) {
  CDovraDataBase& chart = Chart();
  // A box of a stored chart left as it was shown keeps the stored value,
  // also what the box cannot show (a time of day, a fee without a value):
  // only what the user changed is written.
  const bool keepShown = m_bExisting;
  // The empty date is harmless: a stored chart shows its own date, and for a new chart the
  // comparison is switched off by keepShown.
  const ChartFormValues shown = ShownValues(CZvDate());
  const auto unchanged = [&](const std::string& typed, const std::string& was) { return keepShown && typed == was; };
  const CZvDate date(std::atoi(values.year.c_str()), std::atoi(values.month.c_str()), std::atoi(values.day.c_str()));
  // The three boxes form one date. If only the day was changed, the whole date is written anew; if
  // none was, the stored value stays with its time of day.
  const bool sameDate = unchanged(values.year, shown.year) && unchanged(values.month, shown.month) &&
                        unchanged(values.day, shown.day);
  if (date.IsValid() && !sameDate) {
    DataItem& item = ItemOf(chart, DateItem());
    item.kind = kKindDate;
    item.SetDate(date);
  }
  if (m_kind == kFirstVisit && !unchanged(values.complaint, shown.complaint)) {
    ItemOf(chart, "主訴・病名").SetValueFromText(kKindLongText, TrimFullWidthSpaces(values.complaint));
  }
  DataItemMap& feeMap = m_kind == kFirstVisit ? static_cast<DataItemMap&>(m_ini.feeItems) : chart;
  for (std::size_t fee = 0; fee < kChartFees.size(); ++fee) {
    if (unchanged(values.fees[fee], shown.fees[fee])) continue;
    // An empty box of a new chart is stored as 0, because atoi gives 0 when there are no digits.
    SetLong(feeMap, kChartFees[fee].name, std::atoi(TrimFullWidthSpaces(values.fees[fee]).c_str()));
  }
  const std::vector<OptionalItemSpec> specs = OptionalItems();
  for (std::size_t i = 0; i < specs.size() && i < values.optional.size(); ++i) {
    if (i < shown.optional.size() && unchanged(values.optional[i], shown.optional[i])) continue;
    ItemOf(chart.templateItems, specs[i].name).SetTypedText(TrimFullWidthSpaces(values.optional[i]));
  }
  // The cash-book link's fee follows the chart's item; by itself it is no
  // edit of a stored chart.
  if (m_kind == kFirstVisit && (!keepShown || DiffersFromSaved())) {
    const std::string feeItem = m_host.FirstVisitFeeItem();
    if (!feeItem.empty()) {
      const DataItem* source = chart.templateItems.Find(feeItem);
      // If the chart lacks the item named in the settings, the fee becomes 0.
      SetLong(m_ini.feeItems, "初診料", source ? source->GetInt() : 0);
    }
  }
  if (DiffersFromSaved()) m_bModified = true;
}

bool ChartFormModel::DiffersFromSaved() const {
  // The fee items are compared on their own, so that a change to a fee alone counts as an edit.
  if (m_kind == kFirstVisit) return m_ini != m_iniSaved || m_ini.feeItems != m_iniSaved.feeItems;
  return m_re != m_reSaved;
}

// All checks come before Collect, so a refused form leaves the chart untouched. A failed request
// comes after it: the chart then holds the typed values, while m_bExisting and the saved copy stay
// as they were and a new attempt takes the same path.
ChartFormModel::SaveResult ChartFormModel::Save(const ChartFormValues& values) {
  const std::string op = std::string(ViewName()) + "::Save";
  if (m_kind == kFirstVisit) WriteTrace("[%s] Enter...\n", op.c_str());
  const CZvDate date(std::atoi(values.year.c_str()), std::atoi(values.month.c_str()), std::atoi(values.day.c_str()));
  if (!date.IsValid()) {
    MessageBox(std::string(DateItem()) + "の入力に誤りがあります。");
    return SaveResult::kInvalidDate;
  }
  if (date.m_dt < kNullDateValue) {
    MessageBox("この日付は入力できません。");
    return SaveResult::kTooEarly;
  }
  // Reset on each save, so that an index from an earlier refusal cannot point the view to the
  // wrong box.
  m_nonNumeric = -1;
  const std::vector<OptionalItemSpec> specs = OptionalItems();
  for (std::size_t i = 0; i < specs.size() && i < values.optional.size(); ++i) {
    const DataItem* item = Chart().templateItems.Find(specs[i].name);
    // Date items are let through because IsNumericKind includes them although their text is no
    // plain number.
    if (specs[i].numeric && item && item->kind != kKindDate && !IsNumericItemText(values.optional[i])) {
      m_nonNumeric = static_cast<int>(i);
      MessageBox(NumericItemMessage(specs[i].name));
      return SaveResult::kNotNumber;
    }
  }
  Collect(values);
  // Kept in a variable because m_bExisting is set to true further down, while m_bAdded still needs
  // the earlier answer.
  const bool adding = !m_bExisting;
  int result = 0;
  if (m_kind == kFirstVisit) {
    if (adding) {
      WriteTrace("[%s] 初診カルテ新規作成...\n", op.c_str());
      int id = 0;
      result = m_host.AddIniDovra(m_ini, id);
    } else {
      WriteTrace("[%s] 初診カルテ更新...\n", op.c_str());
      result = m_host.UpdateIniDovra(ChartId(), m_ini);
    }
  } else {
    int id = 0;
    result = adding ? m_host.AddDovra(m_re, id) : m_host.UpdateDovra(ChartId(), m_re);
  }
  if (result != 0 && result != kFeeLinkFailedCode) {
    if (adding && m_kind == kFirstVisit) TraceFailure(op, "初診カルテ新規追加失敗");
    MessageBox(m_host.ErrorText(result));
    return SaveResult::kFailed;
  }
  // The chart is stored even when its fees did not reach the cash book: the
  // user is told, and the chart is no longer an unsaved edit (a new one keeps
  // the ID the server gave it).
  if (result == kFeeLinkFailedCode) MessageBox(m_host.ErrorText(result));
  // A chart once added is stored again as a change: saving it a second time
  // from the same window must not add a copy.
  m_bAdded = adding;
  m_bExisting = true;
  // Taken after the request, so that the copy includes the ID a new chart has just received.
  TakeSavedCopy();
  m_bModified = false;
  return SaveResult::kSaved;
}

// Reads the list afresh, so entries written since the form was filled are kept. It does not look
// for duplicates: Fill and ShouldAddTypedFee do that beforehand. The fee must be a valid index
// into kChartFees.
bool ChartFormModel::AddPreset(int fee, const std::string& value, bool append) {
  std::vector<std::string> list = m_host.ReadPresets(fee, m_kind);
  if (append) list.push_back(value);
  else list.insert(list.begin(), value);
  if (!m_host.WritePresets(fee, m_kind, list)) {
    TraceFailure(std::string(ViewName()) + "::" + kChartFees[static_cast<std::size_t>(fee)].addOperation,
                 kChartFees[static_cast<std::size_t>(fee)].addFailure);
    return false;
  }
  return true;
}

bool ChartFormModel::ShouldAddTypedFee(const std::string& text, bool entrySelected,
                                       const std::vector<std::string>& entries) const {
  if (text.empty() || entrySelected) return false;
  // The first-visit form takes no amount of 0 into its lists.
  if (m_kind == kFirstVisit && std::atoi(text.c_str()) == 0) return false;
  // The texts are compared, not the amounts: "03000" counts as new beside "3000".
  return std::find(entries.begin(), entries.end(), text) == entries.end();
}

// Fee 0 with the value 3500 gives "治療代に3500を設定しました。".
std::string ChartFormModel::FixedChargeSpeech(int fee, const std::string& value) {
  return FormatStdString("%sに%sを設定しました。", kChartFees[static_cast<std::size_t>(fee)].name, value.c_str());
}
