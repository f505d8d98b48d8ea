// Jobs through the spooled device: CUPS gets a job only when it ended whole,
// and a cancelled print to a PDF file leaves no file.
#include "FormatPrint.h"
#include "PrintingTestSupport.h"
#include "ScreenTestSupport.h"
#include "SpooledPrintDevice.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {

// More than two, so that a stop at page 2 falls in the middle of the job.
constexpr int kPages = 3;

std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setResolution(600);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::id(43)), QPageLayout::Portrait,
                                     QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter));
  return printer;
}

// Stops at a page (0: never) and notes where the job is being drawn.
class Watch : public IPrintProgress {
 public:
  // Keeps a reference to the device, which must live as long as pages are being reported.
  Watch(CSpooledPrintDevice& dc, int stopAt) : m_dc(dc), m_stop(stopAt) {}
  bool OnPage(int page, int) override {
    // The path is copied while the job is running, so the test can still look for the file after
    // the job has ended.
    if (page == 1) drawnInto = m_dc.OutputPath();
    // Pages count from 1, so a stop page of 0 matches none and the job runs through; returning
    // false stops it.
    return page != m_stop;
  }
  std::string drawnInto;

 private:
  CSpooledPrintDevice& m_dc;
  int m_stop;
};

// What the submit callback was given, copied out so that it can be checked after the job.
struct Submitted {
  std::string printer, title;
  CSpooledPrintDevice::Options options;
  std::vector<printingtest::PdfWord> firstPage;
  int calls = 0;
};

class SpooledPrintDeviceTest : public printingtest::EngineFixture {
 protected:
  // Prints one box whose text comes from the template value of the same name. The engine lives
  // just for this call, so its result is saved in m_result before returning.
  bool Print(CSpooledPrintDevice& dc, Watch& watch) {
    const PrintFormatSet set = printingtest::MakeFormat({printingtest::Box{.name = "名前"}}, {{"名前", "山田"}});
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    engine.SetFormat(nullptr, set, 0, 0, nullptr);
    engine.SetProgress(&watch);
    const bool printed = engine.DoPrint({&dc, 1, kPages});
    m_result = engine.LastResult();
    return printed;
  }
  int m_result = 0;
};

TEST_F(SpooledPrintDeviceTest, OnlyAJobThatEndsWholeReachesCups) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  // A stopped job and a refused one both make Print return false; the result code and the number
  // of submit calls tell them apart. A refusal has one call, a stop has none.
  struct Case {
    const char* what;
    int stopAt;
    bool cupsAccepts;
    int result;
  };
  const Case cases[] = {
      {"a whole job", 0, true, CFormatPrint::kResultOk},
      {"stopped at page 2", 2, true, CFormatPrint::kResultStopped},
      {"CUPS refuses the job", 0, false, CFormatPrint::kResultSpoolerFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Submitted submitted;
    const auto submit = [&](const std::string& printer, const std::string& path, const std::string& title,
                            const CSpooledPrintDevice::Options& options) {
      ++submitted.calls;
      submitted.printer = printer;
      submitted.title = title;
      submitted.options = options;
      // The words must be read here, inside the callback, because the job's file is expected to be
      // gone once Print returns.
      submitted.firstPage = printingtest::PdfWords(path);
      return c.cupsAccepts;
    };
    auto dc = CSpooledPrintDevice::MakeForCups(PdfPrinter(std::string()), "Office/2", {{"media", "jpostcard"}}, submit);
    Watch watch(*dc, c.stopAt);
    EXPECT_EQ(Print(*dc, watch), c.result == CFormatPrint::kResultOk);
    EXPECT_EQ(m_result, c.result);
    EXPECT_EQ(submitted.calls, c.stopAt ? 0 : 1);
    // A stopped job was never submitted, so there is nothing to compare.
    if (submitted.calls) {
      EXPECT_EQ(submitted.printer, "Office/2");
      EXPECT_EQ(submitted.options, (CSpooledPrintDevice::Options{{"media", "jpostcard"}}));
      ASSERT_EQ(submitted.firstPage.size(), 1u);
      EXPECT_EQ(submitted.firstPage[0].text, "山田");
    }
    // An empty path would let the next check pass without having looked for the file. The device
    // is still alive at this point, so the file has to go when the job ends, not when the device
    // is destroyed.
    ASSERT_FALSE(watch.drawnInto.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(watch.drawnInto))) << "the job's file is gone";
  }
}

TEST_F(SpooledPrintDeviceTest, AStoppedPrintToAFileLeavesNoFile) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  const std::string dir = testsupport::makeTempDir("spooled");
  for (const int stopAt : {2, 0}) {
    SCOPED_TRACE(stopAt ? "stopped" : "whole");
    // The stop page is part of the name, cards2.pdf and cards0.pdf, so a file from one run cannot
    // be taken for the other's.
    const std::string pdf = dir + "/cards" + std::to_string(stopAt) + ".pdf";
    int calls = 0;
    // Accepts whatever it is given, so a wrong submission would show in the call count and not as
    // a failed print.
    auto dc = CSpooledPrintDevice::Make(PdfPrinter(pdf), [&](auto&&...) { return ++calls > 0; });
    EXPECT_EQ(dc->CupsPrinter(), "");
    Watch watch(*dc, stopAt);
    EXPECT_EQ(Print(*dc, watch), stopAt == 0);
    // The device is destroyed before the file is looked for, so the check sees what is left once
    // it has let go. The watch still refers to it but is not used again.
    dc.reset();
    EXPECT_EQ(QFile::exists(QString::fromStdString(pdf)), stopAt == 0);
    EXPECT_EQ(calls, 0) << "a file is no CUPS job";
  }
}

}  // namespace
