// The receipt dialog's logic without its window: defaults, provisos, the
// visit list with its columns, checks and totals, the additional item and the
// print request.
#include "PrintReceiptModel.h"
#include "ReceiptFakeData.h"

#include <gtest/gtest.h>

namespace {

using receipttest::FakeReceiptData;
using receipttest::MakeTemplate;
using receipttest::MakeVisit;

// Runs the receipt model against an in-memory data source, with no window or server. SetUp fills
// m_data with one patient, two templates, four visits and one first-visit chart, and Opened builds
// a model over it and opens it. A test then calls SelectSingle or SelectPeriod to fill the rows,
// and only after that changes checks, columns or the request. The model keeps reading m_data after
// opening, so a test can make a later fetch fail by changing m_data, and can see there what the
// model asked for.
class PrintReceiptModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTextItem(m_data.person, "名前", "山田太郎");
    m_data.templates = {MakeTemplate(21, CTemplate::kIniDovra, "基本", {{"親ID", kKindLong}, {"体重", kKindLong}}),
                        MakeTemplate(31, CTemplate::kDovra, "経過", {{"回数", kKindShort}, {"所見", kKindText}})};
    // Only visit 50 lies in 2024; the other three fall in 2023, so the one-day choice and the
    // last-year choice give different rows. The three amounts are treatment, house call and
    // sundries, and the number after them makes visit 40 the first visit (1) and the rest return
    // visits (2).
    m_data.visits = {MakeVisit({50, 2024, 3, 5, 3000, 0, 0, 2, "肩こり", 1, {{"所見", "良好"}, {"回数", "4"}}}),
                     MakeVisit({40, 2023, 4, 1, 3000, 500, 0, 1, "腰痛"}),
                     MakeVisit({41, 2023, 6, 2, 2500, 0, 200, 2, "腰痛", 1, {{"所見", "改善"}}}),
                     MakeVisit({42, 2023, 12, 31, 2000, 0, 0, 2, "腰痛"})};
    // Visit 40 carries no items of its own, so a weight of 62 in its row can only have come from
    // this chart.
    CIniDovraData first;
    SetLongItem(first, "体重", 62);
    m_data.iniDovras[1] = first;
  }

  CPrintReceiptModel Opened(int year = 2024, int month = 3, int day = 5) {
    CPrintReceiptModel model(m_data, receipttest::FromReturnVisit(year, month, day));
    std::string message;
    // The opening day is passed in, so the expected dates don't depend on the clock. EXPECT is
    // used because a fatal assertion can't stand in a function that returns a value; after a
    // failed Open the test goes on with the returned model.
    EXPECT_EQ(model.Open(OleDateTime(2024, 7, 9, 0, 0, 0), message), CPrintReceiptModel::OpenResult::Ok) << message;
    return model;
  }

  // Reads the first cell of each row, which holds the date whichever optional columns are on, so
  // the result shows both which visits are listed and their order.
  std::vector<std::string> Dates(const CPrintReceiptModel& model) {
    std::vector<std::string> dates;
    for (int i = 0; i < model.RowCount(); ++i) dates.push_back(model.RowCells(i)[0]);
    return dates;
  }

  FakeReceiptData m_data;
};

TEST_F(PrintReceiptModelTest, OpensOnTodayTheChartsVisitAndLastYear) {
  CPrintReceiptModel model = Opened();
  EXPECT_EQ(m_data.personAsked, 7) << "the patient of the first-visit chart";
  EXPECT_EQ(model.title, "領収書");
  EXPECT_EQ((std::vector<std::string>{model.issue[0], model.issue[1], model.issue[2]}),
            (std::vector<std::string>{"2024", "7", "9"}));
  EXPECT_EQ((std::vector<std::string>{model.start[0], model.start[1], model.start[2], model.end[0], model.end[1],
                                      model.end[2]}),
            (std::vector<std::string>{"2023", "1", "1", "2023", "12", "31"}));
  // The caption pads month and day with a space, while the proviso below uses zero-padded dates
  // with slashes.
  EXPECT_EQ(model.SingleVisitCaption(), "2024年 3月 5日診療分を印刷(&3)");
  std::string message;
  ASSERT_TRUE(model.SelectSingle(message)) << message;
  EXPECT_EQ(model.proviso, "但し、2024/03/05の治療代として");
  // A single visit is fetched as a range that starts and ends on the same day.
  EXPECT_EQ(m_data.ranges.back(), (std::pair<std::string, std::string>{"2024/03/05", "2024/03/05"}));
  EXPECT_EQ(Dates(model), std::vector<std::string>{"2024/03/05"});
  EXPECT_TRUE(model.RowChecked(0));
  EXPECT_EQ((std::vector<std::string>{model.totals[0], model.totals[1], model.totals[2]}),
            (std::vector<std::string>{"3000", "0", "0"}));
}

TEST_F(PrintReceiptModelTest, AdditionalItemsAreEveryTemplateItemButTheParent) {
  CPrintReceiptModel model = Opened();
  std::vector<std::pair<std::string, int>> entries;
  for (const AdditionalEntry& e : model.additionalEntries) entries.emplace_back(e.text, e.data);
  // The kind sits above the low 16 bits, and the low part is 0 for the first-visit template's item
  // and 1 for the return-visit one's. Both items of the second template carry 1, so that part
  // doesn't tell them apart; SelectAdditional is given the position in this list, where 3 is 所見.
  const std::vector<std::pair<std::string, int>> expected = {
      {"なし", 0}, {"初診/基本/体重", kKindLong * 65536}, {"再診/経過/回数", kKindShort * 65536 + 1},
      {"再診/経過/所見", kKindText * 65536 + 1}};
  EXPECT_EQ(entries, expected);
}

TEST_F(PrintReceiptModelTest, OpeningFailuresStopThePreparation) {
  struct Case {
    const char* name;
    int failPerson;
    int failTemplates;
    CPrintReceiptModel::OpenResult result;
    std::string message;
  };
  const Case cases[] = {{"patient", 26, 0, CPrintReceiptModel::OpenResult::PatientFailed, "エラー 26"},
                        {"templates", 0, 17, CPrintReceiptModel::OpenResult::TemplatesFailed, "エラー 17"}};
  for (const Case& c : cases) {
    // Both codes are set on every pass, because m_data is shared and the patient failure would
    // otherwise still be there in the templates case.
    m_data.failPerson = c.failPerson;
    m_data.failTemplates = c.failTemplates;
    CPrintReceiptModel model(m_data, receipttest::FromReturnVisit(2024, 3, 5));
    std::string message;
    EXPECT_EQ(model.Open(OleDateTime(2024, 7, 9, 0, 0, 0), message), c.result) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST_F(PrintReceiptModelTest, ThePeriodNeedsSixFieldsAndTwoValidDates) {
  struct Case {
    const char* name;
    std::string start[3];
    std::string end[3];
    bool loads;
    int firstEmpty;
    std::string proviso;
  };
  // firstEmpty counts the start year, month and day as 0 to 2 and the end ones as 3 to 5, so an
  // empty end month is 3 + 1 = 4. The 30th of February leaves no field empty, hence -1, yet the
  // period still doesn't count as complete.
  const Case cases[] = {
      {"last year", {"2023", "1", "1"}, {"2023", "12", "31"}, true, -1, "但し、2023/01/01～2023/12/31の治療代として"},
      {"part of it", {"2023", "6", "1"}, {"2023", "12", "31"}, true, -1, "但し、2023/06/01～2023/12/31の治療代として"},
      {"an empty end month", {"2023", "1", "1"}, {"2023", "", "31"}, false, 4, ""},
      {"an empty start year", {"", "1", "1"}, {"2023", "12", "31"}, false, 0, ""},
      {"the 30th of February", {"2023", "2", "30"}, {"2023", "12", "31"}, false, -1, ""},
  };
  for (const Case& c : cases) {
    CPrintReceiptModel model = Opened();
    for (int i = 0; i < 3; ++i) {
      model.start[i] = c.start[i];
      model.end[i] = c.end[i];
    }
    // Clearing the proviso first means an empty expected text proves that SelectPeriod wrote none
    // for an incomplete period.
    model.proviso.clear();
    std::string message;
    // An incomplete period is not a failure: the mode still switches and the call returns true.
    EXPECT_TRUE(model.SelectPeriod(message)) << c.name;
    EXPECT_TRUE(model.periodMode) << c.name;
    EXPECT_EQ(model.PeriodComplete(), c.loads) << c.name;
    EXPECT_EQ(model.FirstEmptyPeriodField(), c.firstEmpty) << c.name;
    EXPECT_EQ(model.proviso, c.proviso) << c.name;
  }
  CPrintReceiptModel model = Opened();
  std::string message;
  ASSERT_TRUE(model.SelectPeriod(message));
  EXPECT_EQ(Dates(model), (std::vector<std::string>{"2023/04/01", "2023/06/02", "2023/12/31"}));
  // 3000 + 2500 + 2000 = 7500 for treatment; the 500 and the 200 each come from a single visit.
  EXPECT_EQ((std::vector<std::string>{model.totals[0], model.totals[1], model.totals[2]}),
            (std::vector<std::string>{"7500", "500", "200"}));
  model.ToggleSort();
  EXPECT_EQ(Dates(model), (std::vector<std::string>{"2023/12/31", "2023/06/02", "2023/04/01"}));
}

TEST_F(PrintReceiptModelTest, ChartsNotFetchedSaySo) {
  CPrintReceiptModel model = Opened();
  // Set after opening, so only the visit fetch fails. The message is then a fixed sentence, not
  // the error-code text that opening failures give.
  m_data.failVisits = 17;
  std::string message;
  EXPECT_FALSE(model.SelectSingle(message));
  EXPECT_EQ(message, "カルテデータ取得に失敗しました。");
}

TEST_F(PrintReceiptModelTest, ChecksMoveTheTotalsAndSaySo) {
  CPrintReceiptModel model = Opened();
  std::string message;
  ASSERT_TRUE(model.SelectPeriod(message));
  struct Step {
    const char* name;
    int row;
    bool checked;
    std::vector<std::string> totals;
    std::string speech;
  };
  // The steps build on each other. Unchecking row 1 takes off 2500 and 200, leaving 5000, 500 and
  // 0; with it checked again, unchecking row 0 takes off 3000 and 500, leaving 4500, 0 and 200.
  // Setting a check to the state it already has says nothing.
  const Step steps[] = {
      {"uncheck the second", 1, false, {"5000", "500", "0"}, "チェックをはずしました"},
      {"no change", 1, false, {"5000", "500", "0"}, ""},
      {"check it again", 1, true, {"7500", "500", "200"}, "チェックをつけました"},
      {"uncheck the first", 0, false, {"4500", "0", "200"}, "チェックをはずしました"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(model.SetRowCheck(s.row, s.checked), s.speech) << s.name;
    EXPECT_EQ((std::vector<std::string>{model.totals[0], model.totals[1], model.totals[2]}), s.totals) << s.name;
  }
  // Row 0 is unchecked at this point and the other two are checked. Checking it gives 3000, not
  // 7500, so the amount is added to the total as it stands, with empty counting as zero, and the
  // rows are not summed afresh.
  for (std::string& t : model.totals) t.clear();
  EXPECT_EQ(model.SetRowCheck(0, true), "") << "all totals were empty: nothing is said";
  EXPECT_EQ(model.totals[0], "3000");
}

TEST_F(PrintReceiptModelTest, ColumnsOfTheChiefComplaintAndTheAdditionalItem) {
  CPrintReceiptModel model = Opened();
  std::string message;
  ASSERT_TRUE(model.SelectPeriod(message));
  const auto headers = [&] {
    std::vector<std::string> h;
    for (const ReceiptListColumn& c : model.Columns()) h.push_back(c.header);
    return h;
  };
  model.SetChiefComplaint(true);
  std::string speech;
  ASSERT_TRUE(model.SelectAdditional(3, speech, message)) << message;
  EXPECT_EQ(speech, "再診/経過/所見");
  // The chief complaint choice adds two columns, the complaint and the visit type, and the
  // additional item stays last.
  EXPECT_EQ(headers(), (std::vector<std::string>{"診療日", "治療代", "往診料", "雑費", "主訴・病名", "種類",
                                                 "再診/経過/所見"}));
  EXPECT_EQ(model.Columns().back().align, dt::kLeft);
  EXPECT_EQ(model.RowCells(0), (std::vector<std::string>{"2023/04/01", "3000", "500", "0", "腰痛", "初診", ""}))
      << "a return-visit item stays empty in a first visit";
  EXPECT_EQ(model.RowCells(1).back(), "改善");
  model.SetChiefComplaint(false);
  EXPECT_EQ(headers(), (std::vector<std::string>{"診療日", "治療代", "往診料", "雑費", "再診/経過/所見"}));

  ASSERT_TRUE(model.SelectAdditional(1, speech, message)) << message;
  EXPECT_EQ(model.Columns().back().align, dt::kRight);
  EXPECT_EQ(model.RowCells(0).back(), "62") << "the first visit's item comes from its first-visit chart";
  EXPECT_EQ(model.RowCells(1).back(), "") << "a first-visit item stays empty in a return visit";

  ASSERT_TRUE(model.SelectAdditional(0, speech, message));
  EXPECT_EQ(speech, "なし");
  EXPECT_EQ(headers().size(), 4u);

  // The same item was selected successfully above, so the failure shows that selecting it fetches
  // the first-visit charts again.
  m_data.iniDovras.clear();
  EXPECT_FALSE(model.SelectAdditional(1, speech, message));
  EXPECT_EQ(message, "エラー 26");
}

TEST_F(PrintReceiptModelTest, TheRequestChecksTheDatesAndTheRows) {
  struct Case {
    const char* name;
    std::string issueYear;
    std::string startMonth;
    std::string endDay;
    bool uncheckAll;
    std::string message;
  };
  const Case cases[] = {
      {"an empty issue year", "", "1", "31", false, "発行日の入力に誤りがあります。"},
      {"a start month 13", "2024", "13", "31", false, "印刷対象期間の開始日の入力に誤りがあります。"},
      {"an end day 32", "2024", "1", "32", false, "印刷対象期間の終了日の入力に誤りがあります。"},
      {"nothing checked", "2024", "1", "31", true, "チェックされた行がありません。"},
      {"all well", "2024", "1", "31", false, ""},
  };
  for (const Case& c : cases) {
    CPrintReceiptModel model = Opened();
    std::string message;
    ASSERT_TRUE(model.SelectPeriod(message));
    // The fields are changed after the rows were loaded, so each case keeps the checked 2023 rows
    // and only the altered value can cause its message.
    model.issue[0] = c.issueYear;
    model.start[1] = c.startMonth;
    model.end[2] = c.endDay;
    if (c.uncheckAll)
      for (int i = 0; i < model.RowCount(); ++i) model.SetRowCheck(i, false);
    ReceiptRequest request;
    EXPECT_EQ(model.BuildRequest(request, message), c.message.empty()) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
  CPrintReceiptModel model = Opened();
  std::string message;
  ASSERT_TRUE(model.SelectPeriod(message));
  model.title = "お預かり証";
  model.SetRowCheck(1, false);
  std::string speech;
  ASSERT_TRUE(model.SelectAdditional(2, speech, message));
  // Unchecking again does no harm if the row is still unchecked, and keeps visit 41 out of the
  // request even if selecting the item had checked it.
  model.SetRowCheck(1, false);
  model.ToggleSort();
  ReceiptRequest request;
  ASSERT_TRUE(model.BuildRequest(request, message)) << message;
  EXPECT_EQ(request.title, "お預かり証");
  EXPECT_EQ(request.issueDate, "2024年 7月 9日");
  EXPECT_EQ(request.proviso, "但し、2023/01/01～2023/12/31の治療代として");
  EXPECT_EQ(request.additionalItemPath, "再診/経過/回数");
  EXPECT_EQ(request.additionalItemKind, kKindShort);
  // These are visit ids, not row positions: newest first after the toggle, with the unchecked 41
  // left out.
  EXPECT_EQ(request.checkedRows, (std::vector<int>{42, 40})) << "checked rows in list order";
  std::vector<std::string> cells;
  ASSERT_TRUE(model.FindListRow(42, cells));
  // The cells follow the columns now shown, so the additional item comes last, empty because visit
  // 42 has no 回数.
  EXPECT_EQ(cells, (std::vector<std::string>{"2023/12/31", "2000", "0", "0", ""}));
  EXPECT_FALSE(model.FindListRow(99, cells));
}

}  // namespace
