// What the card and postcard printing screens share: the print setup over
// their own printer, paper and shift, and what a finished print leaves.
#pragma once

#include "FormatPrintRun.h"

#include <string>

class IPrintScreenHost;
class QWidget;

// The screen's print values as the print setup shows and returns them.
struct ScreenPrintValues {
  std::string& printerName;
  int& paperSize;
  int& shiftX;
  int& shiftY;
};

// Opens the print setup on the values; true (values changed) after OK, which
// also makes the choice the program's current printer and paper.
bool RunScreenPrintSetup(IPrintScreenHost& app, QWidget* parent, const ScreenPrintValues& values);
// A print that went out: the printer it went to becomes the screen's and the
// program's (and is remembered for the next start); the screen takes the
// program's current paper. A print to a PDF file changes no printer.
void TakePrintedPrinter(IPrintScreenHost& app, const FormatPrintOutcome& outcome, const ScreenPrintValues& values);
