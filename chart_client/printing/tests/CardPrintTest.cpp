// Card printing without a window: the card-sheet products the dialog lists,
// its print settings, the checks before a print, and one card sheet printed
// to a PDF file and read back with pdftotext.
#include "CardSheetIniFile.h"
#include "FakePrintSource.h"
#include "FormatPrint.h"
#include "IniFile.h"
#include "PrintCardModel.h"
#include "PrintingTestSupport.h"
#include "QtPrintDevice.h"
#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// The stream is a temporary that is flushed and closed at the end of the statement, so the text is
// on disk before the next line reads it. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class CardPrintTest : public printingtest::EngineFixture {};

// Paper1, Paper2 and so on are read in order until a key is missing or empty. With Paper3 missing,
// Paper4 is never reached, and without a usable Paper1 the list is empty.
TEST_F(CardPrintTest, CardSheetsAreReadUpToTheFirstGap) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file of the user's
    std::vector<std::string> expected;
  } cases[] = {
      {"two, then a gap before Paper4", "[CardSheets]\nPaper1=A\nPaper2=B\nPaper4=D\n", {"A", "B"}},
      {"no Paper1", "[CardSheets]\nPaper2=B\n", {}},
      {"empty Paper1", "[CardSheets]\nPaper1=\nPaper2=B\n", {}},
      {"another section", "[Sheets]\nPaper1=A\n", {}},
  };
  for (const Case& c : cases) {
    const std::string folder = testsupport::makeTempDir("cardinfo");
    WriteFile(folder + "/CardInfo.ini", c.file);
    CCardSheetIniFile file(folder);
    // The list starts with an entry so that a reader that appends instead of replacing fails.
    // GetCardSheets returns true for an empty result too.
    std::vector<std::string> sheets{"left over"};
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.GetCardSheets(sheets));
    EXPECT_EQ(sheets, c.expected) << c.name;
  }
}

// The user's folder exists but holds no CardInfo.ini, so the reader has to fall back to the
// shipped folder, which ORLO_DATA_DIR names here.
TEST_F(CardPrintTest, WithoutTheUsersFileTheShippedOneIsRead) {
  const std::string shipped = testsupport::makeTempDir("shipped");
  WriteFile(shipped + "/CardInfo.ini", "[CardSheets]\nPaper1=出荷時の用紙\n");
  setenv("ORLO_DATA_DIR", shipped.c_str(), 1);
  CCardSheetIniFile file(testsupport::makeTempDir("nouserfile"));
  std::vector<std::string> sheets;
  file.Open();
  file.GetCardSheets(sheets);
  // The variable belongs to the whole process; left set, it would send later tests to this folder.
  unsetenv("ORLO_DATA_DIR");
  EXPECT_EQ(sheets, std::vector<std::string>{"出荷時の用紙"});
  EXPECT_EQ(file.GetFilePath(), shipped + "/CardInfo.ini") << "read where it lies, never copied";
}

// Ties two shipped files together: each product name must contain the card size and the number of
// cards that the layout of kind 8 gives. Cards of 91 by 55 mm in a grid of 2 by 5 would need
// 91×55mm and 10面 in the name. Changing one file without the other fails here.
TEST_F(CardPrintTest, TheShippedCardSheetsFitTheShippedCardLayout) {
  CCardSheetIniFile file;
  file.SetFilePath(testsupport::sourceDir() + "/data/shipped/CardInfo.ini");
  std::vector<std::string> sheets;
  file.GetCardSheets(sheets);
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(sheets.empty());
  PrintFormatSet set;
  ASSERT_TRUE(printingtest::LoadShippedFormat(8, set));
  const std::string size = std::to_string(set.sheet.Find("CardWidth")->GetInt()) + "×" +
                           std::to_string(set.sheet.Find("CardHeight")->GetInt()) + "mm";
  const std::string count =
      std::to_string(set.sheet.Find("SheetNumX")->GetInt() * set.sheet.Find("SheetNumY")->GetInt()) + "面";
  for (const std::string& sheet : sheets) {
    EXPECT_NE(sheet.find(size), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(count), std::string::npos) << sheet;
  }
}

// TitleFor replaces 雛型 by 印刷 at both places in the name, not just the first. SheetListText ends
// every line with CR LF, the last one included.
TEST_F(CardPrintTest, TheDialogTextsComeFromTheTemplateAndTheSheets) {
  EXPECT_EQ(CPrintCardModel::TitleFor("診察券表面雛型（雛型A）"), "診察券表面印刷（印刷A）");
  CPrintCardModel model;
  model.sheetNames = {"用紙A", "用紙B"};
  EXPECT_EQ(model.SheetListText(), "用紙A\r\n用紙B\r\n");
}

// Only keys with text in front of _表示 count, and each that is not 0 adds 1. If the raw values were
// added, -1 and 1 would cancel out and a card with two shown items would look empty.
TEST_F(CardPrintTest, ShowFlagsDecideWhetherAnythingIsPrinted) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> flags;
    int sum;
  } cases[] = {
      {"all hidden", {{"診療所名_表示", 0}, {"住所１_表示", 0}}, 0},
      {"-1 counts like 1", {{"診療所名_表示", -1}, {"住所１_表示", 0}}, 1},
      {"the mark first is no flag", {{"_表示", 1}}, 0},
      {"a key without the mark", {{"診療所名", 5}}, 0},
      {"two shown", {{"診療所名_表示", 1}, {"電話番号_表示", 1}}, 2},
  };
  for (const Case& c : cases) {
    DataItemMap values;
    for (const auto& [key, value] : c.flags) SetLongItem(values, key, value);
    EXPECT_EQ(CPrintCardModel::ShownItemSum(values), c.sum) << c.name;
  }
}

// FetchFormat asks for the format, then for the template's values, then looks at the show flags. A
// failed request gives kStayOpen with the server's error text; a template with nothing to show
// gives kClose with kNoItemsText; kReady comes with an empty message.
TEST_F(CardPrintTest, FetchingStaysOpenOnServerErrorsAndClosesWhenNothingWouldPrint) {
  struct Case {
    const char* name;
    bool format;
    bool values;
    std::vector<std::pair<std::string, int>> flags;
    CPrintCardModel::Fetch expected;
    std::string message;
  } cases[] = {
      {"no format", false, true, {{"診療所名_表示", 1}}, CPrintCardModel::Fetch::kStayOpen, "サーバーエラー（format）"},
      {"no values", true, false, {}, CPrintCardModel::Fetch::kStayOpen, "サーバーエラー（values）"},
      {"empty values", true, true, {}, CPrintCardModel::Fetch::kClose, CPrintCardModel::kNoItemsText},
      {"every item hidden", true, true, {{"診療所名_表示", 0}}, CPrintCardModel::Fetch::kClose,
       CPrintCardModel::kNoItemsText},
      {"printable", true, true, {{"診療所名_表示", 1}}, CPrintCardModel::Fetch::kReady, ""},
  };
  for (const Case& c : cases) {
    CFakePrintSource server;
    if (c.format) {
      ASSERT_TRUE(printingtest::LoadShippedFormat(9, server.formats[9]));
    }
    if (c.values) {
      // The index operator creates the template even when no flags follow. That is what makes
      // "empty values" a successful answer with nothing in it, unlike "no values", where the
      // request itself fails.
      DataItemMap& values = server.templates[21];
      for (const auto& [key, value] : c.flags) SetLongItem(values, key, value);
    }
    CPrintCardModel model;
    model.kind = 9;
    model.templateId = 21;
    PrintFormatSet set;
    std::string message;
    EXPECT_EQ(model.FetchFormat(server, set, message), c.expected) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    if (c.expected == CPrintCardModel::Fetch::kReady) {
      // One request each, format before values. The sheet must arrive along with the format, since
      // the card grid is read from it.
      EXPECT_EQ(server.requests, (std::vector<std::string>{"format 9", "values 21"})) << c.name;
      EXPECT_FALSE(set.sheet.items.empty()) << c.name;
    }
  }
}

// Each template has its own section in PrintSettings.ini, named after it. Offset holds the shift
// as x,y: "-2,3" loads as shiftX -2 and shiftY 3. Paper 0 falls back to 9 and an offset of one
// part to 0,0.
TEST_F(CardPrintTest, PrintSettingsAreKeptPerTemplate) {
  CPrintSettingFile file(m_dir);
  struct Case {
    const char* name;
    const char* paper;   // nullptr: never saved
    const char* offset;
    int expectedPaper;
    int shiftX, shiftY;
  } cases[] = {
      {"never saved: A4, no shift", nullptr, nullptr, 9, 0, 0},
      {"a saved paper is restored", "70", "-2,3", 70, -2, 3},
      {"paper 0 keeps A4", "0", "1,1", 9, 1, 1},
      {"an offset of one part shifts nothing", "43", "5", 43, 0, 0},
  };
  for (const Case& c : cases) {
    // All cases write to the same file, so each gets a section of its own; otherwise "never saved"
    // could find another case's values.
    const std::string name = std::string("診察券表面 ") + c.name;
    if (c.paper) {
      ini::WriteProfileString(m_dir + "/PrintSettings.ini", name, "Paper", c.paper);
      ini::WriteProfileString(m_dir + "/PrintSettings.ini", name, "Offset", c.offset);
    }
    CPrintCardModel model;
    model.templateName = name;
    model.LoadPrintSettings(file);
    EXPECT_EQ(model.paperSize, c.expectedPaper) << c.name;
    EXPECT_EQ(model.shiftX, c.shiftX) << c.name;
    EXPECT_EQ(model.shiftY, c.shiftY) << c.name;
  }
  // The way back: the offset is checked as raw text in the file, the paper by loading it into a
  // second model.
  CPrintCardModel model;
  model.templateName = "診察券裏面";
  model.paperSize = 43;
  model.shiftX = 4;
  model.shiftY = -1;
  model.SavePrintSettings(file);
  EXPECT_EQ(ini::GetProfileString(m_dir + "/PrintSettings.ini", "診察券裏面", "Offset", "", 260), "4,-1");
  CPrintCardModel again;
  again.templateName = "診察券裏面";
  again.LoadPrintSettings(file);
  EXPECT_EQ(again.paperSize, 43);
}

TEST_F(CardPrintTest, ACardSheetPrintsTheSameCardInEveryPlaceOfTheGrid) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  CFakePrintSource server;
  ASSERT_TRUE(printingtest::LoadShippedFormat(8, server.formats[8]));
  DataItemMap& values = server.templates[5];
  SetTextItem(values, "診療所名", "さくら鍼灸院");
  // With the other items hidden, each card adds the clinic's name and nothing else that could be
  // taken for it.
  for (const char* item : {"カード名称", "施術者名", "郵便番号", "住所１", "住所２", "電話番号"})
    SetLongItem(values, std::string(item) + "_表示", 0);
  SetLongItem(values, "診療所名_表示", 1);
  CPrintCardModel model;
  model.kind = 8;
  model.templateId = 5;
  PrintFormatSet set;
  std::string message;
  ASSERT_EQ(model.FetchFormat(server, set, message), CPrintCardModel::Fetch::kReady) << message;

  const std::string pdf = testsupport::makeTempDir("cardsheet") + "/cards.pdf";
  auto dc = CQtPrintDevice::ForPdf(pdf, 600, model.paperSize, kOrientPortrait, 3.0);
  ASSERT_TRUE(dc);
  CFormatPrint engine(CFormatPrint::kLayoutCards);
  engine.SetFormat(&model, set, 0, 0, nullptr);
  ASSERT_TRUE(engine.DoPrint({dc.get(), 1, 1})) << engine.LastResult();
  // The PDF is complete only once the device is gone, so this must come before the file is read.
  dc.reset();

  const DataItemMap& sheet = set.sheet;
  const DataItemMap& box = *set.format.Find("診療所名");
  const auto num = [](const DataItemMap& map, const char* key) { return map.Find(key)->GetInt(); };
  std::vector<printingtest::PdfWord> found;
  for (const auto& word : printingtest::PdfWords(pdf))
    if (word.text.rfind("さくら鍼灸院", 0) == 0) found.push_back(word);
  ASSERT_EQ(static_cast<int>(found.size()), num(sheet, "SheetNumX") * num(sheet, "SheetNumY"));
  for (int r = 0; r < num(sheet, "SheetNumY"); ++r)
    for (int c = 0; c < num(sheet, "SheetNumX"); ++c) {
      // Expected corner in millimetres from the paper's edge: sheet margin, whole cards, then the
      // box within its card. With a margin of 14, cards 91 wide and a box at 5, column 1 lies at
      // 14 + 91 + 5 = 110.
      const double x = num(sheet, "SheetMarginH") + c * num(sheet, "CardWidth") + num(box, "Left");
      const double y = num(sheet, "SheetMarginV") + r * num(sheet, "CardHeight") + num(box, "Top");
      bool there = false;
      // The left edge may be off by less than 1 mm. In height the word only has to lie within the
      // box, give or take 0.5 mm, because text need not start exactly at the box's top.
      for (const auto& w : found) there = there || (std::abs(w.xMin - x) < 1.0 && w.yMin >= y - 0.5 && w.yMax <= y + num(box, "Height") + 0.5);
      EXPECT_TRUE(there) << "card row " << r << " column " << c;
    }
  EXPECT_TRUE(printingtest::PdfWords(pdf, 2).empty()) << "one sheet";
}

}  // namespace
