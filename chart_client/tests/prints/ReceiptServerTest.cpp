// The receipt print dialog against the real chart server (DovraServer4,
// started by the test with its own folders): the patient, charts, layout
// formats and clinic come from the server through the document's requests;
// the dialog is worked with keys, and what it says and prints is checked
// against what the server holds.
#include "../../chart_db/tests/ChartDbFixture.h"
#include "../../chart_server/tests/ServerProcess.h"
#include "../../printing/tests/FakePrinterSource.h"

#include "ClientSocket.h"
#include "ClientTestSupport.h"
#include "DovraDoc.h"
#include "PrintReceiptDlg.h"
#include "ReceiptDocData.h"
#include "ReceiptPdfPrinter.h"
#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include "PdfWords.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The condition is tested before the clock, so it runs at least once even with a limit of zero. Qt
// events are processed between the tests because the dialog works on this same thread: sleeping
// alone would leave its keys and paints waiting, and the condition could never come true.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class ReceiptServerTest : public screentest::ScreenFixture {
 protected:
  // The order matters: the folders must exist before the server starts in them, and the socket
  // must be connected before the document sends requests through it. GTEST_SKIP leaves this method
  // early, yet gtest still calls TearDown, so TearDown has to work with a document that was never
  // made.
  void SetUp() override {
    ScreenFixture::SetUp();
    if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application";
    m_root = testsupport::makeTempDir("receipt-server");
    servertest::ServerProcess::MakeFolders(m_root);
    m_port = servertest::FreePortPair();
    ASSERT_NE(m_port, 0);
    ASSERT_TRUE(m_server.Start(testsupport::binDir() + "/DovraServer4", m_root, m_port,
                               testsupport::binDir() + "/data"));
    const std::string failure = m_server.ConnectWhenListening(m_socket, m_port);
    ASSERT_EQ(failure, "");
    m_doc = std::make_unique<CDovraDoc>(m_socket, m_host);
    // A failed ASSERT inside Seed returns from Seed alone. The test body is still not run, because
    // gtest skips it after a fatal failure during SetUp.
    Seed();
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the document was built on the socket, so it goes
    // first, then the connection, then the server.
    m_doc.reset();
    m_socket.Disonnect();
    m_server.Stop();
    ScreenFixture::TearDown();
  }

  // A patient with a first visit last April and two visits later that year,
  // one visit this year, and the clinic's name.
  void Seed() {
    // The dates hang on the current year because the dialog offers last year as its default
    // period. Fixed years would fall out of that period as time passes.
    m_year = OleDateTime::GetCurrentTime().GetYear();
    CPerson patient = chartdb::Patient("山田太郎", "ヤマダタロウ", 1970, 1);
    ASSERT_EQ(m_doc->Person().Add(patient, m_patientId), 0);
    CIniDovraData first = chartdb::FirstVisit(m_patientId, m_year - 1, 4, 1, "腰痛", 1000);
    ASSERT_EQ(m_doc->IniDovra().Add("山田太郎", first, m_iniId), 0);
    m_first = first;
    // With the first visit's 1000 these fees make last year's total 1000 + 3000 + 2500 = 6500. The
    // visit on 31 December lies on the last day of the period, so it also shows that the end date
    // is included.
    for (const auto& [month, day, fee] : {std::tuple{6, 2, 3000}, std::tuple{12, 31, 2500}}) {
      CDovraData visit = chartdb::Visit(m_patientId, m_iniId, m_year - 1, month, day, fee);
      int id = 0;
      ASSERT_EQ(m_doc->Dovra().Add("山田太郎", visit, id), 0);
    }
    // This visit lies outside last year's period and must vanish from the list when the period is
    // chosen. Its ID is kept because the dialog is opened on it.
    CDovraData current = chartdb::Visit(m_patientId, m_iniId, m_year, 3, 5, 3000);
    ASSERT_EQ(m_doc->Dovra().Add("山田太郎", current, m_visitId), 0);
    ASSERT_EQ(m_doc->Dovra().GetById(m_visitId, m_visit), 0);
    DataItemMap clinic;
    // The whole clinic record is read, one item is replaced and the record is sent back, so the
    // other items return as the server gave them.
    ASSERT_EQ(m_doc->ClinicInfo().Get(clinic), 0);
    clinic["診療所名"] = chartdb::Text("診療所名", "みどり鍼灸院");
    ASSERT_EQ(m_doc->ClinicInfo().Update(clinic), 0);
  }

  // The checks here are EXPECT because gtest's ASSERT needs a function that returns void. The
  // caller owns both the data and the dialog, and declares the data first so that it outlives the
  // dialog.
  std::unique_ptr<CPrintReceiptDlg> Open(CReceiptDocData& data) {
    ReceiptOpening opening;
    opening.returnVisit = 1;
    EXPECT_EQ(data.GetIniDovra(m_iniId, opening.iniDovra), 0);
    opening.dovra = m_visit;
    auto dialog = std::make_unique<CPrintReceiptDlg>(data, opening, m_printer);
    dialog->SetSettingsFolder(m_root);
    receipttest::PrintToPdf(*dialog, m_context.MessageBoxes(), m_root + "/receipt.pdf");
    EXPECT_TRUE(ShowActive(*dialog));
    return dialog;
  }

  // Matches a whole utterance, not a part of one.
  static bool Has(const std::vector<std::string>& spoken, const std::string& text) {
    return std::find(spoken.begin(), spoken.end(), text) != spoken.end();
  }

  std::string m_root;
  // Zero stands for no port found; SetUp stops on it.
  int m_port = 0;
  servertest::ServerProcess m_server;
  CClientSocket m_socket;
  clienttest::TestDocHost m_host;
  std::unique_ptr<CDovraDoc> m_doc;
  CurrentPrinter m_printer{"", 9};
  int m_year = 0;
  int m_patientId = 0;
  int m_iniId = 0;
  int m_visitId = 0;
  CIniDovraData m_first;
  CDovraData m_visit;
};

TEST_F(ReceiptServerTest, LastYearsVisitsFromTheServerAreCheckedTotalledAndPrinted) {
  CReceiptDocData data(*m_doc);
  auto dialog = Open(data);
  ASSERT_EQ(dialog->m_list.GetItemCount(), 1) << "the visit of the chart";
  EXPECT_EQ(dialog->m_list.GetItemData(0), m_visitId);
  EXPECT_EQ(dialog->m_editProviso.Text(), "但し、" + std::to_string(m_year) + "/03/05の治療代として");

  // Alt+4: the period, last year by default.
  Key(Qt::Key_4, Qt::AltModifier);
  // The three rows are the first visit and last year's two later visits. The row the dialog opened
  // with, from this year, is no longer among them.
  ASSERT_TRUE(WaitFor([&] { return dialog->m_list.GetItemCount() == 3; }, 10s))
      << "rows: " << dialog->m_list.GetItemCount();
  const std::string y = std::to_string(m_year - 1);
  EXPECT_EQ(dialog->m_editProviso.Text(), "但し、" + y + "/01/01～" + y + "/12/31の治療代として");
  EXPECT_EQ(dialog->m_list.GetItemText(0, 0), y + "/04/01") << "the first visit's own chart";
  EXPECT_EQ(dialog->m_editTotal[0].Text(), "6500");

  // The second row unchecked from the keyboard.
  dialog->m_list.setFocus(Qt::TabFocusReason);
  // Row 1 is the visit of 2 June with its fee of 3000, between the rows of April and December.
  dialog->m_list.setCurrentItem(dialog->m_list.topLevelItem(1));
  Spoken();
  Key(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return !dialog->m_list.GetCheck(1); }, 5s));
  // 6500 less the unchecked 3000 leaves 3500.
  EXPECT_EQ(dialog->m_editTotal[0].Text(), "3500");
  EXPECT_TRUE(Has(Spoken(), "チェックをはずしました"));

  // Tabbing onto a total says its name and value, once.
  dialog->m_editTotal[0].setFocus(Qt::TabFocusReason);
  Pump();
  const auto spoken = Spoken();
  // Counting to exactly one fails both when nothing is said and when the total is announced twice.
  EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "治療代の合計のエディット 3500"), 1);

  // Alt+P prints the two checked visits with the server's layout and clinic.
  Key(Qt::Key_P, Qt::AltModifier);
  // The dialog hides itself when printing is done. If it is still open after the limit, the last
  // message box text tells what held it up.
  ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }, 30s))
      << (m_boxes.empty() ? "no box" : m_boxes.back().text);
  EXPECT_EQ(dialog->result(), IDOK);
  std::string text;
  // The words are joined with single blanks, so a text such as "1 / 1" is found whether the PDF
  // yields it as one word or as three.
  for (const auto& w : testsupport::PdfWords(m_root + "/receipt.pdf", 1)) text += w.text + " ";
  for (const std::string& expected : {std::string("山田太郎"), std::string("みどり鍼灸院"), y + "/04/01",
                                      y + "/12/31", std::string("3,500"), std::string("1 / 1")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  EXPECT_EQ(text.find(y + "/06/02"), std::string::npos) << "the unchecked visit is not printed";
}

TEST_F(ReceiptServerTest, OnAComputerWithoutAPrintSpoolerTheReceiptPrintsToAPdfFile) {
  CFakePrinterSource none;  // no spooler: not a printer to list
  PrinterSystemScope scope(none);
  m_printer = CurrentPrinter{"Office", 9};  // saved while there was a printer
  CReceiptDocData data(*m_doc);
  auto dialog = Open(data);
  // Read while the scope with the empty printer source is in force, so the dialog gets its list
  // from that source and not from the computer running the test.
  dialog->printers = CPrintReceiptDlg::SystemPrinters();
  Key(Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }, 30s))
      << (m_boxes.empty() ? "no box" : m_boxes.back().text);
  EXPECT_EQ(dialog->result(), IDOK);
  std::vector<std::string> boxes;
  for (const auto& box : m_boxes) boxes.push_back(box.text);
  // The whole list is compared in order, so an extra box, for instance one about the saved
  // printer, would fail here too.
  EXPECT_EQ(boxes, (std::vector<std::string>{"用紙サイズはA4です。よろしいですか？",
                                             "印刷ページ数は1です。印刷してよろしいですか？"}));

  const std::string pdf = m_root + "/receipt.pdf";
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf)});
  // This is also false when pdfinfo cannot be started, so the test needs that program installed.
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString facts = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(facts.contains(QRegularExpression(R"(Pages:\s+1\n)"))) << facts.toStdString();
  // A4 is 210 x 297 mm, which at 72 points to 25.4 mm is about 595.3 x 841.9 points. The pattern
  // lets the width carry decimals and wants 842 for the height.
  EXPECT_TRUE(facts.contains(QRegularExpression(R"(Page size:\s+595(\.\d+)? x 842)"))) << "A4: " << facts.toStdString();
  std::string text;
  for (const auto& w : testsupport::PdfWords(pdf, 1)) text += w.text + " ";
  for (const std::string& expected : {std::string("山田太郎"), std::string("みどり鍼灸院"),
                                      std::to_string(m_year) + "/03/05", std::string("3,000"), std::string("1 / 1")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  EXPECT_EQ(m_printer.name, "Office") << "a print to a file changes no printer";
}

}  // namespace
