#include "FormatPrintRun.h"

#include "MessageBoxService.h"
#include "PrintProgressDlg.h"
#include "Printers.h"
#include "SpooledPrintDevice.h"
#include "StandardPrintDialog.h"

#include <vector>

namespace {

// The device settings the print dialog starts from. With no printer named
// and none on the computer the dialog opens on its PDF file output.
bool DialogDevice(const std::string& printerName, int paperSize, PrinterDevMode& devMode) {
  PrinterDevNames names;
  if (GetPrinterDevice(printerName, paperSize, devMode, names)) return true;
  std::vector<PrinterEntry> printers;
  if (!printerName.empty() || !GetPrinterList(printers) || !printers.empty()) return false;
  devMode = PrinterDevMode();
  devMode.fields = kDmOrientation | kDmPaperSize | kDmDefaultSource;
  devMode.paperSize = paperSize;
  return true;
}

}  // namespace

PrintFailureStep StepAfterFailure(int lastResult) {
  switch (lastResult) {
    case CFormatPrint::kResultNoPrinter: return PrintFailureStep::kNoPrinterMessage;
    case CFormatPrint::kResultOutsidePrintable: return PrintFailureStep::kPrintSetup;
    case CFormatPrint::kResultTextTooLong: return PrintFailureStep::kCorrectText;
    default: return PrintFailureStep::kNothing;
  }
}

FormatPrintOutcome RunFormatPrint(QWidget* parent, CFormatPrint& engine, const std::string& printerName,
                                  int paperSize, int pageCount) {
  FormatPrintOutcome outcome;
  PrinterDevMode devMode;
  if (!DialogDevice(printerName, paperSize, devMode)) {
    ZvMessageBox(parent, kNoDeviceText);
    return outcome;
  }
  PrintDialogData data;
  std::unique_ptr<CQtPrintDevice> device = RunPrintDialog(parent, devMode, 1, pageCount, data);
  if (!device) {
    outcome.status = FormatPrintOutcome::kCancelled;
    return outcome;
  }
  if (auto* spooled = dynamic_cast<CSpooledPrintDevice*>(device.get())) outcome.printerName = spooled->CupsPrinter();
  engine.SetPrinter(outcome.printerName, paperSize);
  const bool printed = PrintWithProgress(engine, data, parent);
  device.reset();  // ends the spooling: the file or the job is complete
  outcome.status = printed ? FormatPrintOutcome::kPrinted : FormatPrintOutcome::kFailed;
  return outcome;
}
