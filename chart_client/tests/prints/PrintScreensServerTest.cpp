// The card print dialog and the postcard address view against the real
// chart server (DovraServer4, started by the test with its own folders),
// printing through a stand-in printing system: printers that come and go,
// and a spooler that takes or refuses the job. What the screens say and
// show, and the PDF they print, are checked.
#include "../../chart_db/tests/ChartDbFixture.h"
#include "../../chart_server/tests/ServerProcess.h"
#include "../../printing/tests/FakePrinterSource.h"

#include "CardSheetIniFile.h"
#include "ClientSocket.h"
#include "ClientTestSupport.h"
#include "DovraDoc.h"
#include "DovraIniFile.h"
#include "PrintCardDlg.h"
#include "PrintHagakiAtenaView.h"
#include "PrintScreenHost.h"
#include "PrintSettingFile.h"
#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include "PdfWords.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

// The program as the print screens see it, with files in the test's folder.
class TestPrintHost : public IPrintScreenHost {
 public:
  TestPrintHost(CVoiceReader& voice, const std::string& folder)
      : m_voice(voice), m_ini(folder + "/Dovra4.ini"), m_settings(folder), m_sheets(folder) {}
  CVoiceReader& Voice() override { return m_voice; }
  CDovraIniFile& Ini() override { return m_ini; }
  std::string& PrinterName() override { return printer; }
  int& PaperSize() override { return paper; }
  CPrintSettingFile& PrintSettings() override { return m_settings; }
  CCardSheetIniFile& CardSheets() override { return m_sheets; }
  CPerson& WorkPerson() override { return person; }
  QWidget* MainWindow() override { return nullptr; }

  std::string printer;
  int paper = 9;
  CPerson person;

 private:
  CVoiceReader& m_voice;
  CDovraIniFile m_ini;
  CPrintSettingFile m_settings;
  CCardSheetIniFile m_sheets;
};

// Width and height in points of the PDF's first page; 0 when unreadable.
std::pair<int, int> PdfPageSize(const std::string& pdf) {
  QProcess p;
  p.start("pdfinfo", {QString::fromStdString(pdf)});
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished(2000);
    return {0, 0};
  }
  static const QRegularExpression re(R"(Page size:\s+([\d.]+) x ([\d.]+))");
  const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
  if (!m.hasMatch()) return {0, 0};
  return {static_cast<int>(m.captured(1).toDouble() + 0.5), static_cast<int>(m.captured(2).toDouble() + 0.5)};
}

enum class Screen { kCards, kPostcards };

class PrintScreensServerTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application";
    m_root = testsupport::makeTempDir("print-screens-server");
    servertest::ServerProcess::MakeFolders(m_root);
    m_port = servertest::FreePortPair();
    ASSERT_NE(m_port, 0);
    ASSERT_TRUE(m_server.Start(testsupport::binDir() + "/DovraServer4", m_root, m_port,
                               testsupport::binDir() + "/data"));
    ASSERT_EQ(m_server.ConnectWhenListening(m_socket, m_port), "");
    m_doc = std::make_unique<CDovraDoc>(m_socket, m_docHost);
    CPerson patient = chartdb::Patient("山田太郎", "ヤマダタロウ", 1970, 1);
    patient.SetItemText("郵便番号", "100-0001");
    patient.SetItemText("住所１", "東京都千代田区千代田1-1");
    ASSERT_EQ(m_doc->Person().Add(patient, m_patientId), 0);
    ASSERT_TRUE(testsupport::writeFile(m_root + "/CardInfo.ini", "[CardSheets]\nPaper1=名刺用紙A\n"));
  }
  void TearDown() override {
    m_doc.reset();
    m_socket.Disonnect();
    m_server.Stop();
    ScreenFixture::TearDown();
  }

  // The first print template of the kinds, as the template chooser gives it.
  void FirstTemplate(std::initializer_list<int> kinds, int& kind, int& id) {
    for (int k : kinds) {
      std::vector<DataItemMap> list;
      ASSERT_EQ(m_doc->PrintTemplate().GetList(k, list), 0);
      if (list.empty()) continue;
      kind = k;
      id = list.front().Find("ID")->GetInt();
      return;
    }
    FAIL() << "no print template";
  }

  // The print dialog confirmed: to the PDF file, or (empty path) to the
  // printer it shows.
  void ConfirmPrintDialog(const std::string& pdf) {
    m_context.MessageBoxes().SetModalHandler([pdf](QDialog& shown) {
      auto* print = qobject_cast<QPrintDialog*>(&shown);
      if (!print) return static_cast<int>(QDialog::Rejected);
      if (!pdf.empty()) print->printer()->setOutputFileName(QString::fromStdString(pdf));
      return static_cast<int>(QDialog::Accepted);
    });
  }

  // Prints one card sheet or one postcard from the screen; true when the
  // screen took the print as done (the card dialog closed as confirmed).
  bool Print(Screen screen, TestPrintHost& host) {
    int kind = 0, id = 0;
    if (screen == Screen::kCards) {
      FirstTemplate({8}, kind, id);
      if (HasFatalFailure()) return false;
      CPrintCardDlg dialog(host, *m_doc);
      dialog.SetTemplate(kind, "テスト雛型", id);
      if (!ShowActive(dialog)) return false;
      dialog.OnOK();
      const bool printed = dialog.result() == IDOK;
      dialog.done(IDCANCEL);
      return printed;
    }
    FirstTemplate({4, 5, 6}, kind, id);
    if (HasFatalFailure()) return false;
    CPrintHagakiAtenaView view(host, *m_doc);
    view.SetTemplate(kind, id, "テスト雛型");
    view.SetPersonId(m_patientId);
    view.OnInitialUpdate();
    view.BuildTargetList();
    const int before = static_cast<int>(m_boxes.size());
    view.OnFilePrint();
    return static_cast<int>(m_boxes.size()) == before;
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes) texts.push_back(box.text);
    return texts;
  }

  std::string m_root;
  int m_port = 0;
  servertest::ServerProcess m_server;
  CClientSocket m_socket;
  clienttest::TestDocHost m_docHost;
  std::unique_ptr<CDovraDoc> m_doc;
  int m_patientId = 0;
};

TEST_F(PrintScreensServerTest, ASavedPrinterThatIsGoneGivesWayAndANewSettingsFileGivesEachItsPaper) {
  CFakePrinterSource printers;  // the saved printer is no longer installed; none is left
  PrinterSystemScope scope(printers);
  struct Case {
    const char* what;
    Screen screen;
    std::pair<int, int> pagePoints;
    std::string text;
  };
  const Case cases[] = {
      {"cards on A4", Screen::kCards, {595, 842}, ""},
      {"postcards on postcard paper", Screen::kPostcards, {284, 419}, "山田太郎"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_boxes.clear();
    TestPrintHost host(m_voice, m_root);
    host.printer = "Gone";
    const std::string pdf = m_root + "/" + (c.screen == Screen::kCards ? "cards.pdf" : "postcards.pdf");
    ConfirmPrintDialog(pdf);
    EXPECT_TRUE(Print(c.screen, host)) << ::testing::PrintToString(BoxTexts());
    for (const auto& text : BoxTexts()) EXPECT_NE(text, "プリンタデバイスハンドルが取得できません。");
    EXPECT_EQ(PdfPageSize(pdf), c.pagePoints);
    std::string words;
    for (const auto& w : testsupport::PdfWords(pdf, 1)) words += w.text;
    EXPECT_FALSE(words.empty()) << "something printed";
    EXPECT_NE(words.find(c.text), std::string::npos) << words;
    if (HasFatalFailure()) return;
  }
}

TEST_F(PrintScreensServerTest, ASpoolerThatRefusesTheJobIsShownAndSaid) {
  CFakePrinterSource printers;
  printers.printers = {"Office"};
  printers.defaultPrinter = "Office";
  printers.spooler = true;
  printers.spoolerTakes = false;
  PrinterSystemScope scope(printers);
  for (const Screen screen : {Screen::kCards, Screen::kPostcards}) {
    SCOPED_TRACE(screen == Screen::kCards ? "cards" : "postcards");
    m_boxes.clear();
    printers.jobs.clear();
    Spoken();
    TestPrintHost host(m_voice, m_root);
    host.printer = "Office";
    ConfirmPrintDialog(std::string());
    EXPECT_FALSE(Print(screen, host));
    EXPECT_EQ(printers.jobs, std::vector<std::string>{"Office"}) << "the job reached the spooler";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"印刷を完了できませんでした。"});
    const auto spoken = Spoken();
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), "印刷を完了できませんでした。"), spoken.end())
        << ::testing::PrintToString(spoken);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
