#include "PrintScreenSupport.h"

#include "CurrentPrinter.h"
#include "DovraApp.h"
#include "MessageBoxService.h"
#include "PrintSetupDlg.h"

bool RunScreenPrintSetup(CDovraApp& app, QWidget* parent, const ScreenPrintValues& values) {
  CurrentPrinter current{app.m_strPrinter, app.m_nPaperSize};
  CPrintSetupDlg dialog(current, parent);
  dialog.SetPrinterName(values.printerName);
  dialog.SetPaperSize(values.paperSize);
  dialog.SetShift(values.shiftX, values.shiftY);
  if (dialog.DoModal() != IDOK) return false;
  app.m_strPrinter = current.name;
  app.m_nPaperSize = current.paperSize;
  values.printerName = dialog.PrinterName();
  values.paperSize = dialog.PaperSize();
  values.shiftX = dialog.ShiftLeft();
  values.shiftY = dialog.ShiftTop();
  return true;
}

void TakePrintedPrinter(CDovraApp& app, const FormatPrintOutcome& outcome, const ScreenPrintValues& values) {
  if (!outcome.printerName.empty()) {
    values.printerName = outcome.printerName;
    app.m_strPrinter = outcome.printerName;
    app.Ini().SetPrinter(outcome.printerName);
  }
  values.paperSize = app.m_nPaperSize;
}
