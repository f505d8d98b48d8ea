// Printing to a PDF file at 600 dpi: the device's units, and where drawn text
// lands on the paper as pdftotext reads it back.
#include "PdfWords.h"
#include "PrintMeasure.h"
#include "PrintTestSupport.h"
#include "QtPrintDevice.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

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

// The text of a PDF page as pdftotext reads it, untouched.
std::string pdfText(const std::string& pdf, int page) {
  QProcess p;
  const QString number = QString::number(page);
  p.start("pdftotext", {"-f", number, "-l", number, QString::fromStdString(pdf), "-"});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return "<pdftotext failed>";
  return p.readAllStandardOutput().toStdString();
}

TEST(PrintPdfTest, TheTextLayerReadsTheCharactersDrawn) {
  ASSERT_TRUE(printtest::HaveGui());
  const std::string pdf = testsupport::makeTempDir("pdf-text") + "/text.pdf";
  auto dc = CQtPrintDevice::ForPdf(pdf, 600, kA4, kOrientPortrait, 10.0);
  ASSERT_TRUE(dc);
  // Ideographs whose glyphs the CJK fonts share with Kangxi radicals, one
  // beyond U+FFFF, a blank, digits that take glyphs of their own after
  // Latin letters, in the Gothic and the Mincho face, bold, and written
  // vertically; a second page brings glyphs of its own.
  struct Run {
    const char* face;
    int weight;
    bool vertical;
    const char* text;
    int page;
  };
  const Run runs[] = {
      {"MS UI Gothic", 400, false, "山一田日月𠮷 山田太郎", 1},
      {"ＭＳ 明朝", 400, false, "月日田山一 髙橋𠮷野", 1},
      {"ＭＳ 明朝", 400, false, "TEL 03-1111-2222", 1},
      {"MS UI Gothic", 700, false, "見出し 山田", 1},
      {"@ＭＳ 明朝", 400, true, "日月山", 1},
      {"MS UI Gothic", 400, false, "二頁目の一行 金木土", 2},
  };
  ASSERT_TRUE(dc->StartDoc("text"));
  ASSERT_TRUE(dc->StartPage());
  int page = 1;
  int y = 0;
  for (const Run& run : runs) {
    if (run.page != page) {
      ASSERT_TRUE(dc->EndPage());
      ASSERT_TRUE(dc->StartPage());
      page = run.page;
      y = 0;
    }
    PrintFont font = CreatePointFont(*dc, 120, run.face);
    font.weight = run.weight;
    if (run.vertical) font.escapement = font.orientation = 2700;
    dc->SelectFont(font);
    dc->TextOut(run.vertical ? 3000 : 100, y += 400, run.text);
  }
  ASSERT_TRUE(dc->EndPage());
  ASSERT_TRUE(dc->EndDoc());

  const std::string first = pdfText(pdf, 1);
  for (const char* line : {"山一田日月𠮷 山田太郎", "月日田山一 髙橋𠮷野", "TEL 03-1111-2222", "見出し 山田"})
    EXPECT_NE(first.find(line), std::string::npos) << line << " in " << first;
  for (const char* ch : {"日", "月", "山"}) EXPECT_NE(first.find(ch), std::string::npos) << "vertical " << ch;
  EXPECT_NE(pdfText(pdf, 2).find("二頁目の一行 金木土"), std::string::npos) << pdfText(pdf, 2);
  // No Kangxi radical (U+2F00 to U+2FDF: E2 BC 80 to E2 BF 9F) anywhere.
  const std::string all = first + pdfText(pdf, 2);
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    EXPECT_FALSE(static_cast<unsigned char>(all[i]) == 0xE2 && static_cast<unsigned char>(all[i + 1]) >= 0xBC &&
                 static_cast<unsigned char>(all[i + 1]) <= 0xBF)
        << "a radical at " << i << " in " << all;
}

}  // namespace
