// What the receipt print dialog does, without a window: its defaults (today's
// issue date, the visit of the chart, last year as the period), the titles
// and proviso texts, the visit list with its checks, columns and totals, the
// additional chart item, and the print request it hands to the receipt
// engine, whose rows it also serves.
#pragma once

#include "DovraData.h"
#include "IniDovraData.h"
#include "OleDate.h"
#include "Person.h"
#include "PrintReceipt.h"
#include "Template.h"

#include <string>
#include <vector>

// The server requests the dialog makes; each gives 0 or a result code.
class IReceiptData {
 public:
  virtual ~IReceiptData();
  virtual int GetPerson(int id, CPerson& patient) = 0;
  virtual int GetTemplates(int kind, std::vector<CTemplate>& list) = 0;
  virtual int GetTemplate(int id, CTemplate& templ) = 0;
  // One patient's charts between two dates ("%Y/%m/%d"), oldest first.
  virtual int GetVisits(int personId, const std::string& first, const std::string& last,
                        std::vector<CDovraData>& list) = 0;
  virtual int GetIniDovra(int id, CIniDovraData& record) = 0;
  virtual int GetPrintFormat(int kind, DataItemMapMap& format) = 0;
  virtual int GetClinicInfo(DataItemMap& clinic) = 0;
  // The text the request shows for its result code.
  virtual std::string ErrorText(int code) = 0;
};

// What the opening chart view gives the dialog.
struct ReceiptOpening {
  int returnVisit = 0;     // 1 when opened from a return-visit chart
  CIniDovraData iniDovra;  // the first-visit chart
  CDovraData dovra;        // the return-visit chart (with returnVisit only)
  CPerson patient;
};

struct ReceiptListColumn {
  std::string header;
  int width = 0;
  unsigned align = 0;  // dt::kLeft, dt::kCenter or dt::kRight
};

struct AdditionalEntry {
  std::string text;  // the item path: table kind, template and item name
  int data = 0;      // data kind x 65536 + 0 (first-visit template) or 1 (return-visit)
};

class CPrintReceiptModel : public IReceiptSource {
 public:
  static constexpr int kHeaderFormat = 12;
  static constexpr int kListFormat = 13;
  static constexpr const char* kNone = "なし";
  static constexpr const char* kChartsNotFetched = "カルテデータ取得に失敗しました。";
  static constexpr const char* kDateBlank = "年月日が空白です。";
  static constexpr const char* kNothingChecked = "チェックされた行がありません。";
  static constexpr const char* kCheckedSpeech = "チェックをつけました";
  static constexpr const char* kUncheckedSpeech = "チェックをはずしました";
  static constexpr const char* kSingleCaption = "診療分を印刷(&3)";

  enum class OpenResult { Ok, PatientFailed, TemplatesFailed };

  CPrintReceiptModel(IReceiptData& data, ReceiptOpening opening);

  // The titles offered; the user may type another.
  static const std::vector<std::string>& Titles();

  // Fetches the patient and the chart templates and sets the defaults of
  // today. With a failure the message holds the request's text and the
  // preparation ends there.
  OpenResult Open(const OleDateTime& today, std::string& message);
  const CPerson& Patient() const { return m_patient; }
  const ReceiptOpening& Opening() const { return m_opening; }

  // The visit date of the chart the dialog was opened from.
  OleDateTime VisitDate() const;
  // The first radio button: the visit date and its caption.
  std::string SingleVisitCaption() const;

  // The visit of the chart, or the period of the six period fields; false
  // with the message when the charts could not be fetched. The period needs
  // all six fields filled with two valid dates (else nothing happens).
  bool SelectSingle(std::string& message);
  bool SelectPeriod(std::string& message);
  bool PeriodComplete() const;
  // The first empty period field (0 to 5), or -1.
  int FirstEmptyPeriodField() const;

  // The list: columns in order, rows in the current date order.
  std::vector<ReceiptListColumn> Columns() const;
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  std::vector<std::string> RowCells(int row) const;
  int RowId(int row) const { return m_rows[row].id; }
  bool RowChecked(int row) const { return m_rows[row].checked; }
  // A changed check: the totals follow; what to speak ("" nothing).
  std::string SetRowCheck(int row, bool checked);
  void SetChiefComplaint(bool on) { chiefComplaint = on; }
  // Another additional item: what to speak; false with the message when a
  // first-visit chart could not be fetched for it.
  bool SelectAdditional(int index, std::string& speech, std::string& message);
  bool AdditionalShown() const { return m_additionalShown; }
  // A click on a column header: the other date order.
  void ToggleSort();
  bool SortDescending() const { return m_descending; }

  // Checks the three dates and the rows and fills the request; false with
  // the message to show.
  bool BuildRequest(ReceiptRequest& request, std::string& message) const;

  // The engine reads the list rows and the clinic through the model.
  bool FindListRow(int visitId, std::vector<std::string>& cells) const override;
  int FetchClinicInfo(DataItemMap& clinic) override;

  // The fields of the dialog, read and written by its window.
  std::string title;
  std::string issue[3];  // year, month, day
  std::string start[3];
  std::string end[3];
  std::string proviso;
  bool periodMode = false;
  bool chiefComplaint = false;
  int additionalIndex = 0;
  std::string totals[3];  // treatment fee, house-call fee, sundry fee
  std::vector<AdditionalEntry> additionalEntries;

 private:
  struct Row {
    int id = 0;
    bool checked = true;
    OleDateTime date;
    std::string cells[4];  // date, three fees
    std::string complaint;
    std::string kind;  // "初診" or "再診"
    std::string additional;
  };

  bool AddTemplates(int kind, int low, const char* listTrace, const char* oneTrace, std::string& message);
  bool Fetch(const std::string& first, const std::string& last, std::string& message);
  bool FillList(std::string& message);
  void SortRows();
  static OleDateTime DateOf(const std::string parts[3]);

  IReceiptData& m_data;
  ReceiptOpening m_opening;
  CPerson m_patient;
  std::vector<CDovraData> m_visits;
  std::vector<Row> m_rows;
  bool m_additionalShown = false;
  bool m_descending = false;
};
