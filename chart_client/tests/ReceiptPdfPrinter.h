// A PDF file where the receipt dialog's printer would be: the device
// settings come without a printer, and the system's print dialog, answered
// through the message-box service, prints to the file (or is cancelled
// while *cancel is true).
#pragma once

#include "MessageBoxService.h"
#include "PrintReceiptDlg.h"

#include <QPrintDialog>
#include <QPrinter>

#include <string>

namespace receipttest {

inline void PrintToPdf(CPrintReceiptDlg& dialog, CZvMessageBoxService& boxes, const std::string& pdf,
                       const bool* cancel = nullptr) {
  dialog.printers.getDevice = [](const std::string&, int paper, PrinterDevMode& mode) {
    mode.fields = kDmOrientation | kDmPaperSize;
    mode.paperSize = paper;
    return true;
  };
  boxes.SetModalHandler([pdf, cancel](QDialog& shown) {
    auto* print = qobject_cast<QPrintDialog*>(&shown);
    if (!print || (cancel && *cancel)) return static_cast<int>(QDialog::Rejected);
    print->printer()->setOutputFileName(QString::fromStdString(pdf));
    return static_cast<int>(QDialog::Accepted);
  });
}

}  // namespace receipttest
