// The receipt engine on a device of fixed metrics: the header texts it builds,
// the rows and columns it takes from the dialog, how it shrinks on narrow
// paper, how it finds texts that do not fit and what a print run asks,
// draws and reports.
#include "PrintMeasure.h"
#include "PrintReceipt.h"
#include "ReceiptTestSupport.h"
#include "RecordingPrintDevice.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using receipttest::Clinic;
using receipttest::FakeSource;
using receipttest::Visit;

// Makes one visit for each treatment fee, with ids counted from 1, one shared date and the other
// two fee fields empty. The fees are texts, so a test can also pass "x" or "".
std::vector<Visit> Fees(const std::vector<std::string>& treatment) {
  std::vector<Visit> visits;
  int id = 1;
  for (const std::string& fee : treatment) visits.push_back({id++, {"2024/03/05", fee, "", ""}});
  return visits;
}

// Request() puts visits into the fake source and lists their ids as checked; Init() then reads
// that source and builds header texts, rows and columns. PrepareLayout() measures them against a
// device, and Print() makes the whole run with its questions. Results about sizes and pages are
// therefore read only after one of the last two. The formats are the shipped ones, so the expected
// numbers below depend on them too.
class PrintReceiptTest : public printingtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // formats.
    ASSERT_TRUE(receipttest::ShippedFormats(m_headerFormat, m_listFormat));
    m_source.clinic = Clinic();
  }

  bool Init(const ReceiptRequest& request, int left = 0, int top = 0) {
    return m_engine.Init(m_source, receipttest::Patient("山田太郎"), request, m_headerFormat, m_listFormat, left,
                         top);
  }

  // Changes m_source as well as building the request. A test that wants a source with only its own
  // visits must replace m_source before this call, not after it.
  ReceiptRequest Request(const std::vector<Visit>& visits, const std::string& title = "領収書") {
    m_source.Add(visits);
    ReceiptRequest r;
    r.title = title;
    r.issueDate = "2024年 3月 5日";
    r.proviso = "但し、2024/03/05の治療代として";
    r.checkedRows = m_source.Ids(visits);
    return r;
  }

  // A missing item gives a marker with its id, not an empty text, so a test that expects "" does
  // not pass merely because the item is absent.
  std::string Text(int id) const {
    const ReceiptHeaderItem* item = m_engine.HeaderItem(id);
    return item ? item->text : "<no item " + std::to_string(id) + ">";
  }

  // A4 at 600 dpi with 5 mm the printer cannot print on each side.
  ReceiptPrintData Data(CPrintDevice& dc, int paperWidth = 2100) {
    // The paper width is in tenths of a millimetre: 2100 is 210 mm. The data keeps a pointer to
    // the device, which must live until Print returns.
    ReceiptPrintData data;
    data.dc = &dc;
    data.formName = "A4";
    data.paperWidth = paperWidth;
    return data;
  }

  DataItemMapMap m_headerFormat;
  DataItemMapMap m_listFormat;
  FakeSource m_source;
  // Tests with several cases call Init on this same engine again and again, so they also hold Init
  // to replacing the texts, rows and columns of the case before.
  CPrintReceipt m_engine;
};

TEST_F(PrintReceiptTest, HeaderTextsFromTitleFeesAndClinic) {
  struct Case {
    const char* name;
    std::string title;
    std::vector<std::string> fees;
    std::vector<std::pair<std::string, std::string>> clinic;
    int id;
    std::string text;
  };
  // The wording under the amount follows the title: one that contains 領収 gets the receipt
  // sentence, any other the billing one, so a typed title with neither word counts as a bill. The
  // amount is the sum of the fees, 3000 + 3000 + 2500 = 8,500, and fees such as "x" or "" add
  // nothing. Labels such as FAX and 〒 are printed only together with a value; without one the
  // whole item is empty.
  const Case cases[] = {
      {"a bill", "請求書", {"3000"}, {}, 6, "上記金額を請求致します"},
      {"a receipt by a longer title", "施術料金領収証書", {"3000"}, {}, 6, "上記金額正に領収致しました"},
      {"a typed title with neither word", "お預かり証", {"3000"}, {}, 6, "上記金額を請求致します"},
      {"the title framed", "領収書", {"3000"}, {}, 2, "－ 領収書 －"},
      {"the addressee", "領収書", {"3000"}, {}, 3, "山田太郎 様"},
      {"the amount of three visits", "領収書", {"3000", "3000", "2500"}, {}, 4, " 金額 ￥8,500- "},
      {"an amount over a million", "領収書", {"1234567", "x", ""}, {}, 4, " 金額 ￥1,234,567- "},
      {"no fax", "領収書", {"3000"}, {{"ＦＡＸ", ""}}, 16, ""},
      {"a fax", "領収書", {"3000"}, {}, 16, "FAX 03-1111-3333"},
      {"no second address line", "領収書", {"3000"}, {{"住所２", ""}}, 14, ""},
      {"a licence", "領収書", {"3000"}, {}, 10, "はり師免許番号 H-2"},
      {"the long licence name", "領収書", {"3000"}, {}, 9, "あん摩・マッサージ・指圧師 免許番号 A-1"},
      {"no postal code", "領収書", {"3000"}, {{"郵便番号", ""}}, 12, ""},
      {"a postal code", "領収書", {"3000"}, {}, 12, "〒 100-0001"},
      {"the telephone", "領収書", {"3000"}, {}, 15, "TEL 03-1111-2222"},
      {"the detail title", "領収書", {"3000"}, {}, 17, "診療明細"},
      {"the issue date as given", "領収書", {"3000"}, {}, 1, "2024年 3月 5日"},
  };
  for (const Case& c : cases) {
    // A new source for each case. Visits left from the case before would still be there under the
    // same ids, which start at 1 each time.
    m_source = FakeSource();
    m_source.clinic = Clinic(c.clinic);
    ASSERT_TRUE(Init(Request(Fees(c.fees), c.title))) << c.name;
    EXPECT_EQ(Text(c.id), c.text) << c.name;
  }
}

TEST_F(PrintReceiptTest, ClinicNotFetchedLeavesTheClinicItemsEmpty) {
  // A result other than 0 means that the clinic could not be fetched. Init still succeeds: a
  // receipt can be made without the clinic, whose items exist but stay empty while the title is
  // built as usual.
  m_source.clinicResult = 17;
  ASSERT_TRUE(Init(Request(Fees({"3000"}))));
  for (int id = CPrintReceipt::kIdClinicFirst; id <= CPrintReceipt::kIdClinicLast; ++id)
    EXPECT_EQ(Text(id), "") << "item " << id;
  EXPECT_EQ(Text(2), "－ 領収書 －");
}

TEST_F(PrintReceiptTest, RowsAreTheCheckedVisitsInListOrder) {
  const std::vector<Visit> visits = {{11, {"2024/03/01", "1000", "", ""}},
                                     {12, {"2024/03/02", "2000", "500", ""}},
                                     {13, {"2024/03/03", "3000", "", "100"}}};
  struct Case {
    const char* name;
    std::vector<int> checked;
    std::vector<std::string> dates;
    std::int64_t amount;
  };
  // The amount adds all three fees of each row: 1000 + (2000 + 500) + (3000 + 100) = 6600, and
  // 4100 without the second visit. Rows come in the order of the ids in the request, not in the
  // order the source holds them. An id the source does not know, 99, is passed over without
  // failing Init.
  const Case cases[] = {
      {"all three", {11, 12, 13}, {"2024/03/01", "2024/03/02", "2024/03/03"}, 6600},
      {"the second unchecked", {11, 13}, {"2024/03/01", "2024/03/03"}, 4100},
      {"in the order of the list", {13, 11}, {"2024/03/03", "2024/03/01"}, 4100},
      {"a visit the list no longer has", {11, 99}, {"2024/03/01"}, 1000},
  };
  for (const Case& c : cases) {
    ReceiptRequest request = Request(visits);
    // Replaces the ids that Request() filled in. The source keeps all three visits, so what is
    // missing from the rows was left out by the engine.
    request.checkedRows = c.checked;
    ASSERT_TRUE(Init(request)) << c.name;
    std::vector<std::string> dates;
    for (const ReceiptRow& row : m_engine.Rows()) dates.push_back(row[0]);
    EXPECT_EQ(dates, c.dates) << c.name;
    EXPECT_EQ(m_engine.Amount(), c.amount) << c.name;
  }
}

TEST_F(PrintReceiptTest, ColumnsFollowTheChiefComplaintAndTheAdditionalItem) {
  struct Case {
    const char* name;
    bool chief;
    std::string path;
    int kind;
    std::vector<int> ids;
    std::string lastHeader;
    unsigned lastAlign;
  };
  // The chief complaint brings two columns, 5 and 6, and the additional item adds column 7 after
  // whatever is there. Its header is the last part of the path, so 初診/基本/体重 becomes 体重. Its kind
  // decides the alignment: kinds 2 and 3 go to the right like the fees, kind 8 to the left.
  const Case cases[] = {
      {"the four base columns", false, "", 0, {1, 2, 3, 4}, "雑費", dt::kRight},
      {"with the chief complaint", true, "", 0, {1, 2, 3, 4, 5, 6}, "種類", dt::kCenter},
      {"a numeric additional item", false, "初診/基本/体重", 3, {1, 2, 3, 4, 7}, "体重", dt::kRight},
      {"a short number item", false, "再診/経過/回数", 2, {1, 2, 3, 4, 7}, "回数", dt::kRight},
      {"a text additional item", true, "初診/基本/職業", 8, {1, 2, 3, 4, 5, 6, 7}, "職業", dt::kLeft},
  };
  for (const Case& c : cases) {
    ReceiptRequest request = Request(Fees({"1000"}));
    request.withChiefComplaint = c.chief;
    request.additionalItemPath = c.path;
    request.additionalItemKind = c.kind;
    ASSERT_TRUE(Init(request)) << c.name;
    std::vector<int> ids;
    for (const ReceiptColumn& col : m_engine.Columns()) ids.push_back(col.id);
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(m_engine.ColumnCount(), static_cast<int>(c.ids.size())) << c.name;
    EXPECT_EQ(m_engine.Columns().back().header, c.lastHeader) << c.name;
    EXPECT_EQ(m_engine.Columns().back().align, c.lastAlign) << c.name;
  }
}

TEST_F(PrintReceiptTest, AFormatWithoutItemsFails) {
  const ReceiptRequest request = Request(Fees({"1000"}));
  // Each call gets one usable format and one empty one, so that both are shown to be required
  // separately.
  DataItemMapMap empty;
  EXPECT_FALSE(m_engine.Init(m_source, receipttest::Patient("山田"), request, empty, m_listFormat, 0, 0));
  EXPECT_FALSE(m_engine.Init(m_source, receipttest::Patient("山田"), request, m_headerFormat, empty, 0, 0));
}

TEST_F(PrintReceiptTest, NarrowPaperShrinksFontsByThePageScaleButNotBelowSixPoints) {
  struct Case {
    const char* name;
    double width;
    int paperWidth;
  };
  const Case cases[] = {{"A4", 210, 2100}, {"B5", 182, 1820}, {"A6", 105, 1050}};
  for (const Case& c : cases) {
    CRecordingPrintDevice dc(printingtest::Paper(c.width, 297, 600, 5));
    ASSERT_TRUE(Init(Request(Fees({"1000"}))));
    ASSERT_TRUE(m_engine.PrepareLayout(dc, c.paperWidth)) << c.name;
    const double margins = 2 * MMToDeviceX(dc, 5);
    // The scale compares printable widths, with 5 mm lost on each side. B5 gives (182 - 10) /
    // (209.9 - 10), about 0.86, and A6 about 0.48. A4 comes out slightly above 1 and is held at 1,
    // so wider paper does not enlarge the print.
    const double expected =
        std::min(1.0, (MMToDeviceX(dc, c.width) - margins) / (MMToDeviceX(dc, 209.9) - margins));
    EXPECT_NEAR(m_engine.PageScale(), expected, 1e-9) << c.name;
    for (std::size_t i = 0; i < m_engine.HeaderItems().size(); ++i) {
      const ReceiptHeaderItem& item = m_engine.HeaderItems()[i];
      // Sizes are tenths of a point, cut to whole numbers, with 60 as the lower limit. On A6 a
      // 10-point text would come to 47 tenths and is therefore set at 60.
      const int tenths = std::max(60, static_cast<int>(item.fontSize * 10 * expected));
      EXPECT_EQ(m_engine.HeaderFont(i).height, CreatePointFont(dc, tenths, item.faceName).height)
          << c.name << " " << item.name;
    }
  }
  // PrepareLayout runs again without a new Init, straight after the A6 case, as it does when only
  // the paper changes.
  CRecordingPrintDevice b5(printingtest::Paper(182, 257, 600, 5));
  ASSERT_TRUE(m_engine.PrepareLayout(b5, 1820));
  EXPECT_LT(m_engine.PageScale(), 1.0);
}

TEST_F(PrintReceiptTest, AWideTableShrinksColumnsAndListFontByOneFactor) {
  // Chief complaint and additional item together give all seven columns, the widest table the
  // engine builds here.
  ReceiptRequest request = Request(Fees({"1000"}));
  request.withChiefComplaint = true;
  request.additionalItemPath = "初診/基本/職業";
  struct Case {
    const char* name;
    double width;
    int paperWidth;
    bool shrinks;
  };
  const Case cases[] = {{"A4 holds the table", 210, 2100, false}, {"B5 does not", 182, 1820, true}};
  for (const Case& c : cases) {
    CRecordingPrintDevice dc(printingtest::Paper(c.width, 257, 600, 5));
    ASSERT_TRUE(Init(request));
    ASSERT_TRUE(m_engine.PrepareLayout(dc, c.paperWidth)) << c.name;
    const std::vector<int>& widths = m_engine.ColumnWidths();
    int sum = 0;
    for (int w : widths) sum += w;
    // The list font starts at 9 points and is reduced twice, by the page scale and by the table's
    // own factor. Dividing by 9 and by the page scale leaves the table's factor, which is 1 while
    // the table fits.
    const double factor = m_engine.ListFontSize() / (9 * m_engine.PageScale());
    if (!c.shrinks) {
      EXPECT_DOUBLE_EQ(factor, 1.0) << c.name;
      continue;
    }
    EXPECT_LT(factor, 1.0) << c.name;
    const int unprintable = dc.GetDeviceCaps(DevCap::PhysicalOffsetX);
    // The margin is 15 mm from the paper's edge, but only the part beyond the unprintable strip is
    // scaled. On B5 the strip is about 118 dots and the remaining 10 mm about 236 x 0.86 = 203, so
    // the margin is about 321 dots on each side.
    const int margin =
        unprintable + static_cast<int>(600 * (15 - DeviceToMMX(dc, unprintable)) / 25.4 * m_engine.PageScale());
    const int available = dc.GetDeviceCaps(DevCap::PhysicalWidth) - 2 * margin;
    // Widths are whole dots, so the rounding of each column may cost up to one dot; the tolerance
    // grows with the number of columns.
    EXPECT_NEAR(sum, available, widths.size() + 2) << c.name;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // The starting point is the column's full width in millimetres, without the page scale. Only
      // the table's factor shortens the columns, while the font takes both.
      const int original = MMToDeviceX(dc, m_engine.Columns()[i].width);
      EXPECT_NEAR(widths[i], original * factor, 1.0) << c.name << " column " << i;
    }
  }
}

TEST_F(PrintReceiptTest, LongTextColumnsShrinkButTheVisitKindNever) {
  ReceiptRequest request = Request({{1, {"2024/03/05", "1000", "", "", "", "初診"}}});
  request.withChiefComplaint = true;
  // The chief-complaint column (45 mm) holds about thirteen full-width
  // characters of 9 points at 600 dpi: twice that is twice its width.
  const std::string complaint = "肩こり腰痛頭痛眼精疲労不眠症肩こり腰痛頭痛眼精疲労不眠症";
  // Replaces the row of visit 1 before Init reads it. Both the complaint and the visit kind are
  // now too long for their columns, so the difference checked at the end comes from the column and
  // not from the text.
  m_source.rows[1] = {"2024/03/05", "1000", "", "", complaint, "初診初診初診初診初診初診"};
  CRecordingPrintDevice dc(printingtest::Paper(210, 297, 600, 5));
  ASSERT_TRUE(Init(request));
  ASSERT_TRUE(m_engine.PrepareLayout(dc, 2100));
  // Needs the column widths and the list font size, so it must follow PrepareLayout.
  m_engine.AdjustAdditemFontSize(dc);
  const int start = static_cast<int>(m_engine.ListFontSize() * 10);
  PrintItem probe;
  // Repeats the engine's measurement from outside: the complaint is set on one line at the
  // starting size, in the column's real width. Index 4 is the chief complaint, column id 5, and
  // index 5 the visit kind, id 6.
  dc.SelectFont(CreatePointFont(dc, start, "ＭＳ 明朝"));
  ASSERT_TRUE(CheckExtentHorz(dc, {0, 0, m_engine.ColumnWidths()[4], 100}, dt::kSingleLine, complaint, probe));
  // The share of the line that fits. If half of it runs over, the ratio is 0.5 and a start of 90
  // tenths becomes 45. The six-point limit of the header fonts does not hold for these columns.
  const double ratio = 1.0 - static_cast<double>(probe.lineOverruns[0]) / probe.lineLengths[0];
  EXPECT_NEAR(ratio, 0.5, 0.06);
  EXPECT_EQ(m_engine.ColumnFontTenths(4), static_cast<int>(start * ratio));
  EXPECT_EQ(m_engine.ColumnFontTenths(5), start) << "the visit kind column shrank";
}

TEST_F(PrintReceiptTest, PagesCountRowsAndLaterPagesHoldTheSecondPagesCount) {
  CRecordingPrintDevice dc(printingtest::Paper(210, 297, 600, 5));
  std::vector<std::string> fees(90, "100");
  ASSERT_TRUE(Init(Request(Fees(fees))));
  ASSERT_TRUE(m_engine.PrepareLayout(dc, 2100));
  const int first = m_engine.RowsOnFirstPage();
  const int later = m_engine.RowsPerLaterPage();
  ASSERT_GT(first, 0);
  ASSERT_GT(later, first) << "later pages have no header";
  // One first page, then the remaining rows divided by the rows of a later page, rounded up. If
  // the first page held 20 and a later one 40, the remaining 70 rows would need 2 pages, 3 in all.
  const int pages = 1 + (90 - first + later - 1) / later;
  EXPECT_EQ(m_engine.PageCount(), pages);

  // Empties the source, so that the single visit below is not joined by the ninety before it.
  FakeSource one;
  m_source = one;
  ASSERT_TRUE(Init(Request(Fees({"100"}))));
  ASSERT_TRUE(m_engine.PrepareLayout(dc, 2100));
  EXPECT_EQ(m_engine.PageCount(), 1);
}

// A device whose document or pages fail where the test says.
class FailingDevice : public CRecordingPrintDevice {
 public:
  explicit FailingDevice(const RecordingMetrics& m) : CRecordingPrintDevice(m) {}
  // Here and in the two overrides below a failure returns before the base class is called, so a
  // refused step leaves no entry among the recorded operations. Counting operations thus counts
  // steps that succeeded.
  bool StartDoc(const std::string& name) override { return !failStartDoc && CRecordingPrintDevice::StartDoc(name); }
  bool EndPage() override { return !failEndPage && CRecordingPrintDevice::EndPage(); }
  bool EndDoc() override { return !failEndDoc && CRecordingPrintDevice::EndDoc(); }
  bool failStartDoc = false;
  bool failEndPage = false;
  bool failEndDoc = false;
};

TEST_F(PrintReceiptTest, RunsThatStopSayWhyAndPrintNothing) {
  struct Case {
    const char* name;
    int paperWidth;
    bool noDevice, failStartDoc, failStartPage, failEndPage, failEndDoc;
    int cancelAt;  // the box (from 1) answered Cancel; 0 none
    CPrintReceipt::Result result;
    std::string lastMessage;
    int aborts;
  };
  // Before the document starts the run asks twice: box 1 about the paper, box 2 about the page
  // count. A cancel at either returns false with the result None, so a caller cannot tell it from
  // a device error by the result alone. AbortDoc is expected only where a page fails inside a
  // started document; a document that did not start, or whose end was refused, is not aborted.
  const Case cases[] = {
      {"no device", 2100, true, false, false, false, false, 0, CPrintReceipt::Result::NoDeviceContext, "", 0},
      {"a paper of no width", 0, false, false, false, false, false, 0, CPrintReceipt::Result::None,
       "用紙の幅が取得できないため印刷できません。用紙サイズを確認してください。", 0},
      {"cancel at the paper", 2100, false, false, false, false, false, 1, CPrintReceipt::Result::None,
       "用紙サイズはA4です。よろしいですか？", 0},
      {"cancel at the page count", 2100, false, false, false, false, false, 2, CPrintReceipt::Result::None,
       "印刷ページ数は1です。印刷してよろしいですか？", 0},
      {"the document does not start", 2100, false, true, false, false, false, 0, CPrintReceipt::Result::None,
       "印刷を開始できませんでした。", 0},
      {"a page does not start", 2100, false, false, true, false, false, 0, CPrintReceipt::Result::None,
       "印刷中にエラーが発生したため、印刷を中止しました。", 1},
      {"a page does not end", 2100, false, false, false, true, false, 0, CPrintReceipt::Result::None,
       "印刷中にエラーが発生したため、印刷を中止しました。", 1},
      {"the spooler refuses the job", 2100, false, false, false, false, true, 0, CPrintReceipt::Result::None,
       "印刷を完了できませんでした。", 0},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    int asked = 0;
    m_context.MessageBoxes().SetHandler([&](const MessageBoxRequest& request) {
      m_boxes.push_back(request);
      // Counts the boxes of this case from 1. With cancelAt at 0 no box matches and each is
      // answered OK.
      return ++asked == c.cancelAt ? IDCANCEL : IDOK;
    });
    FailingDevice dc(printingtest::Paper(210, 297, 600, 5));
    dc.failStartDoc = c.failStartDoc;
    dc.failEndPage = c.failEndPage;
    dc.failEndDoc = c.failEndDoc;
    if (c.failStartPage) dc.FailNextStartPage();
    ASSERT_TRUE(Init(Request(Fees({"1000"}))));
    ReceiptPrintData data = Data(dc, c.paperWidth);
    if (c.noDevice) data.dc = nullptr;
    EXPECT_FALSE(m_engine.Print(data)) << c.name;
    EXPECT_EQ(m_engine.GetResult(), c.result) << c.name;
    // Without a device not even a question is asked, so the last text is empty. In the other cases
    // the last box is either the question that was cancelled or the reason for the stop.
    EXPECT_EQ(m_boxes.empty() ? std::string() : m_boxes.back().text, c.lastMessage) << c.name;
    EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::AbortDoc), c.aborts) << c.name;
    // Holds for the refused job too, because FailingDevice returns false without recording the
    // call.
    EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::EndDoc), 0) << c.name;
  }
}

TEST_F(PrintReceiptTest, TextsThatDoNotFitAreNamed) {
  const std::string longText(120, 'W');
  const std::string longName = "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末";
  struct Case {
    const char* name;
    std::string title;
    std::string patient;
    std::string clinicName;
    std::string proviso;
    std::string complaint;
    int answer;
    bool printed;
    CPrintReceipt::Result result;
    std::string message;
    int smallerId;  // the header item printed in a smaller font; 0 none
  };
  // Three kinds of text are treated differently. Title, addressee and proviso may be printed
  // smaller: Yes prints, No stops with TextDoesNotFit. The clinic's texts get no such offer and
  // stop the run whatever the answer. A table cell may be printed cut off, and cancelling there
  // leaves the result None, since the user ended the run and was not sent back to shorten a text.
  const Case cases[] = {
      {"the title, to be shortened", longText, "山田太郎", "みどり鍼灸院", "但し", "", IDNO, false,
       CPrintReceipt::Result::TextDoesNotFit, "タイトルの文字列が枠内に収まりません。文字を小さくして印刷しますか？", 0},
      {"the proviso, smaller", "領収書", "山田太郎", "みどり鍼灸院", longText, "", IDYES, true,
       CPrintReceipt::Result::None, "但し書きの文字列が枠内に収まりません。文字を小さくして印刷しますか？", 5},
      {"a long addressee, smaller", "領収書", longName, "みどり鍼灸院", "但し", "", IDYES, true,
       CPrintReceipt::Result::None, "宛名の文字列が枠内に収まりません。文字を小さくして印刷しますか？", 3},
      {"the clinic name", "領収書", "山田太郎", longText, "但し", "", IDYES, false,
       CPrintReceipt::Result::TextDoesNotFit,
       "診療所情報の文字列が枠内に収まりません。文字列を短くしてから再度印刷してください。", 0},
      {"a cell, printed cut", "領収書", "山田太郎", "みどり鍼灸院", "但し", longText + longText, IDOK, true,
       CPrintReceipt::Result::None,
       "明細2行目の主訴が枠内に収まりません。オーバーした部分は印字されませんが続行しますか？", 0},
      {"a cell, cancelled", "領収書", "山田太郎", "みどり鍼灸院", "但し", longText + longText, IDCANCEL, false,
       CPrintReceipt::Result::None,
       "明細2行目の主訴が枠内に収まりません。オーバーした部分は印字されませんが続行しますか？", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    m_context.MessageBoxes().SetHandler([&](const MessageBoxRequest& request) {
      m_boxes.push_back(request);
      // Only the two questions about fit get the answer of the case. The paper and page-count
      // boxes are answered OK, otherwise IDNO or IDCANCEL could end the run at the wrong question.
      const bool asked = request.text.rfind("明細", 0) == 0 || request.text.find("文字を小さく") != std::string::npos;
      return asked ? c.answer : IDOK;
    });
    m_source = FakeSource();
    m_source.clinic = Clinic({{"診療所名", c.clinicName}});
    // The long complaint belongs to the second visit, so the message must name row 2, counted from
    // 1. The first visit's complaint is empty and fits.
    ReceiptRequest request = Request({{1, {"2024/03/01", "1000", "", "", "", "再診"}},
                                      {2, {"2024/03/02", "1000", "", "", c.complaint, "再診"}}},
                                     c.title);
    request.proviso = c.proviso;
    request.withChiefComplaint = true;
    CRecordingPrintDevice dc(printingtest::Paper(210, 297, 600, 5));
    ASSERT_TRUE(m_engine.Init(m_source, receipttest::Patient(c.patient), request, m_headerFormat, m_listFormat, 0, 0));
    ReceiptPrintData data = Data(dc);
    EXPECT_EQ(m_engine.Print(data), c.printed);
    EXPECT_EQ(m_engine.GetResult(), c.result);
    ASSERT_FALSE(m_boxes.empty());
    // Searches all boxes, since the question about fit need not be the last one a run shows.
    const auto it = std::find_if(m_boxes.begin(), m_boxes.end(),
                                 [&](const MessageBoxRequest& b) { return b.text == c.message; });
    EXPECT_NE(it, m_boxes.end()) << "last box " << m_boxes.back().text;
    // Texts are checked before the first page starts, so a run that stops over them has not used
    // any paper.
    EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::StartPage), c.printed ? 1 : 0);
    for (std::size_t i = 0; i < m_engine.HeaderItems().size(); ++i) {
      const ReceiptHeaderItem& item = m_engine.HeaderItems()[i];
      const int normal = std::max(60, item.fontSize * 10);
      if (item.id != c.smallerId) continue;
      EXPECT_LT(m_engine.HeaderFontTenths(static_cast<int>(i)), normal) << item.name;
      // The fit results stand at the same index as the header items. After a Yes they must be
      // those of the smaller font, with no over-run left.
      EXPECT_FALSE(m_engine.headerItems[i].HasOverrun()) << item.name << " fits in the smaller font";
      bool drawnWhole = false;
      // The text must appear in one drawing call, uncut and not divided.
      for (const RecordedOp& op : dc.TextOps()) drawnWhole |= op.text == item.text;
      EXPECT_TRUE(drawnWhole) << item.text;
    }
  }
  // The fit results outlive a failed run, so the dialog can show them.
  std::vector<OverrunPos> header;
  // The last case over-ran only in a table cell and its header texts all fitted, so nothing may be
  // left here from the earlier cases.
  CollectOverruns(m_engine.headerItems, header);
  EXPECT_TRUE(header.empty());
}

TEST_F(PrintReceiptTest, OnePageHasTheTotalAndNoContinuationNotes) {
  CRecordingPrintDevice dc(printingtest::Paper(210, 297, 600, 5));
  ASSERT_TRUE(Init(Request({{1, {"2024/03/01", "1234567", "", "300"}}, {2, {"2024/03/02", "2500", "", ""}}})));
  ReceiptPrintData data = Data(dc);
  ASSERT_TRUE(m_engine.Print(data));
  // Print writes the page count back into the data it was given, where the caller can read it
  // after the run.
  EXPECT_EQ(data.toPage, 1);
  EXPECT_EQ(data.maxPage, 1);
  const std::vector<std::string> texts = printingtest::RunTexts(dc);
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  // The totals are made for each column: 1,234,567 + 2,500 = 1,237,067 for the treatment fees,
  // without the 300, which belongs to another column.
  for (const char* t : {"1 / 1", "合計", "1,234,567", "1,237,067", "300", "2,500", "－ 領収書 －", "診療明細"})
    EXPECT_TRUE(has(t)) << t;
  for (const char* t : {"(次ページに続く)", "(前ページからの続き)"}) EXPECT_FALSE(has(t)) << t;
  EXPECT_EQ(printingtest::CountOps(dc, RecordedOp::StartDoc), 1);
  EXPECT_EQ(dc.Ops().front().text, "各種発行書");
}

TEST_F(PrintReceiptTest, AClinicWithNothingDrawsNoFrameAndDoesNotShiftTheHeader) {
  // Returns nothing because ASSERT needs a void function. A failure inside leaves only this
  // lambda; the test itself goes on.
  const auto run = [&](const DataItemMap& clinic, CRecordingPrintDevice& dc) {
    m_source = FakeSource();
    m_source.clinic = clinic;
    ASSERT_TRUE(Init(Request(Fees({"1000"}))));
    ReceiptPrintData data = Data(dc);
    ASSERT_TRUE(m_engine.Print(data));
  };
  const auto frames = [](const CRecordingPrintDevice& dc) {
    int n = 0;
    // The clinic's frame has rounded corners, which sets it apart from rectangles with an ellipse
    // width of 0.
    for (const RecordedOp& op : dc.Ops()) n += op.kind == RecordedOp::Rect && op.ellipseWidth > 0;
    return n;
  };
  const auto titleAt = [](const CRecordingPrintDevice& dc) {
    for (const RecordedOp& op : dc.TextOps())
      if (op.text == "－ 領収書 －") return op.y;
    return -1;
  };
  CRecordingPrintDevice full(printingtest::Paper(210, 297, 600, 5));
  run(Clinic(), full);
  CRecordingPrintDevice none(printingtest::Paper(210, 297, 600, 5));
  run(DataItemMap(), none);
  EXPECT_EQ(frames(full), 1);
  EXPECT_EQ(frames(none), 0);
  const int unprintableTop = MMToDeviceY(full, 5);
  // With a clinic the header starts higher by the 5 mm that cannot be printed, about 118 dots at
  // 600 dpi. A title that was not drawn gives -1 in both runs and would fail here, since the two
  // values must differ.
  EXPECT_EQ(titleAt(full) + unprintableTop, titleAt(none)) << "the clinic frame moves the header up";
}

TEST_F(PrintReceiptTest, OffsetsMoveEveryPage) {
  const auto firstTexts = [&](int left, int top, CRecordingPrintDevice& dc) {
    // Sixty rows are enough to need a second page. The offsets go to Init in millimetres.
    ASSERT_TRUE(Init(Request(Fees(std::vector<std::string>(60, "100"))), left, top));
    ReceiptPrintData data = Data(dc);
    ASSERT_TRUE(m_engine.Print(data));
  };
  CRecordingPrintDevice plain(printingtest::Paper(210, 297, 600, 5));
  firstTexts(0, 0, plain);
  // The first run added sixty visits to the source; a new one keeps the second run the same in
  // everything but the offsets.
  m_source = FakeSource();
  m_source.clinic = Clinic();
  CRecordingPrintDevice moved(printingtest::Paper(210, 297, 600, 5));
  firstTexts(5, 3, moved);
  const auto a = plain.TextOps();
  const auto b = moved.TextOps();
  // The two runs are compared text by text at the same index, which needs the same number of texts
  // in the same order.
  ASSERT_EQ(a.size(), b.size());
  // With a single page the test could not show that later pages move as well.
  ASSERT_GT(printingtest::CountOps(plain, RecordedOp::StartPage), 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Each text must move by exactly the offset converted to dots, about 118 for 5 mm across and
    // 71 for 3 mm down, whatever page it is on.
    EXPECT_EQ(b[i].x - a[i].x, MMToDeviceX(plain, 5)) << a[i].text;
    EXPECT_EQ(b[i].y - a[i].y, MMToDeviceY(plain, 3)) << a[i].text;
  }
}

}  // namespace
