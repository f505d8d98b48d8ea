/*
 * Turns the five rows of the search dialog into conditions and back, working on plain values with
 * no widgets. BuildConditions reads each row through ReadConditionValue and fills two results side
 * by side: the conditions to search with, split by table, and the list kept in the settings.
 * RestoreEntryText and RestoreValues undo that for a kept condition, so the value formats written
 * on one side must stay readable on the other. List positions serve as stored values and codes,
 * which ties the order of the list texts to saved settings.
 */
#include "DovraSearchModel.h"

#include <cstdlib>

#include "Cp932.h"
#include "ItemPath.h"
#include "SearchFieldTable.h"
#include "TextHelpers.h"
#include "ZvDate.h"

namespace {
constexpr const char* kInvalidDate = "有効な日付ではありません。";
constexpr const char* kNoCompare = "比較のコンボボックスを選択してください。";
constexpr const char* kNoBlood = "血液型またはＲＨはどちらか一方は必ず選択してください。";
constexpr const char* kNoTickedField = "検索する項目を選択してください。";

// A row with fewer texts than its kind expects reads as if the missing ones were left empty.
std::string Text(const SearchRowValues& values, std::size_t i) {
  return i < values.texts.size() ? values.texts[i] : std::string();
}

// Both lists have three entries in the same sense (up to, equal, from), so one index-to-code rule
// serves numbers and dates.
const std::vector<std::string>& CompareTexts(const SearchFieldDef& field) {
  return field.kind == 3 ? CDovraSearchModel::DateCompareTexts() : CDovraSearchModel::NumberCompareTexts();
}

// The comparison part of a number or date row; false (with the message of a
// ticked row) when none is chosen.
bool ReadCompare(const SearchRow& row, ConditionValue& out) {
  const int index = row.values.choice;
  const std::vector<std::string>& texts = CompareTexts(row.field);
  if (index < 0 || index >= static_cast<int>(texts.size())) {
    if (row.checked) out.message = kNoCompare;
    return false;
  }
  // The index is known to be 0 to 2 here, so the code is 2, 3 or 4; "同じ" at index 1 gives 3.
  out.code = CDovraSearchModel::CompareCode(index);
  out.codeText = texts[static_cast<std::size_t>(index)];
  return true;
}

// A postal code of more than four bytes without "-" gets one after its third character.
std::string PostalCodeValue(const std::string& text) {
  if (text.find('-') != std::string::npos || cp932::byteLength(text) <= 4) return text;
  std::size_t at = 0;
  // Steps over whole UTF-8 characters, so full-width digits are not cut apart: "1234567" splits at
  // byte 3 into "123-4567", while seven full-width digits split at byte 9.
  for (int i = 0; i < 3 && at < text.size(); ++i) at += cp932::utf8CharLengthAt(text, at);
  return text.substr(0, at) + "-" + text.substr(at);
}

// A full date must exist in the calendar; with a part left out, the given parts are only checked
// for their own range. On failure the value stays empty, which is what stops a ticked row in
// BuildConditions. An unticked row fails without a message.
bool ReadDate(const SearchRow& row, ConditionValue& out) {
  const std::string y = TrimBlanks(Text(row.values, 0)), m = TrimBlanks(Text(row.values, 1)),
                    d = TrimBlanks(Text(row.values, 2));
  const int year = std::atoi(y.c_str()), month = std::atoi(m.c_str()), day = std::atoi(d.c_str());
  std::string value;
  if (!y.empty() && !m.empty() && !d.empty()) {
    CZvDate date;
    // Comparing the parts after parsing turns away input that was read as some other date than the
    // one typed.
    if (!date.ParseDateTime(FormatStdString("%04d年%02d月%02d日", year, month, day)) || date.GetYear() != year ||
        date.GetMonth() != month || date.GetDay() != day) {
      if (row.checked) out.message = kInvalidDate;
      return false;
    }
    value = date.FormatDate("%Y/%m/%d");
  } else {
    if ((!y.empty() && year < 0) || (!m.empty() && (month < 1 || month > 12)) || (!d.empty() && (day < 1 || day > 31))) {
      if (row.checked) out.message = kInvalidDate;
      return false;
    }
    // Parts left out get marks that RestoreValues shows as empty again: month 5 alone becomes
    // "-001/05/00", where -1 stands for no year and 0 for no month or day.
    value = FormatStdString("%04d/%02d/%02d", y.empty() ? -1 : year, m.empty() ? 0 : month, d.empty() ? 0 : day);
  }
  // Checked after the date, so a wrong date is reported before a missing comparison.
  if (!ReadCompare(row, out)) return false;
  out.value = value;
  return true;
}
}  // namespace

const std::vector<std::string>& CDovraSearchModel::LogicTexts() {
  static const std::vector<std::string> texts = {"すべての条件に一致する（And条件）", "いずれかの条件に一致する（Or条件）"};
  return texts;
}
const std::vector<std::string>& CDovraSearchModel::NumberCompareTexts() {
  // The positions become comparison codes through CompareCode, so the order must match
  // DateCompareTexts and cannot change without changing what saved conditions mean.
  static const std::vector<std::string> texts = {"以下", "同じ", "以上"};
  return texts;
}
const std::vector<std::string>& CDovraSearchModel::DateCompareTexts() {
  static const std::vector<std::string> texts = {"以前", "同じ", "以降"};
  return texts;
}
const std::vector<std::string>& CDovraSearchModel::SexTexts() {
  // The position itself is the stored value: "女性" is saved as "2".
  static const std::vector<std::string> texts = {"記入なし", "男性", "女性"};
  return texts;
}
const std::vector<std::string>& CDovraSearchModel::BloodTexts() {
  // Entry 0 counts as not chosen when the row is read. The letters are full-width here but
  // half-width in a stored value.
  static const std::vector<std::string> texts = {"不明", "Ａ", "Ｂ", "ＡＢ", "Ｏ"};
  return texts;
}
const std::vector<std::string>& CDovraSearchModel::RhTexts() {
  static const std::vector<std::string> texts = {"不明", "プラス", "マイナス"};
  return texts;
}

// Agrees with the controls BuildValueControls makes for each kind, for example three edits and a
// comparison list for a date; a change to one needs the other.
int CDovraSearchModel::ValueControlCount(const SearchFieldDef& field) {
  switch (field.kind) {
    case 0: return 1;
    case 1: return field.itemName == "職業" ? 1 : 0;
    case 2: return IsSexList(field) ? 1 : 2;
    case 3: return 4;
    case 4:
    case 6: return 2;
    case 5: return 2;
    default: return 0;
  }
}

// An empty value means the row has nothing to search for. The message is set for ticked rows only,
// so an unticked, half-filled row does not hold up OK.
ConditionValue CDovraSearchModel::ReadConditionValue(const SearchRow& row) {
  ConditionValue out;
  if (!row.HasField()) return out;
  const SearchFieldDef& field = row.field;
  switch (field.kind) {
    case 0:
    case 1: {
      std::string text = Text(row.values, 0);
      if (text.empty()) {
        if (row.checked) out.message = row.entryText + "を入力してください。";
        return out;
      }
      // These conversions are for the fields without a template; a template item that happens to
      // have the same name keeps its text as typed.
      if (field.itemName == "フリガナ" && field.templateName.empty()) text = ToKatakana(text);
      if (field.itemName == "郵便番号" && field.templateName.empty()) text = PostalCodeValue(text);
      out.value = text;
      out.code = 0;
      return out;
    }
    case 2:
      if (IsSexList(field)) {
        const int index = row.values.choice;
        // The list position is stored as text, "1" for "男性". No choice gives "-1", which
        // RestoreValues turns back into no choice.
        out.value = IntToStr(index >= 0 && index < static_cast<int>(SexTexts().size()) ? index : -1);
        // The same code as "同じ" in the comparison lists.
        out.code = 3;
        return out;
      }
      // A kind 2 field from a template is a number with a comparison, just like kinds 4 and 6.
      [[fallthrough]];
    case 4:
    case 6: {
      ConditionValue read;
      if (!ReadCompare(row, read)) return read;
      // Taken as typed, without a check that it is a number. If it is empty there is no message
      // either, and BuildConditions stops a ticked row silently.
      read.value = Text(row.values, 0);
      return read;
    }
    case 3: {
      ConditionValue read;
      if (!ReadDate(row, read)) read.value.clear();
      return read;
    }
    case 5: {
      const int abo = row.values.choice, rh = row.values.choice2;
      // Both -1 (none chosen) and 0 ("不明") count as no choice; one of the two lists is enough.
      if (abo <= 0 && rh <= 0) {
        if (row.checked) out.message = kNoBlood;
        return out;
      }
      const bool aboKnown = abo > 0 && abo < static_cast<int>(BloodTexts().size());
      const bool rhKnown = rh > 0 && rh < static_cast<int>(RhTexts().size());
      out.value = (aboKnown ? ToHalfWidth(BloodTexts()[static_cast<std::size_t>(abo)]) : std::string("*")) + "/" +
                  (rhKnown ? RhTexts()[static_cast<std::size_t>(rh)] : std::string("*"));
      out.code = 3;
      return out;
    }
    default:
      return out;
  }
}

// Stops at the first ticked row without a value, so after kStay the conditions may be only partly
// filled; the dialog takes them on kOk alone. Unticked rows with a field are added too, with check
// 0, so their input is still there next time.
CDovraSearchModel::OkResult CDovraSearchModel::BuildConditions(const std::array<SearchRow, kRows>& rows,
                                                               int logicIndex, int mode) {
  OkResult result;
  result.conditions.Clear();
  result.conditions.SetMatchAny(logicIndex == 0 ? 0 : 1);
  for (int i = 0; i < kRows; ++i) {
    const SearchRow& row = rows[static_cast<std::size_t>(i)];
    const int check = row.checked ? 1 : 0;
    if (!row.HasField() || row.entryText == kNoField) {
      // A row without a field is kept as well, so that positions in the kept list stay equal to
      // row numbers. The value type -1 marks it for RestoreEntryText.
      result.kept.Add(check, "*", "*", "", -1, -1);
      continue;
    }
    const ConditionValue read = ReadConditionValue(row);
    if (row.checked && read.value.empty()) {
      result.outcome = Outcome::kStay;
      result.focusRow = i;
      result.message = read.message;
      return result;
    }
    std::string kindName, templateName, itemName;
    SplitItemPath(row.entryText, kindName, templateName, itemName);
    // When the entry's path starts with a kind, the template name is rebuilt with table + 1 (table
    // 1 gives 2). RestoreEntryText later joins this name with the item name, and the result must
    // match a field-list entry exactly for the row to come back.
    if (!kindName.empty()) templateName = MakeQualifiedItemName(row.field.table + 1, templateName);
    const int valueType = ConditionValueType(row.field.kind);
    // The brackets are for the search conditions only; the kept list gets the plain name.
    const std::string bracketed = templateName.empty() ? std::string() : "[" + templateName + "]";
    const CCondition condition(check, bracketed, row.field.itemName, read.value, valueType, read.code);
    // The field's table decides which group the condition joins. With any other table number the
    // row is kept for the settings but takes no part in the search.
    switch (row.field.table) {
      case 0: result.conditions.m_personConditions.Add(condition); break;
      case 1: result.conditions.m_iniDovraConditions.Add(condition); break;
      case 2: result.conditions.m_dovraConditions.Add(condition); break;
      default: break;
    }
    result.kept.Add(check, templateName, row.field.itemName, read.value, valueType, read.code);
  }
  result.kept.m_bMatchAny = logicIndex;
  // In the summary mode no ticked row is needed, and OK goes through without one.
  if (mode == kDataSearchMode) {
    bool anyTicked = false;
    for (const CCondition& c : result.kept.m_conditions) anyTicked = anyTicked || c.m_bCheck != 0;
    if (!anyTicked) {
      result.outcome = Outcome::kCancel;
      return result;
    }
    // Only ticked rows without a field: the tree would search for nothing
    // and say nothing, so the dialog stays and says what is missing.
    if (!result.conditions.HasActiveCondition()) {
      result.outcome = Outcome::kStay;
      result.message = kNoTickedField;
      // Gives the focus to the first ticked row: with row 1 unticked and row 2 ticked, focusRow
      // becomes 1.
      for (int i = 0; i < kRows && result.focusRow < 0; ++i)
        if (rows[static_cast<std::size_t>(i)].checked) result.focusRow = i;
      return result;
    }
  }
  result.outcome = Outcome::kOk;
  return result;
}

// Only the last row with a field counts, gaps before it do not: fields in rows 1 and 3 give last =
// 2 and open 4 rows. No field opens 1 row, and a field in row 5 opens 5, not 6.
int CDovraSearchModel::EnabledRowCount(const std::array<bool, kRows>& hasField) {
  int last = -1;
  for (int i = 0; i < kRows; ++i)
    if (hasField[static_cast<std::size_t>(i)]) last = i;
  if (last < 0) return 1;
  return last == kRows - 1 ? kRows : last + 2;
}

std::string CDovraSearchModel::RestoreEntryText(const CCondition& saved) {
  if (saved.m_valuType == -1) return std::string();
  return saved.m_sTempl.empty() ? saved.m_sItem : JoinItemPath(saved.m_sTempl, saved.m_sItem);
}

// Reads back what ReadConditionValue wrote for the same kind. Whatever cannot be matched stays -1
// or empty, so the control shows no choice.
SearchRowValues CDovraSearchModel::RestoreValues(const CCondition& saved, const SearchFieldDef& field) {
  SearchRowValues values;
  switch (field.kind) {
    case 0:
    case 1: values.texts = {saved.m_sValue}; break;
    case 2:
      if (IsSexList(field)) {
        values.choice = std::atoi(saved.m_sValue.c_str());
        if (values.choice >= static_cast<int>(SexTexts().size())) values.choice = -1;
        break;
      }
      [[fallthrough]];
    case 4:
    case 6:
      values.texts = {saved.m_sValue};
      values.choice = CompareIndex(saved.m_operation);
      break;
    case 3: {
      std::vector<std::string> parts;
      SplitString("/", saved.m_sValue, parts);
      // Guarantees three parts even for an empty or shortened value, so year, month and day each
      // get their slot.
      parts.resize(3);
      for (std::string& part : parts) {
        part = TrimBlanks(part);
        const int number = std::atoi(part.c_str());
        // Marks for missing parts become empty and leading zeros go: "-001/05/00" gives "", "5"
        // and "".
        values.texts.push_back(number > 0 ? IntToStr(number) : std::string());
      }
      values.choice = CompareIndex(saved.m_operation);
      break;
    }
    case 5: {
      const auto slash = saved.m_sValue.find('/');
      // Back to full-width to match the list texts. The "*" of an open half matches no entry, so
      // that list stays without a choice; without a slash the whole text is taken as the blood
      // type.
      const std::string abo = ToFullWidth(saved.m_sValue.substr(0, slash));
      const std::string rh = slash == std::string::npos ? std::string() : saved.m_sValue.substr(slash + 1);
      for (std::size_t i = 0; i < BloodTexts().size(); ++i)
        if (BloodTexts()[i] == abo) values.choice = static_cast<int>(i);
      for (std::size_t i = 0; i < RhTexts().size(); ++i)
        if (RhTexts()[i] == rh) values.choice2 = static_cast<int>(i);
      break;
    }
    default: break;
  }
  return values;
}

std::string CDovraSearchModel::RowAnnouncement(const SearchFieldDef& field, int row, int control) {
  // Text kinds 0 and 1 are left out because their role text already names the row; the other kinds
  // name it once, before the first control.
  if (control != 0 || field.kind < 2 || field.kind > 6) return std::string();
  return FormatStdString("検索文字列%dの文字入力", row + 1);
}

// The control number is the position in which BuildValueControls made the widget, so the roles
// must follow that order.
std::string CDovraSearchModel::ControlRole(const SearchFieldDef& field, int row, int control) {
  switch (field.kind) {
    case 0:
    case 1: return FormatStdString("検索文字列%dの文字入力または選択", row + 1);
    case 2:
      if (IsSexList(field)) return "性別の選択";
      [[fallthrough]];
    case 4:
    case 6: return control == 0 ? "数値のエディット" : "比較の選択";
    case 3: {
      static const char* const roles[] = {"年のエディット", "月のエディット", "日のエディット", "比較の選択"};
      return control >= 0 && control < 4 ? roles[control] : std::string();
    }
    case 5: return control == 0 ? "血液型の選択" : "RH型の選択";
    default: return std::string();
  }
}
