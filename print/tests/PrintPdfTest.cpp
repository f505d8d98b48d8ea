// Printing to a PDF file at 600 dpi: the device's units, and where drawn text
// lands on the paper as pdftotext reads it back.
#include "PdfWords.h"
#include "PrintMeasure.h"
#include "PrintTestSupport.h"
#include "QtPrintDevice.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>

namespace {

constexpr int kA4 = 9;

struct Box {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Words of the PDF's first page with their boxes in points; empty when
// pdftotext cannot be run.
std::map<QString, Box> wordsOf(const std::string& pdf) {
  std::map<QString, Box> words;
  for (const auto& w : testsupport::PdfWords(pdf))
    words[QString::fromStdString(w.text)] = {w.xMin, w.yMin, w.xMax, w.yMax};
  return words;
}

double mmToPt(double mm) { return mm * 72.0 / 25.4; }

TEST(PrintPdfTest, UnitsAndPlacementAt600Dpi) {
  ASSERT_TRUE(printtest::HaveGui());
  const std::string pdf = testsupport::makeTempDir("pdf") + "/box.pdf";
  auto dc = CQtPrintDevice::ForPdf(pdf, 600, kA4, kOrientPortrait, 10.0);
  ASSERT_TRUE(dc);

  EXPECT_EQ(dc->GetDeviceCaps(DevCap::LogPixelsX), 600);
  EXPECT_EQ(MMToDeviceX(*dc, 25.4), 600);
  EXPECT_EQ(MMToDeviceY(*dc, 25.4), 600);
  const PrintSize page = GetPhysicalPageSize(*dc);
  EXPECT_NEAR(page.cx, 4961, 4);  // 210 mm (595 pt)
  EXPECT_NEAR(page.cy, 7016, 4);  // 297 mm (842 pt)
  const PrintRect margins = GetPrinterMargins(*dc);
  EXPECT_NEAR(margins.left, 236, 4);  // 10 mm, kept in whole points
  EXPECT_NEAR(margins.top, 236, 4);
  EXPECT_NEAR(margins.right, 236, 4);

  // A box from 40 mm to 100 mm across and 50 mm to 70 mm down the paper, in
  // the device's coordinates (which start at the printable area).
  ASSERT_TRUE(dc->StartDoc("box"));
  ASSERT_TRUE(dc->StartPage());
  dc->SetViewportOrg(-margins.left, -margins.top);
  const PrintRect box{MMToDeviceX(*dc, 40), MMToDeviceY(*dc, 50), MMToDeviceX(*dc, 100), MMToDeviceY(*dc, 70)};
  dc->SelectPen({MMToDeviceX(*dc, 3) / 10, 0});
  dc->SetBkMode(kTransparent);
  dc->Rectangle(box);
  dc->SelectFont(CreatePointFont(*dc, 120, "MS UI Gothic"));
  PrintRect inner = box;
  dc->DrawText("LEFT", inner, dt::kLeft);
  dc->DrawText("RIGHT", inner, dt::kRight | dt::kBottom | dt::kSingleLine);
  dc->DrawText("診療所", inner, dt::kCenter | dt::kVCenter | dt::kSingleLine);
  ASSERT_TRUE(dc->EndPage());
  ASSERT_TRUE(dc->EndDoc());
  dc.reset();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));

  const auto words = wordsOf(pdf);
  ASSERT_TRUE(words.count("LEFT")) << "pdftotext gave no LEFT";
  ASSERT_TRUE(words.count("RIGHT"));
  ASSERT_TRUE(words.count("診療所"));
  const double tol = 2.5;  // points: glyph side bearings and the font's box
  EXPECT_NEAR(words.at("LEFT").xMin, mmToPt(40), tol);
  EXPECT_GE(words.at("LEFT").yMin, mmToPt(50) - tol);
  EXPECT_LE(words.at("LEFT").yMin, mmToPt(50) + 4);
  EXPECT_NEAR(words.at("RIGHT").xMax, mmToPt(100), tol);
  EXPECT_LE(words.at("RIGHT").yMax, mmToPt(70) + tol);
  EXPECT_GE(words.at("RIGHT").yMax, mmToPt(70) - 6);
  const Box& mid = words.at("診療所");
  EXPECT_NEAR((mid.xMin + mid.xMax) / 2, mmToPt(70), tol);
  EXPECT_NEAR((mid.yMin + mid.yMax) / 2, mmToPt(60), 4);
}

TEST(PrintPdfTest, MeasuringMatchesAPointFontAtTheDeviceResolution) {
  ASSERT_TRUE(printtest::HaveGui());
  const std::string pdf = testsupport::makeTempDir("pdf") + "/measure.pdf";
  auto dc = CQtPrintDevice::ForPdf(pdf, 600, kA4, kOrientPortrait);
  ASSERT_TRUE(dc);
  dc->SelectFont(CreatePointFont(*dc, 120, "ＭＳ 明朝"));  // an em of 100 units
  const PrintSize one = dc->GetTextExtent("あ");
  EXPECT_NEAR(one.cx, 100, 2);
  EXPECT_GE(one.cy, 100);
  // The fit check on the real device cuts Japanese text between characters.
  TextFitInfo info;
  EXPECT_TRUE(CheckExtentHorz(*dc, {0, 0, 70 + 350, 300}, dt::kLeft, "あいうえお", info));
  ASSERT_EQ(info.LineCount(), 1);
  EXPECT_EQ(info.lineOverruns[0] % 2, 0);
  EXPECT_EQ(info.lineLengths[0] - info.lineOverruns[0], 6);

  dc->SelectFont(CreateRotatedFont(-100, 2700, 2700, true, "@ＭＳ 明朝"));
  EXPECT_EQ(dc->GetTextExtent("あいう").cx, 300);
  EXPECT_TRUE(CheckExtentVert(*dc, {0, 0, 300, 250}, "あいう", info));
  EXPECT_EQ(info.lineOverruns, std::vector<int>{2});
}

}  // namespace
