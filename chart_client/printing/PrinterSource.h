// The printing system the chart client prints through: the printers CUPS
// offers this user and their papers, the user's default printer, and the
// device a confirmed print dialog prints on (a PDF file, or a job that goes
// to CUPS once it ends whole). One instance serves the whole program; tests
// put printers and a spooler of their own in its place.
#pragma once

#include "Printers.h"

#include <memory>
#include <string>
#include <vector>

class CQtPrintDevice;
class QPrinter;
class QWidget;

// The entry of the printer lists that prints to a PDF file. Its blank keeps
// it apart from every CUPS printer's name; it has no "(", before which the
// settings file's printer name is cut.
inline constexpr const char* kPdfPrinterName = "PDF ファイルへ出力";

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
  // The device that prints on the printer a print dialog confirmed.
  virtual std::unique_ptr<CQtPrintDevice> JobDevice(std::unique_ptr<QPrinter> printer);
};

class CCupsPrinterSource : public IPrinterSource {
 public:
  bool GetPrinterList(std::vector<PrinterEntry>& printers) override;
  std::string GetDefaultPrinterName() override;
  bool GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers) override;
  bool ShowPrinterProperties(QWidget* parent, const std::string& printerName, int& paperSize) override;
};

// The program's printing system: CUPS unless another was set.
IPrinterSource& PrinterSystem();
// Puts a printing system in place of CUPS (null: CUPS again); it must
// outlive its use.
void SetPrinterSystem(IPrinterSource* source);

// The printer a print dialog starts on for a printer name: that printer
// while the system lists it, else the default printer, else the PDF file
// (also when the name is the PDF entry's). Never fails: there is always a
// file to print to.
PrinterDevMode PrintDialogDevMode(IPrinterSource& source, const std::string& printerName, int paperSize);

// The papers offered for a PDF file: the common sizes of the print formats.
std::vector<_PaperSize> PdfPaperList();
