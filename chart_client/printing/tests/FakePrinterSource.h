// Printers for tests: a fixed list, papers per printer, a properties
// dialog that answers with a set paper, and a spooler in place of CUPS.
#pragma once

#include "PrinterSource.h"
#include "SpooledPrintDevice.h"

#include <QPrinter>

#include <map>

class CFakePrinterSource : public IPrinterSource {
 public:
  bool GetPrinterList(std::vector<PrinterEntry>& out) override {
    out.clear();
    if (!listOk) return false;
    for (const auto& name : printers) out.push_back({name, "", 0});
    return true;
  }
  std::string GetDefaultPrinterName() override { return defaultPrinter; }
  bool GetPaperList(const std::string& printer, std::vector<_PaperSize>& out) override {
    out.clear();
    const auto it = papers.find(printer);
    if (it == papers.end()) return false;
    out = it->second;
    return true;
  }
  bool ShowPrinterProperties(QWidget*, const std::string& printer, int& paperSize) override {
    propertiesAsked.push_back({printer, paperSize});
    if (propertiesPaper <= 0) return false;
    paperSize = propertiesPaper;
    return true;
  }

  // With a spooler, a confirmed print dialog prints a job for the first
  // printer (drawn into a PDF file of its own), which the spooler takes
  // or refuses; without one it prints as the program would.
  std::unique_ptr<CQtPrintDevice> JobDevice(std::unique_ptr<QPrinter> printer) override {
    if (!spooler) return IPrinterSource::JobDevice(std::move(printer));
    printer->setOutputFormat(QPrinter::PdfFormat);
    const std::string name = printers.empty() ? std::string("Office") : printers.front();
    return CSpooledPrintDevice::MakeForCups(std::move(printer), name, {},
                                            [this](const std::string& to, const std::string&, const std::string&,
                                                   const CSpooledPrintDevice::Options&) {
                                              jobs.push_back(to);
                                              return spoolerTakes;
                                            });
  }

  bool listOk = true;
  bool spooler = false;
  bool spoolerTakes = true;
  std::vector<std::string> jobs;  // the printer of each job handed to the spooler
  std::vector<std::string> printers;
  std::string defaultPrinter;
  std::map<std::string, std::vector<_PaperSize>> papers;  // a printer missing here gives no papers
  int propertiesPaper = 0;                                // 0: the properties are cancelled
  std::vector<std::pair<std::string, int>> propertiesAsked;
};

// Two printers: an office printer (A4, B5, postcard) and a label printer
// (A4 only) that is the default.
inline CFakePrinterSource TwoPrinters() {
  CFakePrinterSource source;
  source.printers = {"Office", "Labels"};
  source.defaultPrinter = "Labels";
  source.papers["Office"] = {{"A4", 2100, 2970, 9}, {"B5", 1820, 2570, 13}, {"Japanese Postcard", 1000, 1480, 43}};
  source.papers["Labels"] = {{"A4", 2100, 2970, 9}};
  return source;
}

// The printers and spooler a test puts in place of CUPS, for its scope.
class PrinterSystemScope {
 public:
  explicit PrinterSystemScope(IPrinterSource& source) { SetPrinterSystem(&source); }
  ~PrinterSystemScope() { SetPrinterSystem(nullptr); }
  PrinterSystemScope(const PrinterSystemScope&) = delete;
  PrinterSystemScope& operator=(const PrinterSystemScope&) = delete;
};
