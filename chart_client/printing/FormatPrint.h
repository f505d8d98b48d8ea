// Prints one print format: a layout of named boxes (millimetres, fonts in
// points) filled with the print template's texts and, for data boxes, with
// what the printing screen's callback gives. Postcards print one sheet per
// page; card sheets repeat the page in every card of the sheet's grid. The
// same object measures, without printing, whether every text fits its box.
#pragma once

#include "PrintDevice.h"
#include "PrintFormatRequest.h"
#include "PrintItem.h"
#include "PrintTemplateRequest.h"

#include <map>
#include <string>

// Resolves a data reference ("field@source") for one record: the record
// index is the page number minus 1 (0 while measuring). Writes the value to
// text and may write the row it used to row (-1 for none). 0 for success.
using PrintDataCallback = int (*)(void* userData, int recordIndex, const std::string& source,
                                  const std::string& field, std::string& text, int& row);

// What the print dialog hands over: the device to print on and the pages.
struct PrintDialogData {
  CPrintDevice* dc = nullptr;
  int fromPage = 1;
  int toPage = 1;
};

// Told before each page of a print run; false stops the run there.
class IPrintProgress {
 public:
  virtual ~IPrintProgress();
  // page counts from 1 within the run, of pageCount pages.
  virtual bool OnPage(int page, int pageCount) = 0;
};

class CFormatPrint {
 public:
  // layoutMode
  static constexpr int kLayoutSheet = 0;  // one sheet per page (postcards)
  static constexpr int kLayoutCards = 1;  // the page repeated in every card of the sheet

  // Results of a print or a measurement.
  static constexpr int kResultOk = 0;
  static constexpr int kResultNoPrinter = 1;
  static constexpr int kResultOutsidePrintable = 6;
  static constexpr int kResultTextTooLong = 8;
  static constexpr int kResultSpoolerFailed = 10;
  static constexpr int kResultStopped = 11;  // the user stopped the run

  // The print debug keys of the program's settings file.
  static constexpr int kItemRectsOn = -999;

  struct Overflow {
    int left = 0;  // whole millimetres beyond each edge of the printable area
    int top = 0;
    int right = 0;
    int bottom = 0;
    int result = kResultOk;  // kResultOutsidePrintable when any is not 0
  };

  explicit CFormatPrint(int layoutMode);
  virtual ~CFormatPrint();
  CFormatPrint(const CFormatPrint&) = delete;
  CFormatPrint& operator=(const CFormatPrint&) = delete;

  // Takes copies of the layout, the sheet and the template values; reads the
  // debug keys PrintOff and PrintItemRect of section Debug of the program's
  // settings file. Call it first.
  bool SetFormat(void* userData, const PrintFormatSet& set, int shiftX, int shiftY, PrintDataCallback callback);
  // The printer measuring uses: the one the user chose (empty: the default).
  void SetPrinter(const std::string& printerName, int paperSize);
  // Told before each page of DoPrint; null for none.
  void SetProgress(IPrintProgress* progress) { m_progress = progress; }

  // Fits the texts of one item (by name) or, with an empty name, of every
  // item into their boxes on the chosen printer; fills items. 0 when all fit,
  // 8 when one does not. Without any printer the measuring is done on the
  // PDF printer, whose fonts are the same.
  int CheckTextLengths(const std::string& itemName);
  int CheckTextLengths(const std::string& itemName, CPrintDevice& dc);

  // Prints the pages of the print dialog data. True only when every page
  // reached the printer; LastResult() says why not. A run that stops for any
  // reason is cancelled, so nothing of it is printed.
  bool DoPrint(const PrintDialogData& data);
  int LastResult() const { return m_nLastResult; }

  // The layout, as the print settings' margins and the device place it, against
  // the printable area.
  Overflow ComputeOverflow(CPrintDevice& dc) const;

  // One record per layout item after the last measurement or print.
  PrintItemList items;

  bool PrintOff() const { return m_bPrintOff; }
  bool DrawItemRects() const { return m_bDrawItemRects; }
  void SetPrintOff(bool on) { m_bPrintOff = on; }
  void SetDrawItemRects(bool on) { m_bDrawItemRects = on; }

  // How an item gets its text: 0 "Data" (a record), 1 anything else (the template).
  static int GetItemSourceType(const std::string& type);

 private:
  void LoadSheetMargins();
  void CreateFonts(CPrintDevice& dc);
  void DeleteFonts() { m_fonts.clear(); }
  // Selects the item's own font; false when it has none (the current font stays).
  bool SelectItemFont(CPrintDevice& dc, int index) const;
  bool IsItemShown(const std::string& name) const;
  std::string GetItemText(const std::string& name, const DataItemMap& item, int recordIndex) const;
  bool FitItemText(CPrintDevice& dc, const DataItemMap& item, const std::string& text, PrintItem& record) const;
  int LayoutPage(CPrintDevice& dc, int page);
  void DrawPage(CPrintDevice& dc, int page) const;
  void DrawCardSheet(CPrintDevice& dc, int page) const;
  void DrawPostalCode(CPrintDevice& dc, const PrintRect& box, const std::string& text) const;
  void ShowOverflow(const Overflow& overflow) const;
  // Ends the run: cancels a started job unless every page went out or the
  // pages printed are to stay (keepPrinted).
  bool FinishRun(CPrintDevice& dc, bool jobStarted, bool keepPrinted);
  // The layout items in format order.
  template <class Visit>
  void ForEachItem(Visit visit) const;

  int m_nLayoutMode;
  void* m_pUserData = nullptr;
  DataItemMapMap m_layout;
  DataItemMap m_sheet;
  DataItemMap m_values;
  std::map<int, PrintFont> m_fonts;
  int m_nSheetMarginH = 0;
  int m_nSheetMarginV = 0;
  int m_nPrintShiftX = 0;
  int m_nPrintShiftY = 0;
  int m_nLastResult = kResultOk;
  PrintDataCallback m_dataCallback = nullptr;
  bool m_bPrintOff = false;
  bool m_bDrawItemRects = false;
  std::string m_strPrinterName;
  int m_nPaperSize = 0;
  IPrintProgress* m_progress = nullptr;
};
