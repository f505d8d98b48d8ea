// A print run as the user meets it: the system's print dialog, then the
// progress window that says each page and stops on Escape.
#include "FormatPrint.h"
#include "PrintProgressDlg.h"
#include "PrintProgressModel.h"
#include "PrintingTestSupport.h"
#include "ScreenTestSupport.h"
#include "StandardPrintDialog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QApplication>
#include <QFile>
#include <QPrinter>

#include <algorithm>

namespace {

// Runs printing from three sides: the model that paces speech and display, the engine under the
// progress window with a recording device, and the system print dialog answered by a modal
// handler. PressEscape is both the data source of the one-box format and the place where a key
// press is slipped in, so a test can stop a run at a known record. Results are read from the
// operations the device recorded, from the spoken texts and, for the dialog, from the finished
// PDF.
TEST(PrintProgressModelTest, SaysAndShowsTheFirstAndLastPageAndOtherwiseOnePageAnInterval) {
  EXPECT_EQ(CPrintProgressModel::PageText(2, 5), "全5ページ中2ページ目を印刷しています。");
  struct Step {
    int page;
    long long ms;
    bool spoken;
    bool shown;
  };
  // The rows share one model, so each depends on the times before it. Speech at 0 blocks the next
  // until 2000: 1999 is silent, 2000 speaks. Display waits 100 ms: 99 is too early, 100 shows, 150
  // is only 50 ms later. Page 100 comes 1 ms after page 99 and still gets both, because it is the
  // last page.
  const Step steps[] = {{1, 0, true, true},      {2, 50, false, false},   {3, 99, false, false},
                        {4, 100, false, true},   {5, 150, false, false},  {6, 1999, false, true},
                        {7, 2000, true, false},  {8, 2500, false, true},  {99, 9000, true, true},
                        {100, 9001, true, true}};
  CPrintProgressModel model;
  for (const Step& s : steps) {
    EXPECT_EQ(model.ShouldSpeak(s.page, 100, s.ms), s.spoken) << "page " << s.page;
    EXPECT_EQ(model.ShouldShow(s.page, 100, s.ms), s.shown) << "page " << s.page;
  }
}

// Presses Escape in the progress window while the given record is laid out.
struct EscapeAt {
  // Zero-based, so 1 means page 2. The default of -1 is for runs that nobody interrupts.
  int record = -1;
  // Grows with every request, repeats included, which is how PressEscape recognises the first
  // request for a record.
  std::vector<int> asked = {};
};

int PressEscape(void* user, int index, const std::string&, const std::string&, std::string& text, int&) {
  auto* at = static_cast<EscapeAt*>(user);
  at->asked.push_back(index);
  text = "山田";
  // The index was pushed just above, so a count of 1 means this is the first request. If the
  // engine asks for the same record again, no second Escape is posted.
  if (index == at->record && std::count(at->asked.begin(), at->asked.end(), index) == 1) {
    // PrintWithProgress gives the test no handle to its window, so the window is looked up by
    // visibility and title.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowTitle() == CPrintProgressModel::kTitle) {
        // Posted, not sent: the key waits in the queue until events are next processed, so the
        // layout in progress is not interrupted from inside its own callback. Qt takes ownership
        // of the posted events and deletes them.
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
      }
    }
  }
  return 0;
}

class PrintRunTest : public screentest::ScreenFixture {
 protected:
  // Prints pages 1 to `pages` and returns what PrintWithProgress reports. The engine gets the
  // address of `at` as its user pointer, so `at` has to outlive the printing.
  bool Run(EscapeAt& at, CRecordingPrintDevice& dc, CFormatPrint& engine, int pages) {
    const PrintFormatSet set = printingtest::MakeFormat(
        {printingtest::Box{.name = "名前", .type = "Data", .data = "名前@Personal"}});
    engine.SetFormat(&at, set, 0, 0, PressEscape);
    return PrintWithProgress(engine, {&dc, 1, pages}, nullptr);
  }
  bool Said(const std::vector<std::string>& spoken, const std::string& text) {
    return std::find(spoken.begin(), spoken.end(), text) != spoken.end();
  }
};

TEST_F(PrintRunTest, EscapeStopsTheRunBeforeTheNextPageAndSaysSo) {
  EscapeAt at{1};
  CRecordingPrintDevice dc;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  Spoken();
  EXPECT_FALSE(Run(at, dc, engine, 5));
  EXPECT_EQ(engine.LastResult(), CFormatPrint::kResultStopped);
  // Record 1 is page 2. Its page is still completed, and the stop takes effect before page 3,
  // hence two EndPage and one AbortDoc in place of EndDoc.
  EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::EndPage), 2) << "the key came while page 2 was drawn";
  EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::AbortDoc), 1);
  EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::EndDoc), 0);
  const auto spoken = Spoken();
  EXPECT_TRUE(Said(spoken, "全5ページ中1ページ目を印刷しています。"));
  EXPECT_TRUE(Said(spoken, "印刷を中止しました。"));
  EXPECT_FALSE(Said(spoken, "全5ページ中3ページ目を印刷しています。"));
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && w->windowTitle() == CPrintProgressModel::kTitle) << "the window is gone";
}

TEST_F(PrintRunTest, AWholeRunSaysItsFirstAndLastPage) {
  EscapeAt never;
  CRecordingPrintDevice dc;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  Spoken();
  EXPECT_TRUE(Run(never, dc, engine, 3));
  EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::EndDoc), 1);
  const auto spoken = Spoken();
  EXPECT_TRUE(Said(spoken, "全3ページ中1ページ目を印刷しています。"));
  // Page 2 is not asserted: whether a middle page is spoken depends on how much time has passed,
  // while the first and last do not.
  EXPECT_TRUE(Said(spoken, "全3ページ中3ページ目を印刷しています。"));
  EXPECT_FALSE(Said(spoken, "印刷を中止しました。"));
}

TEST_F(PrintRunTest, ThePrintDialogFixesThePagesAndCanPrintToAPdfFile) {
  const std::string pdf = testsupport::makeTempDir("print-dialog") + "/cards.pdf";
  struct Seen {
    // Starts at the opposite of the expected value, as min and max do, so the checks fail if the
    // handler never ran.
    bool pageRange = true;
    int min = 0, max = 0;
  } seen;
  // Stands in for the user while the dialog is modal. It captures locals by reference, so it must
  // be replaced before a later dialog is opened outside their scope.
  m_context.MessageBoxes().SetModalHandler([&](QDialog& dialog) {
    auto* print = qobject_cast<QPrintDialog*>(&dialog);
    if (!print) return IDCANCEL;
    seen.pageRange = print->testOption(QAbstractPrintDialog::PrintPageRange);
    seen.min = print->minPage();
    seen.max = print->maxPage();
    print->printer()->setOutputFileName(QString::fromStdString(pdf));  // "Print to File"
    return static_cast<int>(QDialog::Accepted);
  });
  PrinterDevMode devMode;
  devMode.fields = kDmOrientation | kDmPaperSize;
  devMode.paperSize = 43;
  PrintDialogData data;
  auto device = RunPrintDialog(nullptr, devMode, 1, 3, data);
  ASSERT_TRUE(device);
  EXPECT_FALSE(seen.pageRange);
  EXPECT_EQ(seen.min, 1);
  EXPECT_EQ(seen.max, 3);
  // data.dc is a plain pointer to the object `device` holds, so `device` must stay alive until
  // DoPrint has returned.
  EXPECT_EQ(data.dc, device.get());
  EXPECT_EQ(data.fromPage, 1);
  EXPECT_EQ(data.toPage, 3);

  EscapeAt never;
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  const PrintFormatSet set =
      printingtest::MakeFormat({printingtest::Box{.name = "名前", .type = "Data", .data = "名前@Personal"}});
  engine.SetFormat(&never, set, 0, 0, PressEscape);
  EXPECT_TRUE(engine.DoPrint(data));
  // The device is released before the PDF is read, so the printer is no longer writing the file.
  // data.dc must not be used after this.
  device.reset();
  const auto words = printingtest::PdfWords(pdf);
  ASSERT_EQ(words.size(), 1u) << "the first of three pages";
  EXPECT_EQ(words[0].text, "山田");

  // A cancelled dialog yields no device and leaves the caller's dc null.
  m_context.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  PrintDialogData none;
  EXPECT_FALSE(RunPrintDialog(nullptr, devMode, 1, 1, none));
  EXPECT_EQ(none.dc, nullptr);
}

}  // namespace
