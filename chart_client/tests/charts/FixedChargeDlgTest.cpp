// The fixed-charge dialog with keys: amounts typed for one kind stay with it
// when the kind changes, OK sends them, and the caption names the patient.
#include <QApplication>
#include <QTest>

#include <map>

#include "ClientTestSupport.h"
#include "FixedChargeDlg.h"
#include "MessageBoxService.h"

namespace {

// Drives the dialog with real key events against an in-memory host, so no server is needed. The
// host hands out the amounts a test puts in its lists and records what the dialog's OK sends.
// Kinds count from 1 while the dialog's list counts rows from 0, so row 2 shows kind 3. A second
// test looks at the same dialog's layout at each zoom.
class RecordingHost : public IFixedChargeHost {
 public:
  int GetPerson(int, CPerson& person) override {
    person["名前"].SetValueFromText(kKindText, "佐藤");
    return 0;
  }
  int GetCharges(int, int kind, std::vector<int>& values) override {
    // Indexing the map makes an empty list for a kind the test did not fill, so loading that kind
    // succeeds with no amounts.
    values = lists[kind];
    return 0;
  }
  int UpdateCharges(int, int kind, const std::vector<int>& values) override {
    sent.push_back({kind, values});
    return 0;
  }
  std::string ErrorText(int code) override { return std::to_string(code); }
  std::map<int, std::vector<int>> lists;
  std::vector<std::pair<int, std::vector<int>>> sent;
};

class FixedChargeDlgTest : public clienttest::ContextFixture {
 protected:
  static void Pump() {
    // Showing a window or moving the focus can post further events, so one pass may not be enough.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  RecordingHost host;
};

TEST_F(FixedChargeDlgTest, TypedAmountsStayWithTheirKindAndOkSendsThem) {
  host.lists[3] = {150};
  FixedChargeModel model(4, host);
  ASSERT_TRUE(model.Load());
  CFixedChargeDlg dialog(nullptr, model);
  dialog.show();
  Pump();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "佐藤さんの固定料金設定");
  EXPECT_EQ(dialog.ChargesBox().Text(), "");
  dialog.ChargesBox().setFocus();
  Pump();
  QTest::keyClicks(&dialog.ChargesBox(), "3000");
  QTest::keyClick(&dialog.ChargesBox(), Qt::Key_Return);
  QTest::keyClicks(&dialog.ChargesBox(), "25x00");
  EXPECT_EQ(dialog.ChargesBox().Text(), "3000\n2500") << "letters are refused, Enter makes a line";
  dialog.KindList().setFocus();
  Pump();
  dialog.KindList().setCurrentIndex(2);
  Pump();
  EXPECT_EQ(dialog.ChargesBox().Text(), "150");
  dialog.KindList().setCurrentIndex(0);
  Pump();
  EXPECT_EQ(dialog.ChargesBox().Text(), "3000\n2500");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), IDOK);
  // Kind 3 was only looked at, yet it goes out too: one changed list makes OK send every list that
  // holds amounts.
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, std::vector<int>>>{{1, {3000, 2500}}, {3, {150}}}));
}

TEST_F(FixedChargeDlgTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  host.lists[1] = {3000, 4500};
  FixedChargeModel model(4, host);
  ASSERT_TRUE(model.Load());
  CFixedChargeDlg dialog(nullptr, model);
  const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, dialog, "fixed-charge");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
