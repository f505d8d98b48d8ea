// What the patient form shows, checks and stores, without a window: the
// texts of the fixed fields, the controls made for the items of the patient
// template, the moves between the record and the form, and the checks a
// save runs first.
#pragma once

#include <string>
#include <vector>

#include "OleDate.h"
#include "Person.h"

// The texts and choices of the form's fields.
struct PersonForm {
  std::string cardNumber;
  std::string name, furigana, postalCode, address1, address2, phone, phone2, email;
  std::string year, month, day, age;
  int sex = 0;     // index in kSexEntries: 0 (none), 1 男性, 2 女性
  int blood = -1;  // index in kBloodTypes, -1 none
  int rh = -1;     // index in kRhTypes, -1 none
  std::string job, introducer, note;
  // The texts of the template items' edit boxes, in the order of
  // PersonFormModel::OptionalItems.
  std::vector<std::string> optional;
};

// One template item's label and edit box.
struct OptionalItemControl {
  std::string name;
  int id = 0;         // 4000 + the item's index among the template's names
  std::string label;
  bool numeric = false;
  int lines = 3;      // 1 for a number, 3 for a text
  int limit = 2000;   // 20 for a number
  int inputMode = 1;  // 0 direct (numbers), 1 hiragana (texts)
};

class PersonFormModel {
 public:
  static constexpr int kFirstOptionalId = 4000;
  static constexpr const char* kSexEntries[] = {"", "男性", "女性"};
  static constexpr int kSexData[] = {-1, 1, 2};
  static constexpr const char* kBloodTypes[] = {"不明", "Ａ", "Ｂ", "ＡＢ", "Ｏ"};
  static constexpr const char* kRhTypes[] = {"プラス", "マイナス"};
  static constexpr const char* kNewName = "新規";
  static constexpr const char* kTitlePrefix = "個人情報 - ";

  enum CheckResult { kCheckOk, kNameMissing, kDateInvalid, kDateTooEarly };
  static std::string CheckMessage(CheckResult result);

  // A record that came from the server.
  void SetData(const CPerson& person);
  // An empty new record of the template (0: none); the template's name and
  // items are given when it was fetched.
  void PrepareNewRecord(int templateId);
  void SetTemplate(const std::string& name, const DataItemMap& items);

  // The template items that get a label and an edit box ("ID" and "親ID" get none).
  std::vector<OptionalItemControl> OptionalItems() const;

  // Record to form. An occupation the list does not hold is appended to
  // jobs (jobAdded then set).
  PersonForm RecordToForm(std::vector<std::string>& jobs, bool* jobAdded = nullptr) const;
  // Form to record; the modified flag is set when the record now differs
  // from the comparison copy.
  void FormToRecord(const PersonForm& form);
  // The checks of a save, on the texts as typed.
  CheckResult Check(const PersonForm& form) const;
  // The first template item (its index in OptionalItems) whose box holds
  // no number although the item is a number; -1 when there is none.
  int FirstNonNumericItem(const PersonForm& form) const;
  // After a successful save: the record is the comparison copy, and a record
  // that was added is from now on an existing one (later saves update it).
  void Saved();

  // The age box's text for the three date boxes; "" when they form no date.
  std::string AgeText(const std::string& year, const std::string& month, const std::string& day) const;
  // The title of an own frame: "個人情報 - " and the name text.
  std::string Title() const { return kTitlePrefix + nameText; }

  CPerson record;
  CPerson compare;
  std::string nameText;
  bool existing = false;
  bool ready = false;
  bool modified = false;
  // "Today" for the age; tests fix it.
  OleDateTime today = OleDateTime::GetCurrentTime();
};

// A postal code as the form shows it: its digits read as a number, written
// with seven digits and "-" after the third ("1234567" and "123-4567" give
// "123-4567").
std::string PostalCodeFormText(const std::string& code);
// The digits a lookup is asked with: right-trimmed, every "-" removed.
std::string PostalCodeQuery(const std::string& text);
// A stored template item text as its edit box shows it: trimmed, every tab
// a line break.
std::string OptionalItemDisplayText(const DataItem& item);
