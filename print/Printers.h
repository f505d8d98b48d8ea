// The printers of this computer (through CUPS, as Qt sees them), their
// papers, the user's default printer and the print settings of the program.
#pragma once

#include <map>
#include <string>
#include <vector>

class QPrinter;

// One paper of a printer: name, size in tenths of a millimetre and the
// Windows paper code (DMPAPER) the print formats store.
struct _PaperSize {
  std::string name;
  int width = 0;
  int height = 0;
  short id = 0;
};

// Printer attributes as the print formats know them.
constexpr unsigned kPrinterAttributeDefault = 0x4;
constexpr unsigned kPrinterAttributeNetwork = 0x10;
constexpr unsigned kPrinterAttributeLocal = 0x40;

struct PrinterEntry {
  std::string name;
  std::string port;  // the printer's location
  unsigned attributes = 0;
};

// Which settings of a device mode are given.
constexpr unsigned kDmOrientation = 0x1;
constexpr unsigned kDmPaperSize = 0x2;
constexpr unsigned kDmDefaultSource = 0x200;

struct PrinterDevMode {
  std::string deviceName;
  unsigned fields = 0;
  int orientation = 1;  // kOrientPortrait
  int paperSize = 0;    // DMPAPER code
  int defaultSource = 0;
};

struct PrinterDevNames {
  std::string driverName;
  std::string deviceName;
  std::string outputPort;
  bool isDefault = false;
};

// The user's default printer, cut before the first "(" (a blank before it stays).
std::string GetDefaultPrinterName();
// The printers this user can print to. (CUPS answers with an empty list when
// there are none, which is no failure.)
bool GetPrinterList(std::vector<PrinterEntry>& printers);
// The papers of the printer in the order the printer gives them; false (and
// an empty list) when it gives none. Traces each paper.
bool GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers);
// The settings to preselect the printer in a print dialog: portrait, the
// given paper, source 0; false when there is no such printer.
bool GetPrinterDevice(const std::string& printerName, int paperSize, PrinterDevMode& devMode,
                      PrinterDevNames& devNames);
// The printer's current defaults; false for an empty name or no such printer.
bool GetPrinterDevMode(const std::string& printerName, PrinterDevMode& devMode);
// Puts the device mode's printer, paper and orientation into a QPrinter.
void ApplyPrinterDevMode(const PrinterDevMode& devMode, QPrinter& printer);

// Makes the printer this user's default with that paper source (DMBIN),
// paper (DMPAPER) and orientation, in the user's own CUPS options
// (~/.cups/lpoptions), never the system-wide ones. False when there is no
// such printer or the file cannot be written.
bool SetPrinterDefaults(const std::string& printerName, int defaultSource, int paperSize, int orientation);
// The same into the given options file, without asking whether the printer
// exists: the printer's line becomes its "Default" line with the options set
// (others kept), any other "Default" line becomes a "Dest" line. False for a
// name CUPS would not accept or when the file cannot be written.
bool WriteUserPrinterDefaults(const std::string& lpoptionsPath, const std::string& printerName,
                              const std::map<std::string, std::string>& options);
// The CUPS options for a paper source, paper and orientation ("media-source",
// "media", "orientation-requested"); codes that have no CUPS form are left out.
std::map<std::string, std::string> PrinterDefaultOptions(int defaultSource, int paperSize, int orientation);

// [Setup] Printer (cut before the first "(" and trimmed), [Print] PaperSize
// and PaperOrientation of the program's settings file; returns the orientation.
int GetPrintSettings(std::string& printerName, int& paperSize, int& orientation);
void SavePrintSettings(const std::string& printerName, int paperSize, int orientation);
