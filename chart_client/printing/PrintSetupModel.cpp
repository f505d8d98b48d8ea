/*
 * Holds the state of the print setup: the listed printers, the papers of the selected one, and the
 * caller's values, which become the result. Open builds the printer list and picks a printer,
 * LoadPapers follows each selection, and Confirm takes over the final indexes and texts. The
 * wanted paper is kept as a code, since its position differs from printer to printer.
 */
#include "PrintSetupModel.h"

#include "TextHelpers.h"

#include <algorithm>

// Sizes come in tenths of a millimetre: "A4" with 2100 and 2970 becomes "A4  210.0 × 297.0 mm",
// while "B5 (JIS)" has a blank and stays as it is.
std::string CPrintSetupModel::PaperEntryText(const _PaperSize& paper) {
  if (paper.name.find(' ') != std::string::npos) return paper.name;
  return FormatStdString("%s  %.1lf × %.1lf mm", paper.name.c_str(), paper.width / 10.0, paper.height / 10.0);
}

bool CPrintSetupModel::Open() {
  std::vector<PrinterEntry> printers;
  m_printers.clear();
  m_nPrinter = -1;
  if (!m_source.GetPrinterList(printers)) return false;
  for (const PrinterEntry& printer : printers) m_printers.push_back(printer.name);
  // A PDF file can always be printed to, with or without a spooler.
  m_printers.push_back(kPdfPrinterName);
  const auto find = [this](const std::string& name) {
    const auto it = std::find(m_printers.begin(), m_printers.end(), name);
    return it == m_printers.end() ? -1 : static_cast<int>(it - m_printers.begin());
  };
  if (const std::string def = m_source.GetDefaultPrinterName(); !def.empty()) m_nPrinter = find(def);
  // The caller's printer wins over the default one; a printer that is gone
  // gives way to the default one, or to the PDF file when there is none.
  if (const int own = find(printerName); own >= 0) m_nPrinter = own;
  // The PDF entry was added last, so the last index is always valid here, even when the system
  // lists no printer.
  if (m_nPrinter < 0) m_nPrinter = static_cast<int>(m_printers.size()) - 1;
  LoadPapers();
  return true;
}

bool CPrintSetupModel::SelectPrinter(int index) {
  m_nPrinter = index >= 0 && index < static_cast<int>(m_printers.size()) ? index : -1;
  return LoadPapers();
}

bool CPrintSetupModel::LoadPapers() {
  m_bPapersLoaded = true;
  // With no printer selected there is nothing to fetch; this counts as success, and the earlier
  // papers stay.
  if (m_nPrinter < 0) return true;
  std::vector<_PaperSize> papers;
  if (m_printers[m_nPrinter] == kPdfPrinterName)
    papers = PdfPaperList();
  else if (!m_source.GetPaperList(m_printers[m_nPrinter], papers)) {
    m_bPapersLoaded = false;
    return false;
  }
  m_papers.clear();
  m_nPaper = -1;
  for (const _PaperSize& paper : papers) m_papers.push_back({PaperEntryText(paper), paper.id});
  // If the new printer lacks the wanted paper, nothing is selected but paperSize keeps its code,
  // so going on to a printer that has it selects it again.
  SelectPaper(paperSize);
  return true;
}

int CPrintSetupModel::SelectPaper(int code) {
  m_nPaper = -1;
  for (std::size_t i = 0; i < m_papers.size(); ++i) {
    if (m_papers[i].code == code) {
      m_nPaper = static_cast<int>(i);
      paperName = m_papers[i].text;
      break;
    }
  }
  return m_nPaper;
}

bool CPrintSetupModel::ShowPrinterProperties(QWidget* parent) {
  // A PDF file has no printer settings of its own.
  if (m_nPrinter < 0 || m_printers[m_nPrinter] == kPdfPrinterName) return false;
  // The source works on a copy, so a cancelled dialog cannot disturb the current paper size.
  int chosen = paperSize;
  if (!m_source.ShowPrinterProperties(parent, m_printers[m_nPrinter], chosen)) return false;
  paperSize = chosen;
  SelectPaper(chosen);
  return true;
}

void CPrintSetupModel::Confirm(int printerIndex, int paperIndex, const std::string& leftText,
                               const std::string& topText) {
  if (printerIndex >= 0 && printerIndex < static_cast<int>(m_printers.size())) printerName = m_printers[printerIndex];
  if (paperIndex >= 0 && paperIndex < static_cast<int>(m_papers.size())) {
    paperSize = m_papers[paperIndex].code;
    paperName = m_papers[paperIndex].text;
  }
  shiftLeft = LeadingInt(leftText);
  shiftTop = LeadingInt(topText);
}
