/*
 * Turns Qt's view of the printers into the structures of the print formats, and writes a user's
 * choice back as a CUPS options line or as program settings. Lookups by name go through one helper
 * whose null result makes the callers return false. SetPrinterDefaults checks the printer,
 * prepares the directory, translates the codes with PrinterDefaultOptions and hands the result to
 * WriteUserPrinterDefaults, which merges it into the existing lines. The settings functions at the
 * end work on their own and do nothing to CUPS.
 */
#include "Printers.h"

#include "AppContext.h"
#include "Cp932.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "ZvInifileBase.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// A name without "(" comes back whole; one that starts with "(" becomes empty.
std::string cutBeforeParen(const std::string& name) {
  const auto pos = name.find('(');
  return pos == std::string::npos ? name : name.substr(0, pos);
}

QPrinterInfo findPrinter(const std::string& name) {
  // An empty name gives the null info at once, so callers need only test isNull().
  if (name.empty()) return QPrinterInfo();
  return QPrinterInfo::printerInfo(QString::fromStdString(name));
}

// CUPS takes printable characters but for blank, "/", "#", "\" and quotes.
bool isCupsName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  // The unsigned type matters: as signed chars, bytes from 0x80 up could be negative and would
  // fall under the test for blanks and control characters.
  for (unsigned char c : name)
    if (c <= ' ' || c == 0x7F || c == '/' || c == '#' || c == '\\' || c == '\'' || c == '"') return false;
  return true;
}

// Tokens of an lpoptions line; quotes and backslashes keep blanks inside a token.
std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  char quote = 0;
  bool any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A backslash takes the next character with it, so an escaped quote neither opens nor closes a
    // quoted part and an escaped blank does not end the token.
    if (c == '\\' && i + 1 < line.size()) {
      cur += c;
      cur += line[++i];
      any = true;
    } else if (quote) {
      cur += c;
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
      cur += c;
      any = true;
    } else if (c == ' ' || c == '\t') {
      // Runs of blanks add no empty tokens, because a token is stored only once something has been
      // put into it.
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

// A token without "=" is its own name, since substr then takes all of it.
std::string optionName(const std::string& token) { return token.substr(0, token.find('=')); }

std::string escapeValue(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == '\'' || c == '"' || c == ' ' || c == '\t') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string GetDefaultPrinterName() { return cutBeforeParen(QPrinterInfo::defaultPrinterName().toStdString()); }

bool GetPrinterList(std::vector<PrinterEntry>& printers) {
  printers.clear();
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    PrinterEntry entry;
    entry.name = info.printerName().toStdString();
    entry.port = info.location().toStdString();
    // Network and local exclude each other, and the default bit is added to either: a local
    // default printer gets 0x40 | 0x4 = 0x44.
    entry.attributes = (info.isRemote() ? kPrinterAttributeNetwork : kPrinterAttributeLocal) |
                       (info.isDefault() ? kPrinterAttributeDefault : 0u);
    printers.push_back(std::move(entry));
  }
  return true;
}

bool GetPaperList(const std::string& printerName, std::vector<_PaperSize>& papers) {
  papers.clear();
  const QPrinterInfo info = findPrinter(printerName);
  if (info.isNull()) return false;
  const QList<QPageSize> sizes = info.supportedPageSizes();
  if (sizes.isEmpty()) return false;
  for (const QPageSize& size : sizes) {
    _PaperSize paper;
    paper.name = cp932::cutToBytes(size.name().toStdString(), 64);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Tenths of a millimetre, rounded: A4 with 210 x 297 mm gives 2100 and 2970.
    paper.width = static_cast<int>(std::lround(mm.width() * 10));
    paper.height = static_cast<int>(std::lround(mm.height() * 10));
    paper.id = static_cast<short>(size.windowsId());
    WriteTrace("PaperList %s (%d, %d), %d\n", paper.name.c_str(), paper.width, paper.height, paper.id);
    papers.push_back(std::move(paper));
  }
  return true;
}

bool GetPrinterDevice(const std::string& printerName, int paperSize, PrinterDevMode& devMode,
                      PrinterDevNames& devNames) {
  // devMode and devNames are untouched when the printer is not found; after that both are reset,
  // so nothing of their earlier content survives.
  const QPrinterInfo info = findPrinter(printerName);
  if (info.isNull()) return false;
  devMode = PrinterDevMode();
  devMode.deviceName = info.printerName().toStdString();
  devMode.fields = kDmOrientation | kDmPaperSize | kDmDefaultSource;
  devMode.orientation = 1;
  devMode.paperSize = paperSize;
  devMode.defaultSource = 0;
  devNames = PrinterDevNames();
  devNames.driverName = info.makeAndModel().toStdString();
  devNames.deviceName = devMode.deviceName;
  devNames.outputPort = info.location().toStdString();
  return true;
}

bool GetPrinterDevMode(const std::string& printerName, PrinterDevMode& devMode) {
  const QPrinterInfo info = findPrinter(printerName);
  if (info.isNull()) return false;
  devMode = PrinterDevMode();
  devMode.deviceName = info.printerName().toStdString();
  // The source is not marked as given here, unlike in GetPrinterDevice. A default paper without a
  // Windows code leaves paperSize at 0, which ApplyPrinterDevMode passes over.
  devMode.fields = kDmOrientation | kDmPaperSize;
  devMode.paperSize = info.defaultPageSize().windowsId();
  return true;
}

void ApplyPrinterDevMode(const PrinterDevMode& devMode, QPrinter& printer) {
  // The printer is chosen first, so that paper and orientation are set on that printer. An empty
  // name leaves the QPrinter's own choice.
  if (!devMode.deviceName.empty()) printer.setPrinterName(QString::fromStdString(devMode.deviceName));
  if ((devMode.fields & kDmPaperSize) && devMode.paperSize > 0) {
    const QPageSize::PageSizeId id = QPageSize::id(devMode.paperSize);
    // A code Qt does not know comes back as Custom; the paper already set then stays.
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
  }
  if (devMode.fields & kDmOrientation)
    printer.setPageOrientation(devMode.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// For example source 7, paper 9 (A4) and orientation 2 give media-source=auto, media=A4 and
// orientation-requested=4. Codes left out here keep their old value in the options file, because
// WriteUserPrinterDefaults replaces only the options it is given.
std::map<std::string, std::string> PrinterDefaultOptions(int defaultSource, int paperSize, int orientation) {
  std::map<std::string, std::string> options;
  // DMBIN codes and the IPP media sources that stand for them.
  static const std::map<int, const char*> kSources = {{1, "top"},    {2, "bottom"},      {3, "middle"},
                                                      {4, "manual"}, {5, "envelope"},    {7, "auto"},
                                                      {8, "tractor"}, {11, "large-capacity"}};
  if (const auto it = kSources.find(defaultSource); it != kSources.end()) options["media-source"] = it->second;
  if (paperSize > 0) {
    const QPageSize::PageSizeId id = QPageSize::id(paperSize);
    if (id != QPageSize::Custom) options["media"] = QPageSize::key(id).toStdString();
  }
  // IPP numbers orientations differently from the device mode: 3 is portrait and 4 is landscape.
  if (orientation == 1) options["orientation-requested"] = "3";
  if (orientation == 2) options["orientation-requested"] = "4";
  return options;
}

bool WriteUserPrinterDefaults(const std::string& lpoptionsPath, const std::string& printerName,
                              const std::map<std::string, std::string>& options) {
  if (!isCupsName(printerName)) return false;
  // Everything is checked before the file is read or written. A line break in a value would split
  // the printer's line in two.
  for (const auto& [key, value] : options)
    if (!isCupsName(key) || value.empty() || value.find_first_of("\r\n") != std::string::npos) return false;

  std::vector<std::string> lines;
  {
    QFile in(QString::fromStdString(lpoptionsPath));
    // A missing file counts as empty, but one that exists and cannot be read ends the call, so its
    // other entries are not replaced by this one line.
    if (in.exists() && !in.open(QIODevice::ReadOnly)) return false;
    if (in.isOpen()) {
      std::istringstream ss(in.readAll().toStdString());
      for (std::string line; std::getline(ss, line);) lines.push_back(line);
    }
  }

  std::vector<std::string> kept;  // the printer's own options that stay
  bool placed = false;
  std::size_t ownLine = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto t = tokens(lines[i]);
    // Lines with fewer than two tokens, and those that start with neither "Default" nor "Dest", go
    // back unchanged. A name with an instance, such as lp1/draft, does not equal lp1 and keeps its
    // own line.
    if (t.size() < 2) continue;
    const bool isDefault = cp932::equalsNoCase(t[0], "Default");
    if (!isDefault && !cp932::equalsNoCase(t[0], "Dest")) continue;
    if (cp932::equalsNoCase(t[1], printerName)) {  // as CUPS compares names
      if (placed) {  // a second line for the same printer: CUPS reads the last, keep one
        lines[i].clear();
        continue;
      }
      // Tokens 0 and 1 are the keyword and the name. An old option is dropped when a new value for
      // it is given, so no option appears with both values.
      for (std::size_t k = 2; k < t.size(); ++k)
        if (!options.count(optionName(t[k]))) kept.push_back(t[k]);
      placed = true;
      ownLine = i;
    } else if (isDefault) {
      // Only the keyword changes and the rest is copied as it stands: "Default lp2
      // sides=one-sided" becomes "Dest lp2 sides=one-sided". Blanks before the keyword are lost.
      lines[i] = "Dest" + lines[i].substr(lines[i].find(t[0]) + t[0].size());
    }
  }
  // With media=A4 given, "Dest lp1 media=A5 copies=2" becomes "Default lp1 copies=2 media=A4".
  // Kept tokens are already escaped, so only new values pass through escapeValue.
  std::string own = "Default " + printerName;
  for (const auto& token : kept) own += " " + token;
  for (const auto& [key, value] : options) own += " " + key + "=" + escapeValue(value);
  if (placed)
    lines[ownLine] = own;
  else
    lines.push_back(own);

  const QString path = QString::fromStdString(lpoptionsPath);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure halfway
  // leaves the old options in place.
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  for (const auto& line : lines) {
    // Lines cleared in the merge disappear here, as do blank lines of the old file.
    if (line.empty()) continue;
    out.write(line.data(), static_cast<qint64>(line.size()));
    out.write("\n", 1);
  }
  // The results of the single writes need no check: QSaveFile remembers a write error and commit
  // then returns false.
  return out.commit();
}

bool SetPrinterDefaults(const std::string& printerName, int defaultSource, int paperSize, int orientation) {
  if (findPrinter(printerName).isNull()) return false;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return false;
  const std::string dir = std::string(home) + "/.cups";
  QDir().mkpath(QString::fromStdString(dir));
  // The directory is opened to its owner alone. The results of this and of mkpath are not used; if
  // the directory is not there, the write below reports it.
  QFile::setPermissions(QString::fromStdString(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return WriteUserPrinterDefaults(dir + "/lpoptions", printerName,
                                  PrinterDefaultOptions(defaultSource, paperSize, orientation));
}

int GetPrintSettings(std::string& printerName, int& paperSize, int& orientation) {
  // The outputs are set before the settings are asked for, so without a settings object the caller
  // gets an empty name and zeros.
  printerName.clear();
  paperSize = 0;
  orientation = 0;
  CZvInifileBase* settings = AppContext().Settings();
  if (!settings) return orientation;
  printerName = TrimBlanks(cutBeforeParen(settings->GetString("Setup", "Printer", "")));
  // atoi turns text that is no number into 0, the same as a missing entry.
  paperSize = std::atoi(settings->GetString("Print", "PaperSize", "0").c_str());
  orientation = std::atoi(settings->GetString("Print", "PaperOrientation", "0").c_str());
  return orientation;
}

// The name is stored as given; cutting and trimming happen when GetPrintSettings reads it.
void SavePrintSettings(const std::string& printerName, int paperSize, int orientation) {
  CZvInifileBase* settings = AppContext().Settings();
  if (!settings) return;
  settings->WriteString("Setup", "Printer", printerName);
  settings->WriteString("Print", "PaperSize", std::to_string(paperSize));
  settings->WriteString("Print", "PaperOrientation", std::to_string(orientation));
}
