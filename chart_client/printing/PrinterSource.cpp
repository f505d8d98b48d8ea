/*
 * Connects the print dialogs to the printing system, which is CUPS unless another source has been
 * set. PrinterSystem gives the source in use, PrintDialogDevMode turns a stored printer name into
 * one that can be used now, and PdfPaperList stands in for the paper list of a PDF file, which no
 * printer supplies. The CUPS source passes the list queries on to the global functions of the same
 * names and uses a Qt dialog for the paper settings.
 */
#include "PrinterSource.h"

#include "AppContext.h"
#include "CurrentPrinter.h"
#include "MessageBoxService.h"
#include "SpooledPrintDevice.h"
#include "Trace.h"
#include "ZvInifileBase.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {
// Not owned; null means the built-in CUPS source.
IPrinterSource* g_system = nullptr;
}  // namespace

IPrinterSource::~IPrinterSource() = default;

// Sources that don't override this print through the spooled device, which takes over the printer.
std::unique_ptr<CQtPrintDevice> IPrinterSource::JobDevice(std::unique_ptr<QPrinter> printer) {
  return CSpooledPrintDevice::Make(std::move(printer));
}

bool CCupsPrinterSource::GetPrinterList(std::vector<PrinterEntry>& printers) { return ::GetPrinterList(printers); }

std::string CCupsPrinterSource::GetDefaultPrinterName() { return ::GetDefaultPrinterName(); }

bool CCupsPrinterSource::GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers) {
  return ::GetPaperList(printerName, papers);
}

bool CCupsPrinterSource::ShowPrinterProperties(QWidget* parent, const std::string& printerName, int& paperSize) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  // A code that Qt does not know maps to Custom; the dialog then starts on the printer's own page
  // size.
  if (const QPageSize::PageSizeId id = QPageSize::id(paperSize); paperSize > 0 && id != QPageSize::Custom)
    printer.setPageSize(QPageSize(id));
  QPageSetupDialog dialog(&printer, parent);
  if (AppContext().MessageBoxes().RunModal(dialog) != QDialog::Accepted) return false;
  const int chosen = printer.pageLayout().pageSize().windowsId();
  // A page size without a Windows code cannot be handed back as one, so it counts as no choice and
  // paperSize keeps its value.
  if (chosen <= 0) return false;
  paperSize = chosen;
  return true;
}

IPrinterSource& PrinterSystem() {
  static CCupsPrinterSource cups;
  // The choice is made at each call, so a source set later serves the next caller, while a
  // reference taken earlier still leads to the old one.
  return g_system ? *g_system : cups;
}

void SetPrinterSystem(IPrinterSource* source) { g_system = source; }

PrinterDevMode PrintDialogDevMode(IPrinterSource& source, const std::string& printerName, int paperSize) {
  std::vector<PrinterEntry> printers;
  // After a failed query no name counts as listed, not even the default printer's, and the result
  // is the PDF file.
  if (!source.GetPrinterList(printers)) printers.clear();
  const auto listed = [&](const std::string& name) {
    return !name.empty() && std::any_of(printers.begin(), printers.end(),
                                        [&](const PrinterEntry& p) { return p.name == name; });
  };
  // deviceName is filled in only for a printer that is listed; left unset, it stands for the PDF
  // file.
  PrinterDevMode devMode;
  devMode.fields = kDmOrientation | kDmPaperSize | kDmDefaultSource;
  devMode.orientation = 1;
  devMode.paperSize = paperSize;
  if (printerName != kPdfPrinterName) {
    if (listed(printerName)) {
      devMode.deviceName = printerName;
    } else if (const std::string def = source.GetDefaultPrinterName(); listed(def)) {
      // A printer that is gone gives way to the default one.
      if (!printerName.empty()) WriteTrace("[PrintDialogDevMode] <%s> なし、既定のプリンタ <%s>\n", printerName.c_str(), def.c_str());
      devMode.deviceName = def;
    }
  }
  return devMode;
}

std::vector<_PaperSize> PdfPaperList() {
  // Named as the Japanese printer drivers name them, whatever the locale.
  const std::pair<QPageSize::PageSizeId, const char*> kPapers[] = {
      {QPageSize::A4, "A4"},           {QPageSize::A5, "A5"},          {QPageSize::JisB5, "B5 (JIS)"},
      {QPageSize::A3, "A3"},           {QPageSize::JisB4, "B4 (JIS)"}, {QPageSize::Letter, "レター"},
      {QPageSize::Postcard, "はがき"}};
  std::vector<_PaperSize> papers;
  for (const auto& [id, name] : kPapers) {
    const QPageSize size(id);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Sizes are stored in tenths of a millimetre, rounded because Qt gives fractions: A4 with 210
    // × 297 mm becomes 2100 and 2970.
    papers.push_back({name, static_cast<int>(std::lround(mm.width() * 10)),
                      static_cast<int>(std::lround(mm.height() * 10)), static_cast<short>(size.windowsId())});
  }
  return papers;
}

void SavePrinterName(const std::string& name) {
  // Without a settings file the name is simply not stored.
  if (CZvInifileBase* settings = AppContext().Settings()) settings->WriteString("Setup", "Printer", name);
}
