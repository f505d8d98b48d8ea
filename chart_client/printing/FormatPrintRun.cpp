/*
 * Runs one print of a format from the dialog to the finished job. RunFormatPrint asks for the
 * device, tells the engine which printer was really chosen, prints under the progress window and
 * then closes the device; StepAfterFailure turns the engine's last result into what the screen
 * does next.
 */
#include "FormatPrintRun.h"

#include "MessageBoxService.h"
#include "PrintProgressDlg.h"
#include "PrinterSource.h"
#include "ScreenSupport.h"
#include "SpooledPrintDevice.h"
#include "StandardPrintDialog.h"

PrintFailureStep StepAfterFailure(int lastResult) {
  switch (lastResult) {
    case CFormatPrint::kResultNoPrinter: return PrintFailureStep::kNoPrinterMessage;
    case CFormatPrint::kResultOutsidePrintable: return PrintFailureStep::kPrintSetup;
    case CFormatPrint::kResultTextTooLong: return PrintFailureStep::kCorrectText;
    case CFormatPrint::kResultSpoolerFailed: return PrintFailureStep::kJobRefusedMessage;
    // A result without a case of its own asks nothing of the screen.
    default: return PrintFailureStep::kNothing;
  }
}

FormatPrintOutcome RunFormatPrint(QWidget* parent, CFormatPrint& engine, const std::string& printerName,
                                  int paperSize, int pageCount) {
  FormatPrintOutcome outcome;
  const PrinterDevMode devMode = PrintDialogDevMode(PrinterSystem(), printerName, paperSize);
  PrintDialogData data;
  std::unique_ptr<CQtPrintDevice> device = RunPrintDialog(parent, devMode, 1, pageCount, data);
  if (!device) {
    outcome.status = FormatPrintOutcome::kCancelled;
    return outcome;
  }
  // Only a spooled device has a printer name; with another kind the name stays empty, and the
  // engine is given that empty name.
  if (auto* spooled = dynamic_cast<CSpooledPrintDevice*>(device.get())) outcome.printerName = spooled->CupsPrinter();
  engine.SetPrinter(outcome.printerName, paperSize);
  const bool printed = PrintWithProgress(engine, data, parent);
  device.reset();  // ends the spooling: the file or the job is complete
  outcome.status = printed ? FormatPrintOutcome::kPrinted : FormatPrintOutcome::kFailed;
  return outcome;
}

void TellJobRefused(QWidget* parent) {
  ZvSpeak(kJobRefusedText);
  ZvMessageBox(parent, kJobRefusedText, std::string(), mb::kOk | mb::kIconWarning);
}
