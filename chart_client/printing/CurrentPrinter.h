// The chart client's current printer and paper, one for the whole program:
// every print dialog starts from it, and the print setup and a successful
// print set it.
#pragma once

#include <string>

struct CurrentPrinter {
  std::string name;
  int paperSize = 9;  // A4
};

// Remembers the printer for the next start: "Printer" of section "Setup" of
// the program's settings file.
void SavePrinterName(const std::string& name);
