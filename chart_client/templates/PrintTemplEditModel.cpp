/*
 * Does the work of the print template editor without a window: it loads a template's item
 * definitions and record, turns them into rows, fills in defaults from the clinic information and
 * finds lines too long for the print. Load comes first and Start second. The rows hold what the
 * user edits and the record what is stored; ScreenToRecord and RecordToScreen copy between them,
 * and defaults and measuring work on the record. A length check leaves a list of overrun places
 * and an index into it, which Next and Prev move. Data comes through the source interface, and
 * messages, speech and selections go out through the screen interface.
 */
#include "PrintTemplEditModel.h"

#include "ClinicInfoRequest.h"
#include "Cp932.h"
#include "FormatPrint.h"
#include "MessageBoxService.h"
#include "PrintRecordItems.h"
#include "PrintTemplateRequest.h"
#include "SelectTemplateModel.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

constexpr int kPostcardHorizontal = CSelectTemplateModel::kPostcardHorizontal;
constexpr int kPostcardVertical = CSelectTemplateModel::kPostcardVertical;
constexpr int kPostcardBack = 7;
constexpr int kCardFront = 8;
constexpr int kCardBack = 9;
constexpr int kBusinessCardFront = 10;

// The show flag of an item is a record item of its own: that of "本文" is "本文_表示".
constexpr const char* kShowSuffix = "_表示";

// A missing item counts as 0, so a record without a show flag gives an unchecked row.
int IntOf(const DataItemMap& map, const char* key) {
  const DataItem* item = map.Find(key);
  return item ? item->GetInt() : 0;
}

std::string TextOf(const DataItemMap& map, const std::string& key) {
  const DataItem* item = map.Find(key);
  return item ? item->GetText() : std::string();
}

// The pieces of a text between tabs, as they stand; a tab at the very end
// opens no further piece.
std::vector<std::string> TabPieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // "a\t\tb\t" gives "a", an empty piece and "b": after the last tab start equals the size and the
  // loop ends. An empty text gives no pieces.
  while (start < text.size()) {
    const std::size_t tab = text.find('\t', start);
    if (tab == std::string::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  return pieces;
}

// The stored form of a text: tabs stand for line breaks.
std::string TabsToCrLf(const std::string& text) {
  std::string out = text;
  ReplaceAll(out, "\t", "\r\n");
  return out;
}

}  // namespace

PrintTemplRow PrintTemplRow::FromDefinition(const DataItemMap& definition, int printKind) {
  PrintTemplRow row;
  row.name = TextOf(definition, "名称");
  row.hasCheck = IntOf(definition, "表示選択") != 0;
  row.hiragana = IntOf(definition, "IME") != 0;
  row.length = IntOf(definition, "長さ");
  row.lines = IntOf(definition, "行数");
  // Up to 14 lines the box is as tall as the item; above that it gets kMaxEditRows. A missing or
  // negative count ends up as one row.
  row.editRows = row.lines <= 14 ? row.lines : kMaxEditRows;
  if (row.editRows < 1) row.editRows = 1;
  // In a box of several rows each row gets two more for its CR LF: length 40 with 3 rows allows 3
  // * 42 = 126, while a single row allows just 40.
  const int limit = row.editRows == 1 ? row.length : row.editRows * (row.length + 2);
  row.inputLimit = limit > 0 ? limit : 0;
  row.scroll = printKind == kPostcardBack && row.name == "本文";
  return row;
}

// --- The source on the chart server ---

int CPrintTemplEditRequestSource::GetDefinitions(int templateId, std::vector<DataItemMap>& definitions) {
  CPrintTemplateRequest request(m_socket);
  return request.Get(templateId, definitions);
}

int CPrintTemplEditRequestSource::GetDefault(int kind, std::vector<DataItemMap>& definitions) {
  CPrintTemplateRequest request(m_socket);
  return request.GetDefault(kind, definitions);
}

int CPrintTemplEditRequestSource::GetData(int templateId, DataItemMap& record) {
  CPrintTemplateRequest request(m_socket);
  return request.GetData(templateId, record);
}

int CPrintTemplEditRequestSource::GetClinicInfo(DataItemMap& clinic) {
  CClinicInfoRequest request(m_socket);
  return request.Get(clinic);
}

int CPrintTemplEditRequestSource::GetFormat(int kind, PrintFormatSet& set) {
  CPrintFormatRequest request(m_socket);
  return request.GetFormat(kind, set);
}

// Measures the texts in set.values against the format. CheckAllItems passes an empty item name to
// have all items measured.
void CPrintTemplEditRequestSource::CheckTextLengths(const PrintFormatSet& set, const std::string& itemName,
                                                    PrintItemList& items) {
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  engine.SetFormat(this, set, 0, 0, nullptr);
  engine.CheckTextLengths(itemName);
  // The engine ends with this function, so its findings are handed over to the caller's list
  // first.
  CopyPrintItems(items, engine.items);
}

std::string CPrintTemplEditRequestSource::ErrorText(int code) {
  CPrintTemplateRequest request(m_socket);
  std::string text;
  return request.GetErrorText(text, code);
}

// --- The editor ---

CPrintTemplEditModel::CPrintTemplEditModel(IPrintTemplEditSource& source, IPrintTemplEditScreen& screen, int kind,
                                           const std::string& name)
    : m_source(source), m_screen(screen), m_kind(kind), m_name(name) {}

// The kind is not known yet; Load takes it from the template's definitions.
CPrintTemplEditModel::CPrintTemplEditModel(IPrintTemplEditSource& source, IPrintTemplEditScreen& screen,
                                           int templateId, const std::string& name, const PrintItemList& overruns)
    : m_source(source), m_screen(screen), m_templateId(templateId), m_name(name) {
  CopyPrintItems(m_overruns, overruns);
}

void CPrintTemplEditModel::Fail(int code) { m_screen.Message(m_source.ErrorText(code), mb::kOk); }

// Every failure has been reported on the screen by the time this returns false, so the caller only
// has to close.
bool CPrintTemplEditModel::Load() {
  m_definitions.clear();
  m_record.Clear();
  if (IsExisting()) {
    int result = m_source.GetDefinitions(m_templateId, m_definitions);
    // The record is asked for only after the definitions have arrived, so result holds the first
    // error.
    if (result == 0) result = m_source.GetData(m_templateId, m_record);
    if (result != 0) {
      Fail(result);
      return false;
    }
    // Without a definition the template's kind is unknown and there is
    // nothing to edit: the editor does not open, so nothing can be saved
    // over the stored template.
    if (m_definitions.empty()) {
      WriteTrace("[CPrintTemplEditDlg::OnInitDialog] %s\n", kCreateFailed);
      m_screen.Message(kCreateFailed, mb::kOk);
      return false;
    }
    // The kind has to be set before the rows are built, since FromDefinition uses it; Defaults and
    // the length check depend on it later.
    m_kind = IntOf(m_definitions.front(), "種類");
  } else {
    const int result = m_source.GetDefault(m_kind, m_definitions);
    if (result != 0) {
      Fail(result);
      return false;
    }
  }
  m_rows.clear();
  for (const DataItemMap& definition : m_definitions) {
    m_rows.push_back(PrintTemplRow::FromDefinition(definition, m_kind));
    WriteTrace("[CPrintTemplEditDlg::CreateItems] m_controlList[%d] = %s  check = %d\n",
               static_cast<int>(m_rows.size()) - 1, m_rows.back().name.c_str(), m_rows.back().checked ? 1 : 0);
  }
  // A record without items (a new template) gets one text per row.
  if (m_record.items.empty())
    for (const PrintTemplRow& row : m_rows) SetTextItem(m_record, row.name, "");
  return true;
}

void CPrintTemplEditModel::Start() {
  if (IsExisting()) {
    RecordToScreen();
    return;
  }
  Defaults();
  // Comes after Defaults, which ends by reading the checks back from the record and would undo it.
  // It also runs when the clinic information could not be fetched.
  CheckAll(true);
}

void CPrintTemplEditModel::ShowFlag(const PrintTemplRow& row, bool on) {
  DataItem& flag = RecordItem(m_record, row.name + kShowSuffix);
  flag.SetValue(kKindBool, on ? 1 : 0);
}

// Goes through the rows only, so record items that have no row stay as they were loaded.
void CPrintTemplEditModel::ScreenToRecord() {
  for (const PrintTemplRow& row : m_rows) {
    if (row.hasCheck) {
      WriteTrace("[CPrintTemplEditDlg::DoUpdateData] 画面-->データ Check %s = %d\n", row.name.c_str(),
                 row.checked ? 1 : 0);
      ShowFlag(row, row.checked);
    }
    DataItem& item = RecordItem(m_record, row.name);
    // An item that already has a kind keeps it and the text is converted to it; only an empty item
    // becomes text.
    item.SetValueFromText(item.kind == kKindEmpty ? kKindText : item.kind, row.text);
  }
}

void CPrintTemplEditModel::RecordToScreen() {
  for (PrintTemplRow& row : m_rows) {
    if (row.hasCheck) row.checked = IntOf(m_record, (row.name + kShowSuffix).c_str()) != 0;
    row.text = TabsToCrLf(TextOf(m_record, row.name));
  }
  if (m_overruns.empty()) return;
  CollectOverruns(m_overruns, m_positions);
  if (m_positions.empty()) return;
  // -1 stands before the first place, so Next moves to index 0.
  m_index = -1;
  Next();
}

// The typed rows go into the record first, because RecordToScreen at the end overwrites every row
// from it: items without a default come back unchanged. If the clinic information cannot be
// fetched, the rows stay as they are.
bool CPrintTemplEditModel::Defaults() {
  ScreenToRecord();
  DataItemMap clinic;
  const int result = m_source.GetClinicInfo(clinic);
  if (result != 0) {
    WriteTrace("[CPrintTemplEditDlg::OnButtonDefault] 診療所情報取得失敗\n");
    Fail(result);
    return false;
  }
  for (const PrintTemplRow& row : m_rows) {
    const std::string& n = row.name;
    switch (m_kind) {
      case kPostcardHorizontal:
      case kPostcardVertical:
      case kPostcardBack:
        // The tab between the two address parts becomes a line break when RecordToScreen fills the
        // row.
        if (n == "差出人住所") SetTextItem(m_record, n, TextOf(clinic, "住所１") + "\t" + TextOf(clinic, "住所２"));
        else if (n == "差出人氏名") SetTextItem(m_record, n, TextOf(clinic, "施術者名"));
        // Every row with a check box is switched on, also when its text has no default.
        if (row.hasCheck) ShowFlag(row, true);
        break;
      case kCardFront:
        if (n == "カード名称") {
          SetTextItem(m_record, n, "診察券");
          // Leaves before the show flag is set, so this item's check stays as it was.
          break;
        }
        if (const DataItem* value = clinic.Find(n)) {
          DataItem& item = RecordItem(m_record, n);
          // The kind is taken over with the value, so the item is not turned into text on the way.
          item.kind = value->kind;
          item.value = value->value;
        } else {
          SetTextItem(m_record, n, "");
        }
        if (row.hasCheck) ShowFlag(row, true);
        break;
      case kCardBack:
        if (n == "営業時間") {
          std::string hours;
          const std::vector<std::string> parts = TabPieces(TextOf(clinic, "営業時間"));
          for (std::size_t i = 0; i < parts.size(); ++i) hours += (i == 0 ? "" : "　") + parts[i] + "\t";
          SetTextItem(m_record, n, hours);
        } else if (clinic.Find(n)) {
          SetTextItem(m_record, n, TextOf(clinic, n));
        } else {
          // On the card's back an item the clinic information lacks keeps its text and its check,
          // whereas on the front it is emptied.
          break;
        }
        if (row.hasCheck) ShowFlag(row, true);
        break;
      case kBusinessCardFront:
        // The name comes from the practitioner's entry, other items from the entry of the same
        // name; where there is none, the text becomes empty.
        SetTextItem(m_record, n, TextOf(clinic, n == "氏名" ? std::string("施術者名") : n));
        if (row.hasCheck) ShowFlag(row, true);
        break;
      // For other kinds the typed texts and checks stay.
      default: break;
    }
  }
  RecordToScreen();
  return true;
}

void CPrintTemplEditModel::CheckAll(bool checked) {
  for (PrintTemplRow& row : m_rows)
    if (row.hasCheck) row.checked = checked;
}

void CPrintTemplEditModel::CheckItem(int row) {
  // The dialog passes -1 when no text box has the focus.
  if (row < 0 || row >= static_cast<int>(m_rows.size())) {
    m_screen.Message(kNoFocus, mb::kOk);
    return;
  }
  CheckLengths(m_rows[static_cast<std::size_t>(row)].name, row);
}

void CPrintTemplEditModel::CheckAllItems() { CheckLengths(std::string(), -1); }

// The format is fetched before anything changes, so a failure leaves the record and the earlier
// overruns in place. The rows then go into the record, and the record into the set, so that the
// texts are measured as they stand now.
void CPrintTemplEditModel::CheckLengths(const std::string& itemName, int row) {
  PrintFormatSet set;
  const int result = m_source.GetFormat(m_kind, set);
  if (result != 0) {
    Fail(result);
    return;
  }
  ScreenToRecord();
  set.values = m_record;
  PrintItemList measured;
  m_source.CheckTextLengths(set, itemName, measured);
  CopyPrintItems(m_overruns, measured);
  CollectOverruns(m_overruns, m_positions);
  // A check of one item speaks only when nothing is too long; otherwise Next announces the place
  // itself. A check of all items shows a message either way, with the number of places found.
  if (row >= 0) {
    if (m_positions.empty()) m_screen.Speak(FormatStdString("%s 字数オーバーはありません。", itemName.c_str()), true);
  } else if (m_positions.empty()) {
    m_screen.Message("字数オーバーはありません。", mb::kOk);
  } else {
    m_screen.Message(FormatStdString("字数オーバーは%d件です。", static_cast<int>(m_positions.size())), mb::kOk);
  }
  // The old index belongs to the replaced list, so the walk starts again from the front. Next
  // follows the message, so the selection is made last.
  m_index = -1;
  if (!m_positions.empty()) Next();
}

void CPrintTemplEditModel::Next() {
  // At the last place the index stays, and the place is selected and announced again.
  if (m_index < LastIndex()) ++m_index;
  GotoPosition(m_index);
  // Spoken without interrupting, so that it follows the announcement GotoPosition has just started
  // instead of cutting it off.
  if (m_index >= LastIndex()) m_screen.Speak("最後の位置です", false);
}

void CPrintTemplEditModel::Prev() {
  if (m_index > 0) --m_index;
  GotoPosition(m_index);
  if (m_index <= 0) m_screen.Speak("最初の位置です", false);
}

// Does nothing when the index, the item or the line is out of range, or when no row bears the
// item's name.
void CPrintTemplEditModel::GotoPosition(int index) {
  if (index < 0 || index > LastIndex()) {
    WriteTrace("[CPrintTemplEditDlg::GotoPrevEdit] APPLI ERR selectIndex = %d  listsize = %d\n", index,
               static_cast<int>(m_positions.size()));
    return;
  }
  const OverrunPos pos = m_positions[static_cast<std::size_t>(index)];
  if (pos.item < 0 || pos.item >= static_cast<int>(m_overruns.size())) return;
  const PrintItem& item = m_overruns[static_cast<std::size_t>(pos.item)];
  if (pos.line < 0 || pos.line >= item.LineCount()) return;
  int row = -1;
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].name == item.name) row = static_cast<int>(i);
  if (row < 0) return;
  WriteTrace("[CPrintTemplEditDlg::GotoPrevEdit] Focus = %s (%d, %d)\n", item.name.c_str(), pos.item, pos.line);
  const std::size_t line = static_cast<std::size_t>(pos.line);
  const int end = item.lineStarts[line] + item.lineLengths[line];
  const int over = item.lineOverruns[line];
  // The selection runs backwards from the line's end over the excess: a line starting at 20 with
  // length 30 and 4 too many gives from 50 and to 46.
  m_screen.SelectText(row, end, end - over);
  if (item.lineLimit == 1)
    m_screen.Speak(FormatStdString("%s %d字オーバーです。", item.name.c_str(), over), true);
  else
    m_screen.Speak(FormatStdString("%sの%d行目 %d字オーバーです。", item.name.c_str(), pos.line + 1, over), true);
}

// Turns a CP932 byte offset in the CR LF text into a UTF-16 position in the box, where a break is
// one character. For "あ\r\nab" and offset 5, the kana gives 2 bytes and 1 unit, the break 4 and 2,
// the "a" 5 and 3, so the result is 3. An offset inside a two-byte character ends up behind it,
// and one past the end gives the text's full length.
int CPrintTemplEditModel::TextPosition(const std::string& crlfText, int byteOffset) {
  int bytes = 0;
  int units = 0;
  std::size_t pos = 0;
  while (pos < crlfText.size() && bytes < byteOffset) {
    if (crlfText.compare(pos, 2, "\r\n") == 0) {
      bytes += 2;
      units += 1;
      pos += 2;
      continue;
    }
    std::size_t len = 0;
    const char32_t cp = cp932::decodeUtf8At(crlfText, pos, len);
    bytes += static_cast<int>(cp932::byteLength(std::string_view(crlfText).substr(pos, len)));
    units += cp > 0xFFFF ? 2 : 1;
    pos += len;
  }
  return units;
}

std::string CPrintTemplEditModel::ToCrLf(const std::string& lfText) {
  // Going through ToLf first keeps breaks that are already CR LF from getting a second CR.
  std::string out = ToLf(lfText);
  ReplaceAll(out, "\n", "\r\n");
  return out;
}

std::string CPrintTemplEditModel::ToLf(const std::string& crlfText) {
  std::string out = crlfText;
  // The pairs are replaced before single CRs; in the other order each CR LF would become two
  // breaks.
  ReplaceAll(out, "\r\n", "\n");
  ReplaceAll(out, "\r", "\n");
  return out;
}
