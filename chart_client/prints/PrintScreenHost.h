// What the card and postcard printing screens need of the program: speech,
// the settings file, the program's current printer and paper, the print
// settings and card sheets, the work record of a patient and the main window.
#pragma once

#include <string>

class CCardSheetIniFile;
class CDovraIniFile;
class CPerson;
class CPrintSettingFile;
class CVoiceReader;
class QWidget;

class IPrintScreenHost {
 public:
  virtual ~IPrintScreenHost() = default;
  virtual CVoiceReader& Voice() = 0;
  virtual CDovraIniFile& Ini() = 0;
  // One printer and paper for the whole program: every print screen starts
  // from them, and the print setup and a print that went out set them.
  virtual std::string& PrinterName() = 0;
  virtual int& PaperSize() = 0;
  virtual CPrintSettingFile& PrintSettings() = 0;
  virtual CCardSheetIniFile& CardSheets() = 0;
  // The patient record the views read after a fetch.
  virtual CPerson& WorkPerson() = 0;
  // The owner of the windows a screen opens over the whole program.
  virtual QWidget* MainWindow() = 0;
};
