// The print setup: which printer and paper it starts on, the paper list, the
// printer's own paper settings, and what OK and Cancel leave behind.
#include "FakePrinterSource.h"
#include "PrintProgressDlg.h"
#include "PrintSetupDlg.h"
#include "PrintSetupModel.h"
#include "ScreenLook.h"
#include "ScreenTestSupport.h"
#include "tests/LookCheck.h"

#include <gtest/gtest.h>

namespace {

// Follows the choice of printer and paper through the model, fed by a fake printer source, and
// through the dialog on top of it. A model needs printerName and paperSize before Open, which
// lists the printers with the PDF file last and selects an entry of both lists; Confirm then
// writes the chosen entries back to those fields. The dialog does the same for a CurrentPrinter,
// which OK replaces and Cancel leaves alone. Tests alter the source to make printers disappear or
// lists fail.
std::vector<std::string> PaperTexts(const CPrintSetupModel& model) {
  std::vector<std::string> texts;
  for (const auto& paper : model.Papers()) texts.push_back(paper.text);
  return texts;
}

TEST(PrintSetupModelTest, OpensOnTheCallersPrinterElseTheDefaultOneElseThePdfFile) {
  const std::vector<std::string> pdfPapers = {"A4  210.0 × 297.0 mm", "A5  148.0 × 210.0 mm", "B5 (JIS)",
                                              "A3  297.0 × 420.0 mm", "B4 (JIS)",  "レター  215.9 × 279.4 mm",
                                              "はがき  100.0 × 148.0 mm"};
  struct Case {
    const char* what;
    std::vector<std::string> installed;
    std::string callers;
    std::string defaultPrinter;
    // An index into the installed printers followed by the PDF file, so the PDF file is 2 with two
    // printers installed and 0 with none.
    int printer;  // selected entry
    std::vector<std::string> papers;
  };
  // The caller's name is tried first, then the default, then the PDF file. "Gone" with default
  // "Labels" gives entry 1; without a default it gives entry 2. Names must match exactly, so
  // "Labels " with its trailing blank matches nothing.
  const Case cases[] = {
      {"the caller's printer wins", {"Office", "Labels"}, "Office", "Labels", 0,
       {"A4  210.0 × 297.0 mm", "B5  182.0 × 257.0 mm", "Japanese Postcard"}},
      {"a printer no longer installed leaves the default one", {"Office", "Labels"}, "Gone", "Labels", 1,
       {"A4  210.0 × 297.0 mm"}},
      {"a printer gone without a default leaves the PDF file", {"Office", "Labels"}, "Gone", "", 2, pdfPapers},
      {"a default name that is not listed exactly leaves the PDF file", {"Office", "Labels"}, "", "Labels ", 2,
       pdfPapers},
      {"no spooler and no printer: the PDF file", {}, "Gone", "", 0, pdfPapers},
      {"the PDF file chosen before", {"Office", "Labels"}, kPdfPrinterName, "Labels", 2, pdfPapers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFakePrinterSource source = TwoPrinters();
    source.printers = c.installed;
    source.defaultPrinter = c.defaultPrinter;
    CPrintSetupModel model(source);
    model.printerName = c.callers;
    // 9 is the code of A4, the first paper on the lists used here.
    model.paperSize = 9;
    ASSERT_TRUE(model.Open());
    std::vector<std::string> listed = c.installed;
    listed.push_back(kPdfPrinterName);
    EXPECT_EQ(model.Printers(), listed);
    EXPECT_EQ(model.PrinterSelection(), c.printer);
    EXPECT_EQ(PaperTexts(model), c.papers);
    EXPECT_EQ(model.PaperSelection(), 0) << "A4 is on every list";
    // Confirming takes the printer shown, never the one that is gone.
    model.Confirm(model.PrinterSelection(), model.PaperSelection(), "", "");
    EXPECT_EQ(model.printerName, listed[static_cast<std::size_t>(c.printer)]);
  }
}

TEST(PrintSetupModelTest, ThePdfFilesPapersIncludeThePostcard) {
  CFakePrinterSource source;
  CPrintSetupModel model(source);
  model.printerName = kPdfPrinterName;
  model.paperSize = 43;
  ASSERT_TRUE(model.Open());
  // A selection of -1 means that no listed paper has the wanted code, so this guards the index in
  // the next check.
  ASSERT_GE(model.PaperSelection(), 0);
  EXPECT_EQ(model.Papers()[static_cast<std::size_t>(model.PaperSelection())].code, 43);
  model.paperSize = 13;
  // Papers are looked up by code in the list already loaded, so no second Open is needed.
  EXPECT_GE(model.SelectPaper(13), 0) << "JIS B5";
}

TEST(PrintDialogDevModeTest, APrinterThatIsGoneGivesWayToTheDefaultOneOrThePdfFile) {
  struct Case {
    const char* what;
    std::vector<std::string> installed;
    std::string saved;
    std::string defaultPrinter;
    std::string device;  // "" prints to a PDF file
  };
  // A default printer counts only if it is also installed: with an empty list, "Office" is both
  // saved and default and still gives way to the PDF file. Here the PDF file appears as an empty
  // device name, even when kPdfPrinterName was saved.
  const Case cases[] = {
      {"a listed printer", {"Office", "Labels"}, "Office", "Labels", "Office"},
      {"gone: the default printer", {"Office", "Labels"}, "Gone", "Labels", "Labels"},
      {"none saved: the default printer", {"Office", "Labels"}, "", "Labels", "Labels"},
      {"gone without a default: the PDF file", {"Office", "Labels"}, "Gone", "", ""},
      {"no spooler: the PDF file", {}, "Office", "Office", ""},
      {"the PDF file chosen", {"Office", "Labels"}, kPdfPrinterName, "Labels", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFakePrinterSource source;
    source.printers = c.installed;
    source.defaultPrinter = c.defaultPrinter;
    const PrinterDevMode mode = PrintDialogDevMode(source, c.saved, 43);
    EXPECT_EQ(mode.deviceName, c.device);
    EXPECT_EQ(mode.paperSize, 43);
    // The paper size is passed on whichever printer is chosen, and its bit in `fields` marks the
    // member as set.
    EXPECT_NE(mode.fields & kDmPaperSize, 0u);
  }
}

TEST(PrintSetupModelTest, APaperThePrinterLacksIsNotSelectedAndConfirmingKeepsTheOldCode) {
  CFakePrinterSource source = TwoPrinters();
  CPrintSetupModel model(source);
  model.printerName = "Labels";
  model.paperSize = 43;
  model.paperName = "before";
  ASSERT_TRUE(model.Open());
  // "Labels" offers A4 alone, so code 43 finds no entry. The selection becomes -1, and the paper
  // name the caller gave stays.
  EXPECT_EQ(model.PaperSelection(), -1);
  EXPECT_EQ(model.paperName, "before");
  // With a paper index of -1 the printer is still taken over, but the paper code is left as it
  // was.
  model.Confirm(model.PrinterSelection(), model.PaperSelection(), "", "");
  EXPECT_EQ(model.paperSize, 43);
  EXPECT_EQ(model.printerName, "Labels");

  // The office printer has the postcard: choosing it selects the postcard.
  ASSERT_TRUE(model.SelectPrinter(0));
  // The code 43 kept from before is searched for again in the new printer's list, where the
  // postcard is third. The name now follows the entry found.
  EXPECT_EQ(model.PaperSelection(), 2);
  EXPECT_EQ(model.paperName, "Japanese Postcard");
  // Confirm goes by the indexes it is given, not by the model's own selection: paper 1 is B5 with
  // code 13, although the postcard at 2 was selected. The shifts arrive as text and are stored as
  // numbers.
  model.Confirm(0, 1, "-3", "12");
  EXPECT_EQ(model.printerName, "Office");
  EXPECT_EQ(model.paperSize, 13);
  EXPECT_EQ(model.shiftLeft, -3);
  EXPECT_EQ(model.shiftTop, 12);
}

TEST(PrintSetupModelTest, FailuresToListPrintersOrPapers) {
  CFakePrinterSource source = TwoPrinters();
  source.listOk = false;
  CPrintSetupModel failing(source);
  EXPECT_FALSE(failing.Open());

  source = TwoPrinters();
  // The printer stays listed but has no papers, so opening on "Office" works and only the switch
  // to "Labels" fails.
  source.papers.erase("Labels");
  CPrintSetupModel model(source);
  model.printerName = "Office";
  model.paperSize = 9;
  ASSERT_TRUE(model.Open());
  EXPECT_TRUE(model.PapersLoaded());
  EXPECT_FALSE(model.SelectPrinter(1)) << "a printer without papers";
  // Tells that the three papers still listed are those of the previous printer, not of the one
  // just asked for.
  EXPECT_FALSE(model.PapersLoaded());
  EXPECT_EQ(model.Papers().size(), 3u) << "the list stays as it was";
}

TEST(PrintSetupModelTest, ThePrintersOwnSettingsChooseThePaper) {
  CFakePrinterSource source = TwoPrinters();
  CPrintSetupModel model(source);
  model.printerName = "Office";
  model.paperSize = 9;
  ASSERT_TRUE(model.Open());
  // Without a propertiesPaper the fake source acts like a user who cancels, and the paper code
  // must not change.
  EXPECT_FALSE(model.ShowPrinterProperties(nullptr)) << "cancelled there";
  EXPECT_EQ(model.paperSize, 9);
  // The model works on this same source, so a change made after Open reaches its next call.
  source.propertiesPaper = 13;
  EXPECT_TRUE(model.ShowPrinterProperties(nullptr));
  EXPECT_EQ(model.paperSize, 13);
  EXPECT_EQ(model.PaperSelection(), 1);
  // Both calls pass 9: the first was cancelled and changed nothing, and the second asked before
  // its answer of 13 was taken over.
  EXPECT_EQ(source.propertiesAsked, (std::vector<std::pair<std::string, int>>{{"Office", 9}, {"Office", 9}}));

  CPrintSetupModel none(source);
  none.printerName = "Gone";
  // With no default printer left, "Gone" falls through to the PDF file. This has to happen before
  // Open, which makes that choice.
  source.defaultPrinter.clear();
  ASSERT_TRUE(none.Open());
  EXPECT_FALSE(none.ShowPrinterProperties(nullptr)) << "the PDF file has no printer settings";
}

TEST(PrintSetupModelTest, PaperEntries) {
  // Sizes are in tenths of a millimetre: 1015 becomes 101.5, and 1 becomes 0.1. Some names, such
  // as "Japanese Postcard", are shown without a size.
  const std::pair<_PaperSize, const char*> cases[] = {
      {{"A4", 2100, 2970, 9}, "A4  210.0 × 297.0 mm"},
      {{"Japanese Postcard", 1000, 1480, 43}, "Japanese Postcard"},
      {{"はがき", 1000, 1480, 43}, "はがき  100.0 × 148.0 mm"},
      {{"Custom", 1015, 1, 256}, "Custom  101.5 × 0.1 mm"},
  };
  for (const auto& [paper, text] : cases) EXPECT_EQ(CPrintSetupModel::PaperEntryText(paper), text) << paper.name;
}

// Holds the printer source and the current printer as members, so they outlive the dialogs that
// the tests create as locals. The starting pair is valid: "Office" does offer paper 43.
class PrintSetupDlgTest : public screentest::ScreenFixture {
 protected:
  PrintSetupDlgTest() : ScreenFixture(nullptr) {}
  CFakePrinterSource m_source = TwoPrinters();
  CurrentPrinter m_current{"Office", 43};
};

TEST_F(PrintSetupDlgTest, OpensWithTheCallersValues) {
  CPrintSetupDlg dialog(m_current, nullptr, &m_source);
  // Set before the dialog is shown, so the shifts are there when its fields are checked.
  dialog.SetShift(-3, 5);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "印刷設定");
  EXPECT_EQ(dialog.m_comboPrinter.currentText().toStdString(), "Office");
  EXPECT_EQ(dialog.m_comboPaper.currentText().toStdString(), "Japanese Postcard");
  // An entry carries its paper code as item data, so code can identify a paper without parsing the
  // visible text.
  EXPECT_EQ(dialog.m_comboPaper.currentData().toInt(), 43);
  EXPECT_EQ(dialog.m_editLeft.Text(), "-3");
  EXPECT_EQ(dialog.m_editTop.Text(), "5");
  EXPECT_EQ(dialog.PaperName(), "Japanese Postcard");
  for (QWidget* control : std::initializer_list<QWidget*>{&dialog.m_editLeft, &dialog.m_editTop})
    EXPECT_FALSE(control->accessibleName().isEmpty());
  EXPECT_EQ(dialog.m_editLeft.accessibleName().toStdString(), "左");
  EXPECT_EQ(dialog.m_editTop.accessibleName().toStdString(), "上");
  dialog.done(IDCANCEL);
}

TEST_F(PrintSetupDlgTest, ASavedPrinterThatIsGoneLeavesTheListsFilledAndOkTakesTheShownOne) {
  // Otherwise "Labels" would step in for the missing printer and the PDF file would not be
  // reached.
  m_source.defaultPrinter.clear();
  m_current = {"Gone", 43};
  CPrintSetupDlg dialog(m_current, nullptr, &m_source);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.m_comboPrinter.count(), 3);
  EXPECT_EQ(dialog.m_comboPrinter.currentText().toStdString(), kPdfPrinterName);
  EXPECT_EQ(dialog.m_comboPaper.currentData().toInt(), 43) << "the postcard among the PDF file's papers";
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(m_current.name, kPdfPrinterName) << "the printer that is gone is no longer kept";
  // OK stores the name in the settings as well as in m_current, so both have to agree.
  EXPECT_EQ(m_settings.GetString("Setup", "Printer", ""), kPdfPrinterName);
}

TEST_F(PrintSetupDlgTest, OkMakesTheChoiceTheCurrentPrinterCancelLeavesEverything) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // Both starting values are set anew in each round, so the OK round does not depend on what the
    // Cancel round left.
    m_current = {"Office", 43};
    m_settings.WriteString("Setup", "Printer", "Office");
    CPrintSetupDlg dialog(m_current, nullptr, &m_source);
    ASSERT_TRUE(ShowActive(dialog));
    // Changing the entry loads the new printer's papers at once. As 43 is not among them, the
    // paper box is left without a selection until the next step picks A4.
    dialog.m_comboPrinter.setCurrentIndex(1);  // the label printer: A4 only, no postcard
    EXPECT_EQ(dialog.m_comboPaper.count(), 1);
    EXPECT_EQ(dialog.m_comboPaper.currentIndex(), -1);
    dialog.m_comboPaper.setCurrentIndex(0);
    dialog.m_editLeft.SetText("-12");
    dialog.m_editTop.SetText("");
    if (ok)
      dialog.OnOK();
    else
      dialog.OnCancel();
    EXPECT_EQ(dialog.result(), ok ? IDOK : IDCANCEL);
    const CurrentPrinter expected = ok ? CurrentPrinter{"Labels", 9} : CurrentPrinter{"Office", 43};
    EXPECT_EQ(m_current.name, expected.name);
    EXPECT_EQ(m_current.paperSize, expected.paperSize);
    EXPECT_EQ(m_settings.GetString("Setup", "Printer", ""), expected.name);
    if (ok) {
      EXPECT_EQ(dialog.ShiftLeft(), -12);
      // The top field was emptied, and an empty field counts as a shift of 0.
      EXPECT_EQ(dialog.ShiftTop(), 0);
    }
  }
}

TEST_F(PrintSetupDlgTest, WithoutAPrinterListTheDialogClosesAsCancelled) {
  m_source.listOk = false;
  CPrintSetupDlg dialog(m_current, nullptr, &m_source);
  // Shown directly instead of through ShowActive, because this dialog closes itself while opening
  // and never stays up to become active.
  dialog.show();
  Pump();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "プリンタ一覧が取得できません。");
  EXPECT_EQ(dialog.result(), IDCANCEL);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PrintSetupDlgTest, APrinterWithoutPapersIsSaidAndTheListStays) {
  m_source.papers.erase("Labels");
  CPrintSetupDlg dialog(m_current, nullptr, &m_source);
  ASSERT_TRUE(ShowActive(dialog));
  // The failure is reported by the change of entry itself, in a single message. The three papers
  // of "Office" remain, and the user can still pick another printer.
  dialog.m_comboPrinter.setCurrentIndex(1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "用紙サイズ一覧が取得できません。");
  EXPECT_EQ(dialog.m_comboPaper.count(), 3);
  EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
  dialog.done(IDCANCEL);
}

// The print setup and the print's progress as a user who sees a little sees
// them: every text whole and every field framed, at every zoom.
TEST_F(PrintSetupDlgTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  // Installed before the dialogs are built, so both are measured with the look applied.
  InstallScreenLook();
  CPrintSetupDlg setup(m_current, nullptr, &m_source);
  std::vector<std::string> faults = looktest::FaultsAtEveryZoom(setup, "print-setup");
  setup.done(IDCANCEL);
  CPrintProgressDlg progress;
  // The prefix tells the two windows apart, since their faults are gathered into one list and
  // reported together.
  for (const std::string& f : looktest::FaultsAtEveryZoom(progress, "print-progress")) faults.push_back("progress: " + f);
  progress.hide();
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
