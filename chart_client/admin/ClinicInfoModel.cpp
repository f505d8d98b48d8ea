/*
 * Turns the server's format definition into edit fields and holds the row behind them twice: as
 * last loaded or saved, and as being edited. After Load, the window passes its box texts to
 * Collect before Save or Cancel, since both work on the edited copy and do not read the boxes. A
 * separate cursor walks the print items whose names match a form field and speaks their excess;
 * SetExcessItems filters by the fields, so it must follow Load.
 */
#include "ClinicInfoModel.h"

#include <algorithm>

#include "MessageBoxService.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {
// The licence number of massage practitioners is stored with an underscore
// that its label shows as a space.
constexpr const char* kMassageLicence = "あん摩・マッサージ・指圧師_免許番号";

std::string TextAttribute(const DataItemMap& attributes, const char* name) {
  const DataItem* item = attributes.Find(name);
  return item ? item->GetText() : std::string();
}

int IntAttribute(const DataItemMap& attributes, const char* name) {
  const DataItem* item = attributes.Find(name);
  return item ? item->GetInt() : 0;
}

}  // namespace

std::string CClinicInfoRequestSource::ErrorText() {
  std::string text;
  return m_request.GetErrorText(text, CRequestBase::kLastResult);
}

std::vector<ClinicField> CClinicInfoModel::BuildFields(const DataItemMapMap& definitions) {
  std::vector<ClinicField> fields;
  for (std::size_t n = 0; n < definitions.nameList.size(); ++n) {
    const std::string& name = definitions.nameList[n];
    const DataItemMap* attributes = definitions.Find(name);
    if (!attributes || TextAttribute(*attributes, "Type") != "Edit") continue;
    ClinicField field;
    field.name = name;
    field.label = name;
    if (name.rfind(kMassageLicence, 0) == 0) std::replace(field.label.begin(), field.label.end(), '_', ' ');
    // Numbered by place in the definition, not by fields made: with three names of which the
    // second is not an Edit, the IDs are 4000 and 4002.
    field.id = kFirstControlId + static_cast<int>(n);
    field.inputMode = TextAttribute(*attributes, "ImeMode") == "Close" ? 0 : 1;
    const int showRows = IntAttribute(*attributes, "ShowRows");
    field.rows = std::max(showRows, 1);
    field.multiLine = showRows >= 2;
    field.cols = std::max(IntAttribute(*attributes, "ShowCols"), 0);
    field.maxLength = IntAttribute(*attributes, "MaxLength");
    // Applies when MaxLength is missing or 0. Direct input gets 20 whatever its rows; hiragana
    // input gets 100 when ShowRows is at least 1, and 50 when it is missing.
    if (field.maxLength == 0) field.maxLength = field.inputMode == 0 ? 20 : showRows >= 1 ? 100 : 50;
    WriteTrace("[CClinicInfoDlg::ClCreateEditBox] %s Length = %d\n", name.c_str(), field.maxLength);
    fields.push_back(field);
  }
  return fields;
}

std::string CClinicInfoModel::ToEditText(const std::string& stored) {
  std::string text = stored;
  ReplaceAll(text, "\t", "\n");
  return text;
}

std::string CClinicInfoModel::FromEditText(const std::string& edit) {
  std::string text = edit;
  // The pair goes first: replacing bare line feeds first would leave a carriage return before each
  // tab. Either line ending thus becomes exactly one tab.
  ReplaceAll(text, "\r\n", "\t");
  ReplaceAll(text, "\n", "\t");
  return text;
}

bool CClinicInfoModel::Load() {
  if (m_source.GetList(m_definitions) != 0) {
    m_screen.Message(m_source.ErrorText(), mb::kOk);
    return false;
  }
  if (m_definitions.nameList.empty()) m_screen.Message(kNoDefinition, mb::kOk);
  if (m_source.Get(m_edited) != 0) {
    m_screen.Message(m_source.ErrorText(), mb::kOk);
    return false;
  }
  m_loaded = m_edited;
  m_fields = BuildFields(m_definitions);
  m_nScroll = 0;
  return true;
}

std::string CClinicInfoModel::EditTextOf(const std::string& field) const {
  const DataItem* item = m_edited.Find(field);
  return item ? ToEditText(item->GetText()) : std::string();
}

void CClinicInfoModel::StoreFieldValue(const std::string& field, const std::string& editText) {
  DataItem& item = m_edited[field];
  item.name = field;
  item.SetValueFromText(kKindText, FromEditText(editText));
}

// Texts are matched to fields by position, so they must come in the order of Fields(). With fewer
// texts than fields the remaining fields keep their values; surplus texts are ignored.
void CClinicInfoModel::Collect(const std::vector<std::string>& editTexts) {
  // The row keeps what the form does not show; the fields take the boxes' texts.
  for (std::size_t i = 0; i < m_fields.size() && i < editTexts.size(); ++i)
    StoreFieldValue(m_fields[i].name, editTexts[i]);
}

bool CClinicInfoModel::IsModified() const {
  // Compared as the boxes show them: a value the server holds as nothing and
  // a box left empty are the same.
  for (const ClinicField& field : m_fields) {
    const DataItem* was = m_loaded.Find(field.name);
    const DataItem* now = m_edited.Find(field.name);
    if ((was ? was->GetText() : std::string()) != (now ? now->GetText() : std::string())) return true;
  }
  return false;
}

bool CClinicInfoModel::Save() {
  if (m_source.Update(m_edited) != 0) {
    WriteTrace("[CClinicInfoDlg::OnOK] ▲フィールドデータ保存失敗\n");
    m_screen.Message(m_source.ErrorText(), mb::kOk);
    return false;
  }
  // Moved forward only after the server accepted the row, so after a failed update the edits still
  // count as modified.
  m_loaded = m_edited;
  return true;
}

CClinicInfoModel::Close CClinicInfoModel::Cancel() {
  // Nothing changed: nothing to write, so a lost connection cannot keep
  // the form open.
  if (!IsModified()) return Close::kDiscarded;
  switch (m_screen.Message(kModified, mb::kYesNoCancel | mb::kIconQuestion)) {
    // A failed save keeps the form open, so the edits are not lost; Save has already shown the
    // message.
    case IDYES: return Save() ? Close::kSaved : Close::kStay;
    case IDNO: return Close::kDiscarded;
    default: return Close::kStay;
  }
}

// The fields drive the outer loop, so the kept items stand in form order, whatever order they came
// in. The cursor becomes 0 if any kept item has an overrun, and stays -1 otherwise.
void CClinicInfoModel::SetExcessItems(const PrintItemList& items) {
  m_excess.clear();
  m_nCursor = -1;
  for (const ClinicField& field : m_fields)
    for (const PrintItem& item : items)
      if (item.name == field.name) m_excess.push_back(item);
  for (const PrintItem& item : m_excess)
    if (item.HasOverrun()) m_nCursor = 0;
}

std::string CClinicInfoModel::FocusExcess(int index, bool speak) {
  if (index < 0 || index >= static_cast<int>(m_excess.size())) return std::string();
  const PrintItem& item = m_excess[static_cast<std::size_t>(index)];
  // The first line that does not fit tells how much is over.
  int over = 0;
  // With overruns of 0, 4 and 2 the spoken number is 4; with none above zero it is 0.
  for (int bytes : item.lineOverruns)
    if (bytes > 0) {
      over = bytes;
      break;
    }
  if (speak) m_screen.Speak(FormatStdString("%s %d字オーバーです。", item.name.c_str(), over));
  return item.name;
}

// At either end the field stays focused and only the end is said: the
// item's own speech would cut it off at once.
std::string CClinicInfoModel::NextExcess() {
  // A cursor of -1 steps to item 0. With no items the test is -1 < -1, so only the end is spoken
  // and the name returned is empty.
  if (m_nCursor < static_cast<int>(m_excess.size()) - 1) return FocusExcess(++m_nCursor);
  m_screen.Speak("最後の位置です");
  return FocusExcess(m_nCursor, false);
}

std::string CClinicInfoModel::PrevExcess() {
  if (m_nCursor > 0) return FocusExcess(--m_nCursor);
  m_screen.Speak("最初の位置です");
  return FocusExcess(m_nCursor, false);
}

// One item allows both directions wherever the cursor is. With three, next is possible up to
// cursor 1 and previous from cursor 1 on; with none, neither is.
bool CClinicInfoModel::CanNextExcess() const {
  const int count = static_cast<int>(m_excess.size());
  return count == 1 || (count > 1 && m_nCursor < count - 1);
}

bool CClinicInfoModel::CanPrevExcess() const {
  const int count = static_cast<int>(m_excess.size());
  return count == 1 || (count > 1 && m_nCursor > 0);
}

int CClinicInfoModel::ScrollTo(int position) {
  // Kept at 0 or above even without fields, because std::clamp requires that its lower bound not
  // exceed the upper.
  const int last = std::max(static_cast<int>(m_fields.size()) - 1, 0);
  m_nScroll = std::clamp(position, 0, last);
  return m_nScroll;
}
