// Opens the receipt print dialog for one patient with the server's answers
// from memory, until it is closed, so that the screen-reader check reads it
// as Orca does (screens in ReceiptScreens.json).
#include <QApplication>

#include "PrintReceiptDlg.h"
#include "ProgramContext.h"
#include "ReceiptFakeData.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ReceiptDialog");
  screentest::ProgramContext context("領収書印刷", "ReceiptDialog.ini");
  SetAppContext(&context);
  receipttest::FakeReceiptData data;
  SetTextItem(data.person, "名前", "山田太郎");
  data.templates = {receipttest::MakeTemplate(31, CTemplate::kDovra, "経過", {{"所見", kKindText}})};
  data.visits = {receipttest::MakeVisit({50, 2024, 3, 5, 3000, 0, 0, 2, "肩こり"})};
  CurrentPrinter printer{"", 9};
  {
    CPrintReceiptDlg dialog(data, receipttest::FromReturnVisit(2024, 3, 5), printer);
    dialog.DoModal();
  }
  SetAppContext(nullptr);
  return 0;
}
