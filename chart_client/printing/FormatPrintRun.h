// One print of a print format from a printing screen: the device of the
// chosen printer and paper, the system's print dialog with the pages fixed,
// and the run with its progress window. What the screen does after a print
// that did not go out depends only on the engine's result.
#pragma once

#include "FormatPrint.h"

#include <string>

class QWidget;

struct FormatPrintOutcome {
  enum Status {
    kCancelled,  // the print dialog was not confirmed
    kPrinted,    // every page went out
    kFailed,     // the engine stopped; its LastResult says why
  };
  Status status = kCancelled;
  // The printer the dialog printed on ("" for a PDF file).
  std::string printerName;
};

// What a screen does after a print that did not go out.
enum class PrintFailureStep {
  kNothing,
  kNoPrinterMessage,   // say that no printer is connected
  kPrintSetup,         // open the print setup so the user can shift the print
  kCorrectText,        // open the editor of the text that does not fit
  kJobRefusedMessage,  // say that the job did not reach the printer
};
PrintFailureStep StepAfterFailure(int lastResult);

inline constexpr const char* kNoPrinterText = "プリンタが接続されていません。";
inline constexpr const char* kNoDeviceText = "プリンタデバイスハンドルが取得できません。";
inline constexpr const char* kJobRefusedText = "印刷を完了できませんでした。";

// Says, aloud and in a box, that the printer's spooler did not take the job.
void TellJobRefused(QWidget* parent);

// Pages 1 to pageCount on the printer with that paper; a printer that is
// gone gives way to the default printer, and a computer without printers
// prints to a PDF file.
FormatPrintOutcome RunFormatPrint(QWidget* parent, CFormatPrint& engine, const std::string& printerName,
                                  int paperSize, int pageCount);
