// Printers for tests: a fixed list, papers per printer, and a properties
// dialog that answers with a set paper.
#pragma once

#include "PrinterSource.h"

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

  bool listOk = true;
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
