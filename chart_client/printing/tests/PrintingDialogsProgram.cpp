// Opens the printing dialogs one after another, each until it is closed, so
// that the screen-reader check reads them as Orca does (screens in
// PrintingScreens.json): the print setup over two printers, then the window
// of a print run that goes on until Escape stops it.
//
// Arguments: the dialogs to open, in this order: setup, progress; none: both.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "FakePrinterSource.h"
#include "FormatPrint.h"
#include "PrintProgressDlg.h"
#include "PrintRecordItems.h"
#include "PrintSetupDlg.h"
#include "ProgramContext.h"
#include "RecordingPrintDevice.h"

namespace {

// A page takes a while, as on a real printer, so the window stays up.
int SlowName(void*, int, const std::string&, const std::string&, std::string& text, int&) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  text = "山田太郎";
  return 0;
}

void RunSetup() {
  CFakePrinterSource printers = TwoPrinters();
  CurrentPrinter current{"Office", 43};
  CPrintSetupDlg dialog(current, nullptr, &printers);
  dialog.SetShift(-3, 5);
  dialog.DoModal();
}

void RunProgress() {
  PrintFormatSet set;
  DataItemMap name;
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {"Left", 15}, {"Top", 60}, {"Width", 75}, {"Height", 12}, {"FontHeight", 20}})
    SetLongItem(name, key, value);
  SetTextItem(name, "Type", "Data");
  SetTextItem(name, "Data", "名前@Personal");
  set.format.maps["名前"] = name;
  set.format.nameList.push_back("名前");
  CRecordingPrintDevice printer;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  engine.SetFormat(nullptr, set, 0, 0, SlowName);
  PrintWithProgress(engine, {&printer, 1, 1000000}, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("PrintingDialogs");
  screentest::ProgramContext context("印刷ダイアログ", "PrintingDialogs.ini");
  SetAppContext(&context);
  std::vector<std::string> names(argv + 1, argv + argc);
  if (names.empty()) names = {"setup", "progress"};
  int status = 0;
  for (const std::string& name : names) {
    if (name == "setup") {
      RunSetup();
    } else if (name == "progress") {
      RunProgress();
    } else {
      std::fprintf(stderr, "unknown dialog: %s\n", name.c_str());
      status = 2;
    }
  }
  SetAppContext(nullptr);
  return status;
}
