/*
 * Turns a saved device mode into a preselected printer, lets the user confirm it in a modal
 * dialog, and only then makes a job device, which the caller owns while data merely points at it.
 */
#include "StandardPrintDialog.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "PrinterSource.h"

#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<CQtPrintDevice> RunPrintDialog(QWidget* parent, const PrinterDevMode& devMode, int minPage,
                                               int maxPage, PrintDialogData& data) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  ApplyPrinterDevMode(devMode, *printer);
  printer->setFullPage(false);
  printer->setFromTo(minPage, maxPage);
  {
    // The dialog works on the bare printer pointer, so its scope closes before the printer is
    // moved into JobDevice.
    QPrintDialog dialog(printer.get(), parent);
    // Setting the pages offers a page range again: the options come after.
    dialog.setMinMax(minPage, maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A cancel leaves before data is written, so the caller's old values stay.
    if (AppContext().MessageBoxes().RunModal(dialog) != QDialog::Accepted) return nullptr;
  }
  std::unique_ptr<CQtPrintDevice> device = PrinterSystem().JobDevice(std::move(printer));
  data.dc = device.get();
  data.fromPage = minPage;
  data.toPage = maxPage;
  return device;
}
