// Shared by the printing tests: a program context whose message boxes are
// recorded, layouts built in a few lines, the shipped print formats, and the
// words of a printed PDF with their places.
#pragma once

#include "ScreenAppContext.h"
#include "FormatPrint.h"
#include "MessageBoxService.h"
#include "RecordingPrintDevice.h"
#include "ZvInifileBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printingtest {

// One layout item as the print format files give it; a field left at its
// default is still written (as the server sends every key).
struct Box {
  std::string name;
  int left = 10;
  int top = 10;
  int width = 60;
  int height = 8;
  int fontHeight = 12;
  std::string type = "Text";
  std::string data = {};  // "field@source"
  std::string text = {};  // the "Text" key
  std::string before = {};
  std::string after = {};
  int vert = 0;
  std::string align = "Left";
  int underline = 0;
  std::string fontName = "ＭＳ 明朝";
};

DataItemMap LayoutItem(const Box& box);
// A layout of the boxes in order, and the template values given as pairs.
PrintFormatSet MakeFormat(const std::vector<Box>& boxes,
                          const std::vector<std::pair<std::string, std::string>>& values = {});
// A show flag as the template values hold it (a yes/no value).
void SetShowFlag(PrintFormatSet& set, const std::string& item, int value);
// The sheet of a card layout.
void SetSheet(PrintFormatSet& set, int cardWidth, int cardHeight, int columns, int rows, int marginH, int marginV);

// A shipped print format of a kind (data/shipped/PRINTFMT), as the server sends it.
bool LoadShippedFormat(int kind, PrintFormatSet& set);

// A printer of the given paper (mm) and resolution with the same unprintable
// margin on every side.
RecordingMetrics Paper(double widthMm, double heightMm, int dpi, double marginMm);

// A program context: a settings file of its own and every message box
// answered with OK and recorded.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  class Context : public CScreenAppContext {
   public:
    CZvInifileBase* Settings() override { return &settings; }
    CZvInifileBase settings;
  };

  std::vector<std::string> Messages() const;

  Context m_context;
  std::vector<MessageBoxRequest> m_boxes;
  std::string m_dir;
};

// The text runs the device drew, in order, and all of them joined.
std::vector<std::string> RunTexts(const CRecordingPrintDevice& dc);
std::string JoinedText(const CRecordingPrintDevice& dc);
// How many operations of a kind the device recorded.
int CountOps(const CRecordingPrintDevice& dc, RecordedOp::Kind kind);

// One word of a PDF page as pdftotext -bbox reads it, in millimetres from
// the paper's top-left corner.
struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// The words of a page of the PDF (from 1); empty when pdftotext cannot read it.
std::vector<PdfWord> PdfWords(const std::string& pdfPath, int page = 1);

}  // namespace printingtest
