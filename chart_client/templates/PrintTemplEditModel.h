// The print template editor without its window: one row per item definition
// of the template's print kind (a text box, with a show check box where the
// item offers one), the template record those rows edit, the defaults taken
// from the clinic information, the check of the texts against the boxes of
// the print format, and the walk through the lines that do not fit.
//
// Texts of the rows hold their line breaks as CR LF, and every count is in
// code page 932 bytes, as the measuring counts them.
#pragma once

#include "DataItemMap.h"
#include "PrintFormatRequest.h"
#include "PrintItem.h"

#include <memory>
#include <string>
#include <vector>

class CClientSocket;

// One row of the editor, made from one item definition.
struct PrintTemplRow {
  static constexpr int kMaxEditRows = 15;

  std::string name;       // the item's name and its key in the record
  bool hasCheck = false;  // a show check box instead of a plain label
  bool hiragana = false;  // the box's input mode
  int length = 0;         // bytes per line
  int lines = 0;          // lines of the item
  int editRows = 1;       // lines the box shows (at most kMaxEditRows)
  int inputLimit = 0;     // bytes the box takes; 0: no limit
  bool scroll = false;    // a vertical scroll bar
  // What the row shows: the box's text and the check box.
  std::string text;
  bool checked = false;

  static PrintTemplRow FromDefinition(const DataItemMap& definition, int printKind);
};

// Where the editor's data comes from.
class IPrintTemplEditSource {
 public:
  virtual ~IPrintTemplEditSource() = default;
  // The item definitions of a stored template's kind, of a kind, the stored
  // template record, the clinic information, the print format of a kind.
  virtual int GetDefinitions(int templateId, std::vector<DataItemMap>& definitions) = 0;
  virtual int GetDefault(int kind, std::vector<DataItemMap>& definitions) = 0;
  virtual int GetData(int templateId, DataItemMap& record) = 0;
  virtual int GetClinicInfo(DataItemMap& clinic) = 0;
  virtual int GetFormat(int kind, PrintFormatSet& set) = 0;
  // Fits the template values of the set into the format's boxes: one item
  // by name, or every item with an empty name; one record per item checked.
  virtual void CheckTextLengths(const PrintFormatSet& set, const std::string& itemName, PrintItemList& items) = 0;
  // The program's message for a request's result code.
  virtual std::string ErrorText(int code) = 0;
};

// The same through request objects on the chart server connection, and the
// print-format engine on the default printer.
class CPrintTemplEditRequestSource : public IPrintTemplEditSource {
 public:
  explicit CPrintTemplEditRequestSource(CClientSocket& socket) : m_socket(socket) {}
  int GetDefinitions(int templateId, std::vector<DataItemMap>& definitions) override;
  int GetDefault(int kind, std::vector<DataItemMap>& definitions) override;
  int GetData(int templateId, DataItemMap& record) override;
  int GetClinicInfo(DataItemMap& clinic) override;
  int GetFormat(int kind, PrintFormatSet& set) override;
  void CheckTextLengths(const PrintFormatSet& set, const std::string& itemName, PrintItemList& items) override;
  std::string ErrorText(int code) override;

 private:
  CClientSocket& m_socket;
};

// What the editor asks of its window.
class IPrintTemplEditScreen {
 public:
  virtual ~IPrintTemplEditScreen() = default;
  virtual int Message(const std::string& text, unsigned type) = 0;
  // interrupt: cut off what is being said; else say it after that.
  virtual void Speak(const std::string& text, bool interrupt) = 0;
  // Focuses the row's text box and selects the bytes [from, to) of its text
  // (the caret ends at `to`).
  virtual void SelectText(int row, int from, int to) = 0;
};

class CPrintTemplEditModel {
 public:
  static constexpr const char* kTitlePrefix = "印刷雛型の編集－";
  static constexpr const char* kCreateFailed = "項目コントロール生成失敗";
  static constexpr const char* kNoFocus = "テキストボックスにフォーカスを置いてください。";

  // A new template of a print kind.
  CPrintTemplEditModel(IPrintTemplEditSource& source, IPrintTemplEditScreen& screen, int kind,
                       const std::string& name);
  // A stored template, with the lines that did not fit in a print (possibly none).
  CPrintTemplEditModel(IPrintTemplEditSource& source, IPrintTemplEditScreen& screen, int templateId,
                       const std::string& name, const PrintItemList& overruns);

  std::string Title() const { return kTitlePrefix + m_name; }
  bool IsExisting() const { return m_templateId != 0; }
  int Kind() const { return m_kind; }
  int TemplateId() const { return m_templateId; }

  // Fetches the definitions (and the stored record) and makes the rows;
  // false after its message when the editor cannot open.
  bool Load();
  // Fills the rows: a new template gets the defaults with every show box
  // checked, a stored one its record.
  void Start();

  std::vector<PrintTemplRow>& Rows() { return m_rows; }
  const std::vector<PrintTemplRow>& Rows() const { return m_rows; }
  const DataItemMap& Record() const { return m_record; }

  void ScreenToRecord();
  void RecordToScreen();
  // The defaults of the print kind from the clinic information; false when
  // it cannot be had (nothing changes then).
  bool Defaults();
  void CheckAll(bool checked);

  // The check of one row's text (row -1: no text box has the focus) or of
  // every item's.
  void CheckItem(int row);
  void CheckAllItems();

  // The walk through the lines that do not fit.
  void Next();
  void Prev();
  bool CanNext() const { return m_index < LastIndex(); }
  bool CanPrev() const { return m_index > 0; }
  const std::vector<OverrunPos>& Positions() const { return m_positions; }
  const PrintItemList& Overruns() const { return m_overruns; }
  int CurrentIndex() const { return m_index; }

  // The position in the text with LF line breaks, in UTF-16 units, of a byte
  // offset (code page 932, CR LF counting 2) in the same text with CR LF.
  static int TextPosition(const std::string& crlfText, int byteOffset);
  // A text with CR LF line breaks from one with LF only, and back.
  static std::string ToCrLf(const std::string& lfText);
  static std::string ToLf(const std::string& crlfText);

 private:
  int LastIndex() const { return static_cast<int>(m_positions.size()) - 1; }
  void GotoPosition(int index);
  void CheckLengths(const std::string& itemName, int row);
  void Fail(int code);
  void ShowFlag(const PrintTemplRow& row, bool on);

  IPrintTemplEditSource& m_source;
  IPrintTemplEditScreen& m_screen;
  int m_kind = 0;
  int m_templateId = 0;
  std::string m_name;
  std::vector<DataItemMap> m_definitions;
  std::vector<PrintTemplRow> m_rows;
  DataItemMap m_record;
  PrintItemList m_overruns;
  std::vector<OverrunPos> m_positions;
  int m_index = 0;
};
