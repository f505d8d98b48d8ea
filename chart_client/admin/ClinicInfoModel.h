// The clinic information form without its window: which fields the server's
// format definition gives and how each is typed, the values loaded and
// edited, the save and close rules, and the walk through the fields whose
// texts were too long for a print.
#pragma once

#include <string>
#include <vector>

#include "ClinicInfoRequest.h"
#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "PrintItem.h"

// One generated field of the form.
struct ClinicField {
  std::string name;   // the field (column) name
  std::string label;  // what its label shows
  int id = 0;         // control ID
  int inputMode = 1;  // 0 direct input, 1 hiragana
  int rows = 1;       // text lines of the box
  bool multiLine = false;
  int cols = 0;       // width in characters; 0: as wide as the form
  int maxLength = 0;  // text limit
};

// Where the form's data comes from and goes to.
class IClinicInfoSource {
 public:
  virtual ~IClinicInfoSource() = default;
  virtual int GetList(DataItemMapMap& definitions) = 0;
  virtual int Get(DataItemMap& row) = 0;
  virtual int Update(const DataItemMap& row) = 0;
  // The message of the last failed request.
  virtual std::string ErrorText() = 0;
};

// The same through the document's request object.
class CClinicInfoRequestSource : public IClinicInfoSource {
 public:
  explicit CClinicInfoRequestSource(CClinicInfoRequest& request) : m_request(request) {}
  int GetList(DataItemMapMap& definitions) override { return m_request.GetList(definitions); }
  int Get(DataItemMap& row) override { return m_request.Get(row); }
  int Update(const DataItemMap& row) override { return m_request.Update(row); }
  std::string ErrorText() override;

 private:
  CClinicInfoRequest& m_request;
};

// What the form asks of its window.
class IClinicInfoScreen {
 public:
  virtual ~IClinicInfoScreen() = default;
  virtual int Message(const std::string& text, unsigned type) = 0;
  // Speaks at once, cutting off what is being said.
  virtual void Speak(const std::string& text) = 0;
};

class CClinicInfoModel {
 public:
  static constexpr int kFirstControlId = 4000;
  static constexpr int kPage = 6;
  static constexpr const char* kNoDefinition =
      "診療所情報の設定ファイルが見つからなかったため、表示できません。インストールを確認してください。";
  static constexpr const char* kModified = "データが変更されています。保存してから閉じますか？";

  // What closing the form leads to.
  enum class Close { kStay, kSaved, kDiscarded };

  CClinicInfoModel(IClinicInfoSource& source, IClinicInfoScreen& screen) : m_source(source), m_screen(screen) {}

  // The fields of a format definition, in its order; names whose Type is
  // not "Edit" get no field but keep their place in the IDs.
  static std::vector<ClinicField> BuildFields(const DataItemMapMap& definitions);
  // A stored value as the edit box shows it (tabs stand for line breaks)
  // and back.
  static std::string ToEditText(const std::string& stored);
  static std::string FromEditText(const std::string& edit);

  // Fetches the definition and the values; false (after its message) when
  // the form has no fields to show.
  bool Load();
  const std::vector<ClinicField>& Fields() const { return m_fields; }
  // The edit text of a field's current value.
  std::string EditTextOf(const std::string& field) const;
  // Takes the edit texts, one per field in order.
  void Collect(const std::vector<std::string>& editTexts);
  void StoreFieldValue(const std::string& field, const std::string& editText);
  // Whether a field's edited text differs from the loaded one.
  bool IsModified() const;

  // OK: saves; true when the form may close.
  bool Save();
  // Cancel (after Collect): asks when something changed, saves on Yes.
  Close Cancel();

  // The print items handed in, reduced to the form's fields; the cursor goes
  // to the first when any has characters over.
  void SetExcessItems(const PrintItemList& items);
  const PrintItemList& ExcessItems() const { return m_excess; }
  int ExcessCursor() const { return m_nCursor; }
  // The field name of the item at the index ("" for none), after speaking
  // its excess.
  std::string FocusExcess(int index, bool speak = true);
  std::string NextExcess();
  std::string PrevExcess();
  bool CanNextExcess() const;
  bool CanPrevExcess() const;

  // The field index at the top of the form, kept within the fields.
  int ScrollPosition() const { return m_nScroll; }
  int ScrollTo(int position);

 private:
  IClinicInfoSource& m_source;
  IClinicInfoScreen& m_screen;
  DataItemMapMap m_definitions;
  DataItemMap m_loaded;
  DataItemMap m_edited;
  std::vector<ClinicField> m_fields;
  PrintItemList m_excess;
  int m_nCursor = -1;
  int m_nScroll = 0;
};
