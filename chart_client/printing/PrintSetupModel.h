// What the print setup dialog does, without a window: the printer list and
// which printer it starts on, the paper list of the chosen printer and which
// paper it selects, and what confirming takes from the controls.
#pragma once

#include "PrinterSource.h"

#include <string>
#include <vector>

struct PaperEntry {
  std::string text;
  int code = 0;  // Windows paper code
};

class CPrintSetupModel {
 public:
  explicit CPrintSetupModel(IPrinterSource& source) : m_source(source) {}

  // The caller's values before opening, the choice after confirming.
  std::string printerName;
  std::string paperName;  // the paper entry's text
  int paperSize = 0;
  int shiftLeft = 0;  // millimetres to the right
  int shiftTop = 0;   // millimetres down

  // The printers, the default printer or the caller's one selected, and the
  // papers of the selected printer. False when the printers cannot be listed.
  bool Open();
  // The papers of another printer; false when it gives none (the paper list
  // stays as it was).
  bool SelectPrinter(int index);
  // Selects the first paper with that code and takes its text as the paper
  // name; -1 (nothing selected) when no paper has it.
  int SelectPaper(int code);
  // The choice of the controls; the shifts are the integer values of their
  // texts (0 for none). The printer and paper stay as they were when no entry
  // is selected.
  void Confirm(int printerIndex, int paperIndex, const std::string& leftText, const std::string& topText);
  // The printer's own settings confirmed a paper: it becomes the choice.
  bool ShowPrinterProperties(QWidget* parent);

  const std::vector<std::string>& Printers() const { return m_printers; }
  int PrinterSelection() const { return m_nPrinter; }
  // False after the papers of the selected printer could not be had.
  bool PapersLoaded() const { return m_bPapersLoaded; }
  const std::vector<PaperEntry>& Papers() const { return m_papers; }
  int PaperSelection() const { return m_nPaper; }

  // A paper as the list shows it: its name alone when the name has a blank,
  // else "%s  %.1lf × %.1lf mm" with its size.
  static std::string PaperEntryText(const _PaperSize& paper);

 private:
  bool LoadPapers();

  IPrinterSource& m_source;
  std::vector<std::string> m_printers;
  int m_nPrinter = -1;
  std::vector<PaperEntry> m_papers;
  int m_nPaper = -1;
  bool m_bPapersLoaded = true;
};
