// What the search-condition dialog decides, without a window: the values a
// row's controls give, the conditions of the five rows (for the search and
// for the settings), which rows are open for input, what a saved condition
// puts back into a row, and what the value controls say.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Conditions.h"
#include "SearchConditions.h"
#include "SearchFieldDef.h"

// The state of a row's value controls.
struct SearchRowValues {
  // Edit texts: one for text, occupation, number, age and money; year,
  // month and day for a date.
  std::vector<std::string> texts;
  // The sex list's, the comparison list's or the blood-type list's index
  // (-1: none chosen), and the RH list's.
  int choice = -1;
  int choice2 = -1;
};

// One row: its check box, the field list's entry and field, its values.
struct SearchRow {
  bool checked = true;
  std::string entryText;  // "" or "未選択": no field
  SearchFieldDef field;
  SearchRowValues values;

  bool HasField() const { return !entryText.empty() && field.kind >= 0; }
};

// A row's value as read: the text, the comparison code and its text, and the
// message the user is shown (empty when none).
struct ConditionValue {
  std::string value;
  int code = 0;
  std::string codeText;
  std::string message;
};

class CDovraSearchModel {
 public:
  static constexpr int kRows = 5;
  static constexpr int kSummaryMode = 0;
  static constexpr int kDataSearchMode = 1;
  static constexpr const char* kNoField = "未選択";

  // List texts.
  static const std::vector<std::string>& LogicTexts();
  static const std::vector<std::string>& NumberCompareTexts();  // 以下, 同じ, 以上
  static const std::vector<std::string>& DateCompareTexts();    // 以前, 同じ, 以降
  static const std::vector<std::string>& SexTexts();
  static const std::vector<std::string>& BloodTexts();
  static const std::vector<std::string>& RhTexts();
  // The comparison code of a comparison-list index, and back (-1: none).
  static int CompareCode(int index) { return index < 0 ? -1 : index + 2; }
  static int CompareIndex(int code) { return code >= 2 && code <= 4 ? code - 2 : -1; }

  // The sex list stands where other kind-2 fields have a number edit.
  static bool IsSexList(const SearchFieldDef& field) { return field.kind == 2 && field.templateName.empty(); }
  // How many value controls a field's row has (labels not counted).
  static int ValueControlCount(const SearchFieldDef& field);

  // The value of a row; a row that is not ticked gives an empty value
  // where a ticked one would show a message.
  static ConditionValue ReadConditionValue(const SearchRow& row);

  enum class Outcome { kStay, kOk, kCancel };
  struct OkResult {
    Outcome outcome = Outcome::kStay;
    int focusRow = -1;  // the row whose first value control gets the focus
    std::string message;
    CSearchConditions conditions;
    CConditions kept;  // what the settings keep, with the logic index
  };
  // The OK button over the five rows.
  static OkResult BuildConditions(const std::array<SearchRow, kRows>& rows, int logicIndex, int mode);

  // How many rows from the first have their check box and field list
  // enabled: up to one after the last row with a field.
  static int EnabledRowCount(const std::array<bool, kRows>& hasField);

  // The field-list entry a saved condition names ("" for a condition that
  // only keeps its check box).
  static std::string RestoreEntryText(const CCondition& saved);
  // The values a saved condition puts into a row of that field.
  static SearchRowValues RestoreValues(const CCondition& saved, const SearchFieldDef& field);

  // What a value control says on getting the focus: the row's announcement
  // before its first control (empty for text rows), then the control's role.
  static std::string RowAnnouncement(const SearchFieldDef& field, int row, int control);
  static std::string ControlRole(const SearchFieldDef& field, int row, int control);
};
