// The system's print dialog for a print of a fixed number of pages: the
// printer and paper preselected, no page range to choose. A CUPS printer or
// a PDF file ("Print to File") is what the user picks.
#pragma once

#include "FormatPrint.h"
#include "Printers.h"
#include "QtPrintDevice.h"

#include <memory>

class QWidget;

// The device to print on when the user confirmed (data then names it and
// the pages minPage to maxPage); null after a cancel. A job that does not
// end whole reaches neither the printer nor the file. The device comes from
// the program's printing system.
std::unique_ptr<CQtPrintDevice> RunPrintDialog(QWidget* parent, const PrinterDevMode& devMode, int minPage,
                                               int maxPage, PrintDialogData& data);
