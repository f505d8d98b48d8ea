/*
 * Carries printer, paper and shift values between a print screen, the setup dialog and the
 * program-wide settings, so that a choice made in one screen reaches the others.
 */
#include "PrintScreenSupport.h"

#include "CurrentPrinter.h"
#include "DovraIniFile.h"
#include "MessageBoxService.h"
#include "PrintScreenHost.h"
#include "PrintSetupDlg.h"

bool RunScreenPrintSetup(IPrintScreenHost& app, QWidget* parent, const ScreenPrintValues& values) {
  CurrentPrinter current{app.PrinterName(), app.PaperSize()};
  CPrintSetupDlg dialog(current, parent);
  dialog.SetPrinterName(values.printerName);
  dialog.SetPaperSize(values.paperSize);
  dialog.SetShift(values.shiftX, values.shiftY);
  // Any end other than OK returns before the writes below.
  if (dialog.DoModal() != IDOK) return false;
  app.PrinterName() = current.name;
  app.PaperSize() = current.paperSize;
  values.printerName = dialog.PrinterName();
  values.paperSize = dialog.PaperSize();
  values.shiftX = dialog.ShiftLeft();
  values.shiftY = dialog.ShiftTop();
  return true;
}

void TakePrintedPrinter(IPrintScreenHost& app, const FormatPrintOutcome& outcome, const ScreenPrintValues& values) {
  // An empty name leaves the printer unchanged in the screen, the program and the settings file;
  // the paper is taken over either way.
  if (!outcome.printerName.empty()) {
    values.printerName = outcome.printerName;
    app.PrinterName() = outcome.printerName;
    app.Ini().SetPrinter(outcome.printerName);
  }
  values.paperSize = app.PaperSize();
}
