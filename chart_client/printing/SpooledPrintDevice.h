// The device a print job goes through once the print dialog has chosen a
// printer: the pages are drawn into a PDF file, and only a job that ends
// whole reaches CUPS. A cancelled job leaves nothing: no pages at the
// printer, and no half file when the user printed to a PDF file.
#pragma once

#include "QtPrintDevice.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPrinter;

class CSpooledPrintDevice : public CQtPrintDevice {
 public:
  using Options = std::vector<std::pair<std::string, std::string>>;
  // Hands a finished PDF file to a CUPS printer; false when CUPS refuses it.
  using Submit = std::function<bool(const std::string& printer, const std::string& pdfPath,
                                    const std::string& title, const Options& options)>;

  // Takes the printer as the print dialog left it (a CUPS printer or a PDF
  // file); submit stands in for CUPS in tests.
  static std::unique_ptr<CSpooledPrintDevice> Make(std::unique_ptr<QPrinter> printer, Submit submit = SubmitToCups);
  // The same for a CUPS printer by name over a PDF printer already set up.
  static std::unique_ptr<CSpooledPrintDevice> MakeForCups(std::unique_ptr<QPrinter> pdfPrinter,
                                                          const std::string& cupsPrinter, const Options& options,
                                                          Submit submit);
  ~CSpooledPrintDevice() override;

  bool StartDoc(const std::string& docName) override;
  bool EndDoc() override;
  void AbortDoc() override;

  // The CUPS printer the job goes to; "" when the output is a PDF file.
  const std::string& CupsPrinter() const { return m_cupsPrinter; }
  const std::string& OutputPath() const { return m_outputPath; }

  static bool SubmitToCups(const std::string& printer, const std::string& pdfPath, const std::string& title,
                           const Options& options);

 private:
  CSpooledPrintDevice(std::unique_ptr<QPrinter> printer, std::string cupsPrinter, Options options, Submit submit);
  void RemoveOutput();

  std::string m_cupsPrinter;
  Options m_options;
  Submit m_submit;
  std::string m_outputPath;
  std::string m_title;
};
