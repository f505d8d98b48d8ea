#include "PrinterSource.h"

#include "AppContext.h"
#include "CurrentPrinter.h"
#include "MessageBoxService.h"
#include "ZvInifileBase.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

IPrinterSource::~IPrinterSource() = default;

bool CCupsPrinterSource::GetPrinterList(std::vector<PrinterEntry>& printers) { return ::GetPrinterList(printers); }

std::string CCupsPrinterSource::GetDefaultPrinterName() { return ::GetDefaultPrinterName(); }

bool CCupsPrinterSource::GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers) {
  return ::GetPaperList(printerName, papers);
}

bool CCupsPrinterSource::ShowPrinterProperties(QWidget* parent, const std::string& printerName, int& paperSize) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  if (const QPageSize::PageSizeId id = QPageSize::id(paperSize); paperSize > 0 && id != QPageSize::Custom)
    printer.setPageSize(QPageSize(id));
  QPageSetupDialog dialog(&printer, parent);
  if (AppContext().MessageBoxes().RunModal(dialog) != QDialog::Accepted) return false;
  const int chosen = printer.pageLayout().pageSize().windowsId();
  if (chosen <= 0) return false;
  paperSize = chosen;
  return true;
}

void SavePrinterName(const std::string& name) {
  if (CZvInifileBase* settings = AppContext().Settings()) settings->WriteString("Setup", "Printer", name);
}
