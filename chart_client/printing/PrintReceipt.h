// Lays out and prints receipts and bills for one or more visits: a header
// (issue date, title, addressee, amount, proviso, the receipt or payment
// sentence and the framed clinic block) placed by the header format, and a
// detail table whose columns come from the list format, with one row per
// checked visit, continuation notes, a total row on the last page and page
// numbers. Fonts and positions shrink on papers narrower than A4; texts that
// do not fit are found before anything is printed.
#pragma once

#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "PrintDevice.h"
#include "PrintItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the receipt dialog asks for.
struct ReceiptRequest {
  std::string title;
  std::string issueDate;  // already "%4d年%2d月%2d日"
  std::string proviso;
  bool withChiefComplaint = false;
  std::string additionalItemPath;  // empty, or template and item name as an item path
  int additionalItemKind = 0;      // the item's data kind; 2 and 3 are whole numbers
  std::vector<int> checkedRows;    // visit IDs in list order
};

struct ReceiptHeaderItem {
  int id = 0;
  std::string name;  // the name checks and messages use
  std::string text;
  std::string faceName;
  int fontSize = 0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  unsigned align = 0;  // dt::kLeft, dt::kCenter or dt::kRight
  int left = 0;        // mm; -1: the whole width of the content frame
  int top = 0;         // mm; -1: right below the item drawn before
  int right = 0;       // mm; -1 when left is -1
};

struct ReceiptColumn {
  int id = 0;
  std::string header;
  int width = 0;  // mm
  unsigned align = 0;
};

using ReceiptRow = std::array<std::string, 7>;

// What the print dialog hands over once the user chose the printer.
struct ReceiptPrintData {
  CPrintDevice* dc = nullptr;
  std::string formName;  // the paper's name
  int paperWidth = 0;    // tenths of a millimetre
  int fromPage = 1;
  int toPage = 1;
  int maxPage = 1;
};

// What the engine reads from the dialog that owns it.
class IReceiptSource {
 public:
  virtual ~IReceiptSource();
  // The cell texts, in list column order, of the list row carrying the visit
  // ID; false when no row carries it.
  virtual bool FindListRow(int visitId, std::vector<std::string>& cells) const = 0;
  // The clinic information record; 0 when fetched.
  virtual int FetchClinicInfo(DataItemMap& clinic) = 0;
};

class CPrintReceipt {
 public:
  enum class Result { None, NoDeviceContext, TextDoesNotFit };

  // Header item ids.
  static constexpr int kIdIssueDate = 1;
  static constexpr int kIdTitle = 2;
  static constexpr int kIdAddressee = 3;
  static constexpr int kIdProviso = 5;
  static constexpr int kIdReceived = 6;
  static constexpr int kIdClinicFirst = 7;
  static constexpr int kIdClinicLast = 16;
  static constexpr int kIdDetailTitle = 17;
  // Column ids.
  static constexpr int kColDate = 1;
  static constexpr int kColChiefComplaint = 5;
  static constexpr int kColVisitKind = 6;
  static constexpr int kColAdditional = 7;
  static constexpr int kMaxHeaderItems = 20;
  static constexpr const char* kDocName = "各種発行書";
  static constexpr const char* kNotesFace = "ＭＳ 明朝";

  CPrintReceipt();
  virtual ~CPrintReceipt();
  CPrintReceipt(const CPrintReceipt&) = delete;
  CPrintReceipt& operator=(const CPrintReceipt&) = delete;

  // Builds the document from the dialog's rows, the patient and the two
  // formats; false when a format has no item.
  bool Init(IReceiptSource& dialog, const DataItemMap& patient, const ReceiptRequest& request,
            const DataItemMapMap& headerFormat, const DataItemMapMap& listFormat, int leftOffsetMm, int topOffsetMm);

  // Asks about the paper and the page count, checks the texts and prints
  // every page. True when every page was printed (or there was nothing to
  // print); sets data's toPage and maxPage to the page count.
  bool Print(ReceiptPrintData& data);
  // Draws one page (from 1) of pageCount.
  bool PrintPage(CPrintDevice& dc, int page, int pageCount);

  // The steps of a run, apart for tests: scale, margins, fonts and page
  // count; the text-column fonts; the fit checks (true when all fit).
  bool PrepareLayout(CPrintDevice& dc, int paperWidth);
  void AdjustAdditemFontSize(CPrintDevice& dc);
  bool CheckExtentAll(CPrintDevice& dc);

  Result GetResult() const { return m_result; }
  int ColumnCount() const;
  std::int64_t Amount() const { return m_amount; }
  const std::vector<ReceiptHeaderItem>& HeaderItems() const { return m_header; }
  const std::vector<ReceiptColumn>& Columns() const { return m_columns; }
  const std::vector<ReceiptRow>& Rows() const { return m_rows; }
  const ReceiptHeaderItem* HeaderItem(int id) const;
  double PageScale() const { return m_scale; }
  int PageCount() const { return m_pageCount; }
  int RowsOnFirstPage() const { return m_rowsFirst; }
  int RowsPerLaterPage() const { return m_rowsLater; }
  double ListFontSize() const { return m_listFontSize; }
  // Tenths of a point of the text columns at positions 4 to 6.
  int ColumnFontTenths(int position) const { return m_columnTenths[position - 4]; }
  const std::vector<int>& ColumnWidths() const { return m_widths; }
  const PrintFont& HeaderFont(int index) const { return m_headerFonts[index]; }
  // Tenths of a point of a header item's font (after any shrinking).
  int HeaderFontTenths(int index) const { return m_headerTenths[index]; }

  // The fit results of the last run: one record per header item, and one
  // per text cell (rows x (column count - 4)).
  PrintItemList headerItems;
  PrintItemList cellItems;

  // The printed name of a header item id ("" for an unknown id).
  static std::string HeaderItemName(int id);
  // The clinic information field a header item id prints ("" for none).
  static std::string ClinicFieldName(int id);

 private:
  void BuildHeaderTexts(const DataItemMap& patient, const DataItemMap& clinic);
  void BuildColumns(const DataItemMapMap& listFormat);
  void CreateFonts(CPrintDevice& dc);
  void FitColumns(CPrintDevice& dc);
  void CountPages(CPrintDevice& dc);
  void DeleteFonts();
  // One fit record per header item and per text cell.
  void SizeFitLists();
  bool HeaderFits(CPrintDevice& dc);
  // Fits one header item's text into its box in its font; false when it is cut.
  bool FitHeaderItem(CPrintDevice& dc, std::size_t index);
  static bool IsClinicItem(int id);
  PrintFont MakeHeaderFont(CPrintDevice& dc, const ReceiptHeaderItem& item, int tenths);
  // Shrinks the fonts of the header texts that are not the clinic's until
  // they fit, down to the smallest font.
  void ShrinkHeaderFonts(CPrintDevice& dc);
  // Header texts that do not fit: the clinic's stop the run; for the others
  // the user chooses a smaller font or stops to shorten them. False when the
  // run stops.
  bool SettleHeaderOverruns(CPrintDevice& dc);
  bool CellsFit(CPrintDevice& dc);
  // Visits every text cell (row, column position, text, fit record) with
  // its record named after the column.
  template <class Visit>
  void ForEachTextCell(Visit visit);
  // Fits a text cell in its column's font; true when it is cut.
  bool FitCell(CPrintDevice& dc, int position, const std::string& text, PrintItem& record);

  int ScaledX(CPrintDevice& dc, double mm) const;
  int ScaledY(CPrintDevice& dc, double mm) const;

  int DrawHeader(CPrintDevice& dc, const PrintRect& frame);
  void DrawTable(CPrintDevice& dc, int page, int pageCount, int top);

  IReceiptSource* m_dialog = nullptr;
  ReceiptRequest m_request;
  std::vector<ReceiptHeaderItem> m_header;
  std::vector<ReceiptColumn> m_columns;
  std::vector<ReceiptRow> m_rows;
  std::string m_additionalName;
  std::string m_listFace;
  int m_listFontHeight = 0;  // points, of the first kept column that has one
  std::int64_t m_amount = 0;
  int m_leftOffset = 0;
  int m_topOffset = 0;
  int m_listTopFirst = 0;  // mm
  int m_listTopLater = 0;  // mm

  Result m_result = Result::None;
  double m_scale = 1.0;
  PrintRect m_unprintable;
  PrintRect m_content;  // content margins
  std::vector<int> m_widths;
  double m_listFontSize = 0;
  int m_rowHeight = 0;
  int m_rowsFirst = 0;
  int m_rowsLater = 0;
  int m_pageCount = 0;
  std::vector<PrintFont> m_headerFonts;
  std::vector<int> m_headerTenths;  // the header fonts' sizes, tenths of a point
  PrintFont m_listFont;
  PrintFont m_notesFont;
  std::array<PrintFont, 3> m_columnFonts;
  std::array<int, 3> m_columnTenths = {0, 0, 0};
};
