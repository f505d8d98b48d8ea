// The address side of one postcard, printed with the shipped layout to a PDF
// file and read back with pdftotext: the postal code's digits stand 7 mm
// apart in the printed code boxes and the name stands where the layout puts it.
#include "FormatPrint.h"
#include "PrintingTestSupport.h"
#include "QtPrintDevice.h"
#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using printingtest::PdfWord;

constexpr int kJapanesePostcard = 43;

// Answers the engine for a single postcard, so the record index is ignored. A source or field it
// does not know leaves the text as it was and still returns 0, so that the engine goes on with the
// other items.
int Patient(void*, int, const std::string& source, const std::string& field, std::string& text, int& row) {
  static const std::map<std::string, std::string> patient = {
      {"郵便番号", "123-4567"}, {"住所１", "東京都千代田区千代田"}, {"名前", "山田太郎"}};
  row = 0;
  if (source == "Personal" && patient.count(field)) text = patient.at(field);
  return 0;
}

// Looks for a whole word, not a part of one, and returns the first match. The pointer points into
// the vector, which must outlive it.
const PdfWord* Find(const std::vector<PdfWord>& words, const std::string& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

std::string Listing(const std::vector<PdfWord>& words) {
  std::string all = "words:";
  for (const PdfWord& w : words) all += " <" + w.text + ">";
  return all;
}

class PostcardPdfTest : public printingtest::EngineFixture {};

TEST_F(PostcardPdfTest, DigitsSevenMillimetresApartAndTheNameWhereTheLayoutSays) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  PrintFormatSet set;
  ASSERT_TRUE(printingtest::LoadShippedFormat(5, set));
  // Hides the sender's items, so that a digit found below cannot be one of theirs.
  for (const char* sender : {"差出人郵便番号", "差出人住所", "差出人氏名", "差出人電話番号"})
    printingtest::SetShowFlag(set, sender, 0);
  const DataItemMap& code = *set.format.Find("郵便番号");
  const DataItemMap& name = *set.format.Find("名前");

  const std::string pdf = testsupport::makeTempDir("postcard") + "/postcard.pdf";
  auto dc = CQtPrintDevice::ForPdf(pdf, 600, kJapanesePostcard, kOrientPortrait, 3.0);
  ASSERT_TRUE(dc);
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  engine.SetFormat(nullptr, set, 0, 0, Patient);
  ASSERT_TRUE(engine.DoPrint({dc.get(), 1, 1})) << engine.LastResult();
  // The file is read only after the device is released, when nothing is left to write.
  dc.reset();

  const std::vector<PdfWord> words = printingtest::PdfWords(pdf);
  ASSERT_FALSE(words.empty()) << "pdftotext read nothing";
  const double left = code.Find("Left")->GetInt();
  const double top = code.Find("Top")->GetInt();
  // The postal code has seven different digits and the address none, so each digit names exactly
  // one box. Digit 1 is expected at the item's left edge, digit 4 at 21 mm from it and digit 7 at
  // 42 mm. The tolerance of 0.6 mm is far below the 7 mm step, so a digit in the neighbouring box
  // does not pass.
  for (int i = 0; i < 7; ++i) {
    const std::string digit(1, static_cast<char>('1' + i));
    SCOPED_TRACE(digit);
    const PdfWord* w = Find(words, digit);
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->xMin, left + 7.0 * i, 0.6);
    EXPECT_GE(w->yMin, top - 0.5);
    EXPECT_LE(w->yMax, top + code.Find("Height")->GetInt());
  }
  // Matched by its beginning, unlike the digits, since pdftotext may join what follows closely to
  // the same word.
  const PdfWord* person = nullptr;
  for (const PdfWord& w : words)
    if (w.text.rfind("山田太郎", 0) == 0) person = &w;
  ASSERT_NE(person, nullptr) << Listing(words);
  // Left, Top and Height of the layout are compared with the PDF positions directly, both being in
  // millimetres.
  EXPECT_NEAR(person->xMin, name.Find("Left")->GetInt(), 0.8);
  EXPECT_GE(person->yMin, name.Find("Top")->GetInt() - 0.5);
  EXPECT_LE(person->yMax, name.Find("Top")->GetInt() + name.Find("Height")->GetInt());
  EXPECT_NE(Find(words, "様"), nullptr) << "the name is followed by 様";
}

}  // namespace
