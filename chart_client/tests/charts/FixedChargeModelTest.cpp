// The fixed-charge lists of one patient without the dialog: loading, the
// text of a list, what an edited text becomes, and what OK sends.
#include <gtest/gtest.h>

#include <map>

#include "ClientTestSupport.h"
#include "FixedChargeModel.h"

namespace {

// Checks the charge model against an in-memory host whose calls can be made to fail. A test fills
// the host's lists, loads a model, stores edited text and saves; the host then shows which kinds
// were sent and in what order. StoreText and ListText take a row counted from 0, while the host
// and Charges().List take a kind counted from 1. The context fixture supplies the trace and the
// message boxes that the failure test reads.
class FakeChargeHost : public IFixedChargeHost {
 public:
  int GetPerson(int id, CPerson& person) override {
    if (personResult) return personResult;
    person["ID"].SetValue(kKindLong, id);
    person["名前"].SetValueFromText(kKindText, "鈴木");
    return 0;
  }
  int GetCharges(int, int kind, std::vector<int>& values) override {
    if (kind == failGetKind) return 9;
    values = lists[kind];
    return 0;
  }
  int UpdateCharges(int, int kind, const std::vector<int>& values) override {
    // The attempt is recorded before the failure is decided, so a refused update still counts in
    // sent.
    sent.push_back({kind, values});
    if (kind == failUpdateKind) return 9;
    lists[kind] = values;
    return 0;
  }
  std::string ErrorText(int code) override { return "error " + std::to_string(code); }

  std::map<int, std::vector<int>> lists;
  std::vector<std::pair<int, std::vector<int>>> sent;
  // Zero turns a failure off; a kind number makes only that kind's call return 9.
  int personResult = 0, failGetKind = 0, failUpdateKind = 0;
};

class FixedChargeModelTest : public clienttest::ContextFixture {
 protected:
  FakeChargeHost host;
};

TEST_F(FixedChargeModelTest, EditedTextBecomesAmountsInTypedOrder) {
  struct Case {
    const char* text;
    std::vector<int> amounts;
  } cases[] = {
      {"3000\n2500", {3000, 2500}},
      {"100\n\n\n200\n", {100, 200}},
      {"100\r\n200", {100, 200}},
      {"100,200", {100, 200}},
      {"abc\n-5\n12円", {0, -5, 12}},
      {"", {}},
  };
  ASSERT_TRUE([&] {
    FixedChargeModel m(4, host);
    return m.Load();
  }());
  for (const Case& c : cases) {
    FixedChargeModel model(4, host);
    ASSERT_TRUE(model.Load());
    // Row 1 is kind 2, hence List(2) below. Line ends and commas both separate amounts and blank
    // lines add none. A line without a leading number becomes 0, and text after the digits is
    // dropped: "12円" gives 12.
    model.StoreText(1, c.text);
    const std::vector<std::int32_t>& list = model.Charges().List(2);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.amounts) << c.text;
  }
  FixedChargeModel model(4, host);
  model.StoreText(0, "100\n\n200");
  EXPECT_EQ(model.ListText(0), "100\n200") << "blank lines are gone on the next show";
}

TEST_F(FixedChargeModelTest, OkSendsTheListsThatHoldAmountsAndKeepsEmptiedOnes) {
  struct Case {
    const char* what;
    std::map<int, std::vector<int>> before;
    int index;
    const char* text;
    std::vector<std::pair<int, std::vector<int>>> sent;
  } cases[] = {
      {"a new list", {}, 0, "3000\n2500", {{1, {3000, 2500}}}},
      {"one change sends every list with amounts",
       {{1, {10}}, {3, {30}}},
       1,
       "20",
       {{1, {10}}, {2, {20}}, {3, {30}}}},
      {"no change sends nothing", {{1, {10}}}, 0, "10", {}},
      {"an emptied box keeps its amounts", {{1, {10}}, {2, {20}}}, 1, "", {}},
      {"a box of blank lines keeps its amounts", {{1, {10}}, {2, {20}}}, 1, "\n\n", {}},
      {"an empty list is not sent", {{2, {20}}}, 0, "", {}},
      {"a change beside an empty list", {{2, {20}}}, 1, "25", {{2, {25}}}},
  };
  for (const Case& c : cases) {
    // The host is shared by the cases and a successful update writes into its lists, so both lists
    // and record start afresh each time.
    host.lists = c.before;
    host.sent.clear();
    FixedChargeModel model(4, host);
    ASSERT_TRUE(model.Load()) << c.what;
    EXPECT_EQ(model.Caption(), "鈴木さんの固定料金設定");
    model.StoreText(c.index, c.text);
    // Save also succeeds when nothing needed sending, so true does not mean that an update took
    // place.
    EXPECT_TRUE(model.Save()) << c.what;
    EXPECT_EQ(host.sent, c.sent) << c.what;
  }
}

TEST_F(FixedChargeModelTest, FailuresAreTracedAndNameTheListsNotSaved) {
  host.failGetKind = 2;
  FixedChargeModel broken(4, host);
  EXPECT_FALSE(broken.Load());
  EXPECT_EQ(TraceCount("[CFixedChargeDlg::OnInitDialog] 固定料金取得失敗"), 1);
  host.failGetKind = 0;
  host.personResult = 3;
  EXPECT_FALSE(FixedChargeModel(4, host).Load());
  EXPECT_EQ(TraceCount("[CFixedChargeDlg::OnInitDialog] 個人情報取得失敗"), 1);
  host.personResult = 0;

  host.lists = {{1, {10}}, {3, {30}}};
  // Kind 1 is stored, kind 2 is refused and kind 3 is not tried. The message therefore names two
  // lists, the refused one and the one after it.
  host.failUpdateKind = 2;
  boxes.clear();
  FixedChargeModel model(4, host);
  ASSERT_TRUE(model.Load());
  model.StoreText(1, "20");
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(host.sent.size(), 2u) << "nothing is sent after the failure";
  EXPECT_EQ(TraceCount("[CFixedChargeDlg::OnOK] 固定料金保存失敗"), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "error 9\n\n保存されなかった固定料金：往診料、雑費");
}

}  // namespace
