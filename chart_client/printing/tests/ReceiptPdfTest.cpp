// A receipt of three pages printed to a PDF file with the shipped layout and
// read back with pdftotext: the continuation notes, the total and the page
// numbers stand on the pages they belong to, and the amount is printed.
#include "PrintReceipt.h"
#include "QtPrintDevice.h"
#include "ReceiptTestSupport.h"
#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include "PdfWords.h"

#include <gtest/gtest.h>

namespace {

constexpr int kA4 = 9;

std::string PageText(const std::string& pdf, int page) {
  std::string all;
  for (const auto& w : testsupport::PdfWords(pdf, page)) all += w.text + " ";
  return all;
}

class ReceiptPdfTest : public printingtest::EngineFixture {};

TEST_F(ReceiptPdfTest, ThreePagesWithNotesTotalAndPageNumbersWhereTheyBelong) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  DataItemMapMap header;
  DataItemMapMap list;
  ASSERT_TRUE(receipttest::ShippedFormats(header, list));
  receipttest::FakeSource source;
  source.clinic = receipttest::Clinic();
  // Eighty-five visits of 100 yen: 8,500 yen over three pages.
  std::vector<receipttest::Visit> visits;
  for (int i = 0; i < 85; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "2023/%02d/%02d", 1 + i / 28, 1 + i % 28);
    visits.push_back({100 + i, {date, "100", "", ""}});
  }
  source.Add(visits);
  ReceiptRequest request;
  request.title = "領収書";
  request.issueDate = "2024年 3月 5日";
  request.proviso = "但し、2023/01/01～2023/12/31の治療代として";
  request.checkedRows = source.Ids(visits);

  const std::string pdf = testsupport::makeTempDir("receipt") + "/receipt.pdf";
  auto dc = CQtPrintDevice::ForPdf(pdf, 600, kA4, kOrientPortrait, 4.0);
  ASSERT_TRUE(dc);
  CPrintReceipt engine;
  ASSERT_TRUE(engine.Init(source, receipttest::Patient("山田太郎"), request, header, list, 0, 0));
  ReceiptPrintData data{dc.get(), "A4", 2100, 1, 1, 1};
  ASSERT_TRUE(engine.Print(data)) << (Messages().empty() ? "" : Messages().back());
  ASSERT_EQ(data.toPage, 3) << "rows on page 1: " << engine.RowsOnFirstPage()
                            << ", on later pages: " << engine.RowsPerLaterPage();
  dc.reset();

  struct Expect {
    int page;
    const char* text;
    bool present;
  };
  const Expect expects[] = {
      {1, "(次ページに続く)", true},  {1, "(前ページからの続き)", false}, {1, "合計", false},
      {1, "1 / 3", true},            {1, "￥8,500-", true},            {1, "上記金額正に領収致しました", true},
      {1, "TEL 03-1111-2222", true}, {1, "免許番号 A-1", true},       {1, "2023/01/01～2023/12/31", true},
      {2, "(次ページに続く)", true},  {2, "(前ページからの続き)", true},  {2, "合計", false},
      {2, "2 / 3", true},            {2, "￥8,500-", false},
      {3, "(次ページに続く)", false}, {3, "(前ページからの続き)", true},  {3, "合計", true},
      {3, "3 / 3", true},            {3, "8,500", true},
  };
  std::string pages[4];
  for (int p = 1; p <= 3; ++p) pages[p] = PageText(pdf, p);
  ASSERT_FALSE(pages[1].empty()) << "pdftotext read nothing";
  for (const Expect& e : expects) {
    const bool found = pages[e.page].find(e.text) != std::string::npos;
    EXPECT_EQ(found, e.present) << "page " << e.page << ": " << e.text << "\n" << pages[e.page];
  }
  // Every visit is printed once, on one of the three pages.
  int dates = 0;
  for (int p = 1; p <= 3; ++p)
    for (const auto& w : testsupport::PdfWords(pdf, p)) dates += w.text.rfind("2023/", 0) == 0;
  EXPECT_EQ(dates, 85);
}

}  // namespace
