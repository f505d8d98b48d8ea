// Where the print setup gets its printers and papers: the printers CUPS
// offers this user, or (in tests) any other list.
#pragma once

#include "Printers.h"

#include <string>
#include <vector>

class QWidget;

class IPrinterSource {
 public:
  virtual ~IPrinterSource();
  // The printers in the order the system gives them; false when they cannot be listed.
  virtual bool GetPrinterList(std::vector<PrinterEntry>& printers) = 0;
  virtual std::string GetDefaultPrinterName() = 0;
  // The printer's papers; false when it gives none.
  virtual bool GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers) = 0;
  // The printer's own paper settings, starting from paperSize; true with the
  // paper the user confirmed there (every other choice is dropped).
  virtual bool ShowPrinterProperties(QWidget* parent, const std::string& printerName, int& paperSize) = 0;
};

class CCupsPrinterSource : public IPrinterSource {
 public:
  bool GetPrinterList(std::vector<PrinterEntry>& printers) override;
  std::string GetDefaultPrinterName() override;
  bool GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers) override;
  bool ShowPrinterProperties(QWidget* parent, const std::string& printerName, int& paperSize) override;
};
