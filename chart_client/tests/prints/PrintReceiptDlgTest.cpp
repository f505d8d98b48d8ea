// The receipt print dialog in its window, with the server's answers from
// memory: what it shows and says when it opens, the checks and totals, the
// period fields, and a print through the system's print dialog to a PDF file.
#include "PrintFmtFile.h"
#include "PrintReceiptDlg.h"
#include "ReceiptFakeData.h"
#include "ReceiptPdfPrinter.h"
#include "ScreenLook.h"
#include "ScreenTestSupport.h"
#include "StandardPrintDialog.h"
#include "TestSupport.h"

#include "PdfWords.h"
#include "tests/LookCheck.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>

#include <algorithm>

namespace {

using receipttest::MakeVisit;

// The dialog is built on fake data and a print device that writes a PDF, so a test can follow a
// print from the controls to the words on the page. Tests change m_data before they call Open,
// because the dialog loads while it opens.
class PrintReceiptDlgTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application";
    SetTextItem(m_data.person, "名前", "山田太郎");
    m_data.templates = {receipttest::MakeTemplate(31, CTemplate::kDovra, "経過", {{"所見", kKindText}})};
    // The visits are placed relative to today's year, since the period offered by the dialog is
    // the whole of last year. Fixed years would make the tests fail after a New Year.
    const int year = OleDateTime::GetCurrentTime().GetYear();
    m_lastYear = year - 1;
    // One visit this year and two last year, so the single visit and the period never share a row.
    // The amounts are the treatment fee, the house call fee and the sundries, in the order of the
    // list's columns.
    m_data.visits = {MakeVisit({50, year, 3, 5, 3000, 0, 0, 2, "肩こり"}),
                     MakeVisit({40, year - 1, 4, 1, 3000, 500, 0, 1, "腰痛"}),
                     MakeVisit({41, year - 1, 6, 2, 2500, 0, 200, 2, "腰痛"})};
    CPrintFmtFile files(testsupport::sourceDir() + "/data/shipped/PRINTFMT");
    // The formats come from the shipped files, so the printing tests also cover the real layouts.
    ASSERT_TRUE(files.LoadPrintFormatList(12, m_data.formats[12]));
    ASSERT_TRUE(files.LoadPrintFormatList(13, m_data.formats[13]));
    SetTextItem(m_data.clinic, "診療所名", "みどり鍼灸院");
    m_pdf = m_dir + "/receipt.pdf";
  }

  // The dialog is opened from the visit of 5 March this year, which is the one with the number 50.
  // The cancel flag is handed over by address, so the print dialog follows what the test has set.
  std::unique_ptr<CPrintReceiptDlg> Open() {
    auto dialog = std::make_unique<CPrintReceiptDlg>(m_data, receipttest::FromReturnVisit(m_lastYear + 1, 3, 5),
                                                     m_printer);
    // Settings are kept in the test's own folder, so no earlier run or real user's choice shows up
    // here.
    dialog->SetSettingsFolder(m_dir);
    // No printer here: the print dialog's device is the PDF file.
    receipttest::PrintToPdf(*dialog, m_context.MessageBoxes(), m_pdf, &m_cancelPrintDialog);
    EXPECT_TRUE(ShowActive(*dialog));
    return dialog;
  }

  // The sums of the checked rows, in the order treatment fee, house call fee, sundries.
  static std::vector<std::string> Totals(const CPrintReceiptDlg& dialog) {
    return {dialog.m_editTotal[0].Text(), dialog.m_editTotal[1].Text(), dialog.m_editTotal[2].Text()};
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes) texts.push_back(box.text);
    return texts;
  }

  receipttest::FakeReceiptData m_data;
  CurrentPrinter m_printer{"", 9};
  int m_lastYear = 0;
  std::string m_pdf;
  bool m_cancelPrintDialog = false;
};

TEST_F(PrintReceiptDlgTest, OpensOnTheChartsVisitWithEveryControlNamed) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "領収書印刷");
  EXPECT_EQ(dialog->m_radioSingle.text().toStdString(),
            std::to_string(m_lastYear + 1) + "年 3月 5日診療分を印刷(&3)");
  EXPECT_TRUE(dialog->m_radioSingle.isChecked());
  EXPECT_FALSE(dialog->m_editStart[0].isEnabled()) << "the period waits for its radio button";
  // The period is already filled in with last year from January to December although its fields
  // are still disabled.
  EXPECT_EQ(dialog->m_editStart[0].Text(), std::to_string(m_lastYear));
  EXPECT_EQ(dialog->m_editEnd[1].Text(), "12");
  EXPECT_EQ(dialog->m_editProviso.Text(),
            "但し、" + std::to_string(m_lastYear + 1) + "/03/05の治療代として");
  EXPECT_EQ(dialog->m_comboTitle.currentText().toStdString(), "領収書");
  EXPECT_EQ(dialog->m_comboTitle.count(), 6);
  ASSERT_EQ(dialog->m_list.GetItemCount(), 1);
  EXPECT_TRUE(dialog->m_list.GetCheck(0));
  EXPECT_EQ(dialog->m_list.GetItemData(0), 50);
  EXPECT_EQ(Totals(*dialog), (std::vector<std::string>{"3000", "0", "0"}));
  EXPECT_EQ(dialog->m_comboAdditional.currentText().toStdString(), "なし");
  // Each control a screen reader can land on has a name to read.
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    // Left out are controls that Tab does not reach and those in a window of their own, such as a
    // combo box's popup list.
    if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != dialog.get()) continue;
    // The inner edit of a combo box is passed over, since the combo box itself is checked for a
    // name.
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className() << " without a name";
  }
  EXPECT_EQ(dialog->m_editIssue[1].accessibleName().toStdString(), "発行日の月のエディット");
  dialog->done(IDCANCEL);
}

TEST_F(PrintReceiptDlgTest, ANamedFieldSaysItsNameAndTextOnce) {
  auto dialog = Open();
  // Takes away what was said while the dialog opened, so that only the speech of the focus change
  // is counted.
  Spoken();
  dialog->m_editTotal[0].setFocus(Qt::TabFocusReason);
  Pump();
  const auto spoken = Spoken();
  EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "治療代の合計のエディット 3000"), 1)
      << (spoken.empty() ? "" : spoken.front());
  // The second count looks for any other line with 合計 in it: the label must not be read separately
  // beside the field's own name.
  EXPECT_EQ(std::count_if(spoken.begin(), spoken.end(),
                          [](const std::string& s) { return s.find("合計") != std::string::npos; }),
            1);
  dialog->done(IDCANCEL);
}

TEST_F(PrintReceiptDlgTest, PeriodRowsChecksAndTotals) {
  auto dialog = Open();
  dialog->m_radioPeriod.click();
  Pump();
  EXPECT_TRUE(dialog->m_editStart[0].isEnabled());
  const std::string y = std::to_string(m_lastYear);
  EXPECT_EQ(dialog->m_editProviso.Text(), "但し、" + y + "/01/01～" + y + "/12/31の治療代として");
  // This year's visit drops out and last year's two come in: 3000 + 2500 gives 5500, and the 500
  // and the 200 come from one visit each.
  ASSERT_EQ(dialog->m_list.GetItemCount(), 2);
  EXPECT_EQ(Totals(*dialog), (std::vector<std::string>{"5500", "500", "200"}));

  Spoken();
  // Row 1 is the June visit, so 2500 and 200 leave the sums while the house call fee of 500 stays
  // with the April one.
  dialog->m_list.SetCheck(1, false);
  EXPECT_EQ(Totals(*dialog), (std::vector<std::string>{"3000", "500", "0"}));
  auto spoken = Spoken();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "チェックをはずしました"), spoken.end());
  dialog->m_list.SetCheck(1, true);
  EXPECT_EQ(Totals(*dialog), (std::vector<std::string>{"5500", "500", "200"}));
  spoken = Spoken();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "チェックをつけました"), spoken.end());

  // Emptying a period field and leaving it asks for the date and returns.
  dialog->m_editEnd[2].setFocus(Qt::TabFocusReason);
  dialog->m_editEnd[2].SetText("");
  // The check hangs on leaving the field, so moving the focus to the print button is what sets it
  // off.
  dialog->m_btnPrint.setFocus(Qt::TabFocusReason);
  Pump();
  EXPECT_EQ(Texts(), std::vector<std::string>{"年月日が空白です。"});
  EXPECT_TRUE(dialog->m_editEnd[2].hasFocus());

  // A shorter period reloads the list when its field is left.
  dialog->m_editEnd[2].SetText("30");
  // Day and month are both set before the focus moves, so the reload sees a complete date. With
  // the period ending on 30 May the visit of 1 April stays and that of 2 June goes.
  dialog->m_editEnd[1].SetText("5");
  dialog->m_btnPrint.setFocus(Qt::TabFocusReason);
  Pump();
  EXPECT_EQ(dialog->m_list.GetItemCount(), 1);
  EXPECT_EQ(dialog->m_editProviso.Text(), "但し、" + y + "/01/01～" + y + "/05/30の治療代として");
  dialog->done(IDCANCEL);
}

TEST_F(PrintReceiptDlgTest, ColumnsFollowTheChiefComplaintAndTheAdditionalItem) {
  auto dialog = Open();
  // The chief complaint brings two columns, 主訴・病名 and the 種類 after it, on top of the four with the
  // date and the amounts.
  dialog->m_checkChief.setChecked(true);
  EXPECT_EQ(dialog->m_list.Headers(),
            (std::vector<std::string>{"診療日", "治療代", "往診料", "雑費", "主訴・病名", "種類"}));
  Spoken();
  // Index 0 is なし, so 1 is the first real item, the one from the template in SetUp. Its column
  // goes to the end: 6 + 1 = 7.
  dialog->m_comboAdditional.setCurrentIndex(1);
  EXPECT_EQ(dialog->m_list.Headers().size(), 7u);
  EXPECT_EQ(dialog->m_list.Headers().back(), "再診/経過/所見");
  const auto spoken = Spoken();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "再診/経過/所見"), spoken.end());
  // Both columns of the chief complaint go again, 7 - 2 = 5, and the additional item stays last.
  dialog->m_checkChief.setChecked(false);
  EXPECT_EQ(dialog->m_list.Headers().size(), 5u);
  EXPECT_EQ(dialog->m_list.Headers().back(), "再診/経過/所見");
  dialog->done(IDCANCEL);
}

TEST_F(PrintReceiptDlgTest, PrintsToTheChosenPrinterAndCloses) {
  auto dialog = Open();
  dialog->m_comboTitle.setEditText("請求書");
  dialog->OnPrint();
  EXPECT_EQ(dialog->result(), IDOK) << (m_boxes.empty() ? "" : m_boxes.back().text);
  // The paper size is confirmed first and the number of pages after it; both are answered before
  // anything reaches the PDF.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"用紙サイズはA4です。よろしいですか？",
                                               "印刷ページ数は1です。印刷してよろしいですか？"}));
  EXPECT_EQ(m_printer.paperSize, 9);
  std::string text;
  // The words are joined without spaces because reading a PDF back may split a text into several
  // words.
  for (const auto& w : testsupport::PdfWords(m_pdf, 1)) text += w.text;
  for (const char* expected : {"請求書", "山田太郎", "上記金額を請求致します", "みどり鍼灸院", "合計", "1/1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
}

TEST_F(PrintReceiptDlgTest, WhatStopsAPrintKeepsTheDialogOpen) {
  struct Case {
    const char* name;
    std::string issueYear;
    bool uncheck;
    int failFormat;
    bool noDevice;
    bool cancelDialog;
    std::vector<std::string> messages;
  };
  // Each case stops the print at a different step. The cancelled print dialog expects no message
  // at all, not even the question about the paper size, so that question has to come after the
  // dialog.
  const Case cases[] = {
      {"an empty issue year", "", false, 0, false, false, {"発行日の入力に誤りがあります。"}},
      {"nothing checked", "2024", true, 0, false, false, {"チェックされた行がありません。"}},
      {"a format not fetched", "2024", false, 13, false, false, {"エラー 30"}},
      {"no printer", "2024", false, 0, true, false, {"プリンタデバイスハンドルが取得できません。"}},
      {"the print dialog cancelled", "2024", false, 0, false, true, {}},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    m_data.failFormat = c.failFormat;
    m_cancelPrintDialog = c.cancelDialog;
    // A name and a size that no print here would choose, so any change the stopped print made to
    // the current printer would show.
    m_printer = {"before", 13};
    auto dialog = Open();
    // Replaced after Open, which sets the dialog up with the PDF device.
    if (c.noDevice) dialog->printers.getDevice = [](const std::string&, int, PrinterDevMode&) { return false; };
    dialog->m_editIssue[0].SetText(c.issueYear);
    if (c.uncheck) dialog->m_list.SetCheck(0, false);
    dialog->OnPrint();
    EXPECT_EQ(Texts(), c.messages) << c.name;
    EXPECT_TRUE(dialog->isVisible()) << c.name;
    EXPECT_EQ(m_printer.name, "before") << c.name;
    EXPECT_EQ(m_printer.paperSize, 13) << c.name;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_pdf))) << c.name;
    dialog->done(IDCANCEL);
  }
}

TEST_F(PrintReceiptDlgTest, ClinicTextsTooLongGoToTheClinicInformationAndNothingIsPrinted) {
  // 120 wide letters are too much for the name's frame, and the telephone number is overfilled as
  // well, so both must be reported in one go.
  SetTextItem(m_data.clinic, "診療所名", std::string(120, 'W'));
  SetTextItem(m_data.clinic, "電話番号", std::string(120, '0'));
  auto dialog = Open();
  std::vector<std::string> offered;
  // The names are copied out, as the list is only lent to the callback for the call.
  dialog->editClinicInfo = [&](const PrintItemList& overruns) {
    for (const PrintItem& item : overruns) offered.push_back(item.name);
  };
  dialog->OnPrint();
  EXPECT_EQ(offered, (std::vector<std::string>{"診療所名", "電話番号"})) << "under the names of their fields";
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_EQ(m_boxes.back().text,
            "診療所情報の文字列が枠内に収まりません。文字列を短くしてから再度印刷してください。");
  EXPECT_TRUE(dialog->isVisible());
  dialog->done(IDCANCEL);
}

TEST_F(PrintReceiptDlgTest, ATitleTooLongPrintsSmallerOrGoesBackToTheTitle) {
  const std::string title = "施術料金領収証書（はり・きゅう・あん摩マッサージ指圧）令和六年分一式";
  // The same long title with both answers: No must leave the dialog open and print nothing, Yes
  // must print the title in full.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "smaller" : "shortened");
    // Each round starts without a file, so the check for a missing or printed PDF speaks of this
    // round only.
    QFile::remove(QString::fromStdString(m_pdf));
    m_boxes.clear();
    m_context.MessageBoxes().SetHandler([&](const MessageBoxRequest& request) {
      m_boxes.push_back(request);
      // Only the question about smaller letters gets the answer under test; the others get OK so
      // the print can go on.
      return request.text.find("文字を小さく") != std::string::npos ? answer : IDOK;
    });
    auto dialog = Open();
    dialog->m_comboTitle.setEditText(QString::fromStdString(title));
    // The focus is put elsewhere first, so finding it on the title later proves that the dialog
    // moved it there.
    dialog->m_btnPrint.setFocus();
    dialog->OnPrint();
    const std::vector<std::string> boxes = Texts();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "タイトルの文字列が枠内に収まりません。文字を小さくして印刷しますか？"),
              boxes.end())
        << ::testing::PrintToString(boxes);
    if (answer == IDNO) {
      EXPECT_TRUE(dialog->isVisible());
      // In an editable combo box the focus may be reported by the box or by its inner edit, so
      // either one will do.
      EXPECT_TRUE(dialog->m_comboTitle.hasFocus() || dialog->m_comboTitle.lineEdit()->hasFocus())
          << "the title is there to be shortened";
      EXPECT_FALSE(QFile::exists(QString::fromStdString(m_pdf)));
      dialog->done(IDCANCEL);
      continue;
    }
    EXPECT_EQ(dialog->result(), IDOK);
    std::string text;
    for (const auto& w : testsupport::PdfWords(m_pdf, 1)) text += w.text;
    // The beginning and the end of the title are both looked for, since a title cut off at the
    // frame would still contain the beginning.
    EXPECT_NE(text.find("施術料金領収証書"), std::string::npos) << text;
    EXPECT_NE(text.find("令和六年分一式"), std::string::npos) << "the whole title: " << text;
  }
}

TEST_F(PrintReceiptDlgTest, APatientNotFoundLeavesTheDialogEmpty) {
  // The fake fails the patient's request with this number, which the message shows again.
  m_data.failPerson = 26;
  auto dialog = Open();
  EXPECT_EQ(Texts(), std::vector<std::string>{"エラー 26"});
  EXPECT_EQ(dialog->m_list.GetItemCount(), 0);
  // The fake notes each range of charts it is asked for; an empty list shows that the dialog
  // stopped after the patient.
  EXPECT_EQ(m_data.ranges.size(), 0u) << "no charts are asked for";
  dialog->done(IDCANCEL);
}

TEST_F(PrintReceiptDlgTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  // The look is installed before the dialog is made, so the dialog is built with it.
  InstallScreenLook();
  const std::unique_ptr<CPrintReceiptDlg> dialog = Open();
  const std::vector<std::string> faults = looktest::FaultsAtEveryZoom(*dialog, "receipt");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
