/*
 * Draws a print job into a PDF file and, when a CUPS printer was chosen, hands over the finished
 * file and deletes it. An empty CUPS printer name marks the other case, in which the PDF file is
 * itself the result and stays. StartDoc settles the output path, and EndDoc or AbortDoc closes the
 * drawing before the file is submitted or removed.
 */
#include "SpooledPrintDevice.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace {

// A file of this user's own to draw a printer's job into.
std::string TemporaryPdf() {
  QTemporaryFile file(QDir::tempPath() + "/orlo-print-XXXXXX.pdf");
  // The file must outlive this object: only its name is passed on, and the drawing writes to it
  // later.
  file.setAutoRemove(false);
  if (!file.open()) return std::string();
  return file.fileName().toStdString();
}

// What CUPS is told of the job, as the print dialog set it.
CSpooledPrintDevice::Options JobOptions(const QPrinter& printer) {
  CSpooledPrintDevice::Options options;
  const QPageLayout layout = printer.pageLayout();
  // The key is the media keyword of the page size, such as "A4".
  options.emplace_back("media", layout.pageSize().key().toStdString());
  if (printer.copyCount() > 1) options.emplace_back("copies", std::to_string(printer.copyCount()));
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    default: options.emplace_back("sides", "one-sided"); break;
  }
  if (layout.orientation() == QPageLayout::Landscape) options.emplace_back("landscape", "");
  return options;
}

}  // namespace

std::unique_ptr<CSpooledPrintDevice> CSpooledPrintDevice::Make(std::unique_ptr<QPrinter> printer, Submit submit) {
  if (printer->outputFormat() != QPrinter::NativeFormat)
    return std::unique_ptr<CSpooledPrintDevice>(new CSpooledPrintDevice(std::move(printer), {}, {}, std::move(submit)));
  // Name, options, layout and resolution are read while the printer is still in its native format,
  // because the switch to PDF exchanges the print engine behind it. The last two are then put
  // back.
  const std::string name = printer->printerName().toStdString();
  const Options options = JobOptions(*printer);
  // The drawing keeps the printer's page, margins and resolution.
  const QPageLayout layout = printer->pageLayout();
  const int resolution = printer->resolution();
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(resolution);
  printer->setPageLayout(layout);
  return MakeForCups(std::move(printer), name, options, std::move(submit));
}

std::unique_ptr<CSpooledPrintDevice> CSpooledPrintDevice::MakeForCups(std::unique_ptr<QPrinter> pdfPrinter,
                                                                      const std::string& cupsPrinter,
                                                                      const Options& options, Submit submit) {
  return std::unique_ptr<CSpooledPrintDevice>(
      new CSpooledPrintDevice(std::move(pdfPrinter), cupsPrinter, options, std::move(submit)));
}

CSpooledPrintDevice::CSpooledPrintDevice(std::unique_ptr<QPrinter> printer, std::string cupsPrinter, Options options,
                                         Submit submit)
    : CQtPrintDevice(std::move(printer)),
      m_cupsPrinter(std::move(cupsPrinter)),
      m_options(std::move(options)),
      m_submit(std::move(submit)) {}

CSpooledPrintDevice::~CSpooledPrintDevice() {
  // A job never ended is no job.
  if (!m_cupsPrinter.empty() && !m_outputPath.empty()) QFile::remove(QString::fromStdString(m_outputPath));
}

bool CSpooledPrintDevice::StartDoc(const std::string& docName) {
  m_title = docName;
  if (m_cupsPrinter.empty()) {
    // The path is remembered in this case too, so that a cancelled or failed job can remove the
    // user's unfinished file.
    m_outputPath = Printer().outputFileName().toStdString();
  } else {
    m_outputPath = TemporaryPdf();
    if (m_outputPath.empty()) return false;
    // The file name has to be in place before the base class starts the document.
    Printer().setOutputFileName(QString::fromStdString(m_outputPath));
  }
  return CQtPrintDevice::StartDoc(docName);
}

bool CSpooledPrintDevice::EndDoc() {
  if (!CQtPrintDevice::EndDoc()) {
    RemoveOutput();
    return false;
  }
  // The path is kept here, so OutputPath still names the finished file.
  if (m_cupsPrinter.empty()) return true;
  const bool submitted = m_submit && m_submit(m_cupsPrinter, m_outputPath, m_title, m_options);
  // The temporary file goes whether or not it was accepted, so a submit function must have
  // finished reading it when it returns. cupsPrintFile has sent the data by then.
  RemoveOutput();
  return submitted;
}

void CSpooledPrintDevice::AbortDoc() {
  // The drawing is ended first, so that the file is removed only after the base class has dealt
  // with it.
  CQtPrintDevice::AbortDoc();
  RemoveOutput();
}

void CSpooledPrintDevice::RemoveOutput() {
  if (!m_outputPath.empty()) QFile::remove(QString::fromStdString(m_outputPath));
  m_outputPath.clear();
}

bool CSpooledPrintDevice::SubmitToCups(const std::string& printer, const std::string& pdfPath,
                                       const std::string& title, const Options& options) {
  // CUPS knows the printer by its name without an instance.
  const std::string name = printer.substr(0, printer.find('/'));
  cups_option_t* list = nullptr;
  int count = 0;
  // cupsAddOption may move the list and returns its new length, so both are carried from one call
  // to the next and later freed together.
  for (const auto& [key, value] : options) count = cupsAddOption(key.c_str(), value.c_str(), count, &list);
  const int job = cupsPrintFile(name.c_str(), pdfPath.c_str(), title.c_str(), count, list);
  cupsFreeOptions(count, list);
  // CUPS returns the job's number, or 0 on failure. A number means that the job was accepted, not
  // that it has been printed.
  return job > 0;
}
