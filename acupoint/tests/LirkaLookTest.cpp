// The acupoint program's windows as a user who sees a little sees them: every
// text whole, every field framed, nothing left in English.
#include "LirkaScreenFixture.h"

#include "DataListDlg.h"
#include "KeySearchDlg.h"
#include "LirkaDlg.h"
#include "NameListDlg.h"
#include "SyutisyouListDlg.h"
#include "ZvColorSettingDlg.h"
#include "tests/LookCheck.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace {

using namespace lirkatest;

// The fixture loads the shipped data once per test, so the dialogs built in the tests below find
// their lists filled. Faults runs the same steps on any window that a plain show() brings up.
class LirkaLook : public LirkaScreens {
 protected:
  void SetUp() override {
    LirkaScreens::SetUp();
    // A skip or fatal failure in the base SetUp returns only to this point, so without the check
    // MakeApp would run on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    MakeApp();
    ASSERT_TRUE(app->InitData());
  }
  // The faults of a window, shown as the program shows it.
  std::vector<std::string> Faults(QWidget& window, const std::string& name) {
    // The window is measured only after its events are pumped, because layout and painting settle
    // there. It is hidden again before the next one comes up.
    window.show();
    Pump();
    looktest::SaveShot(window, name);
    std::vector<std::string> faults = looktest::LookFaults(window);
    window.hide();
    Pump();
    return faults;
  }
};

TEST_F(LirkaLook, EveryWindowShowsItsTextsAndFrames) {
  struct Screen {
    const char* name;
    // Factories put off building each window until its turn, and the unique_ptr in the loop
    // destroys it before the next one is made.
    std::function<std::unique_ptr<QWidget>()> make;
  } screens[] = {
      {"lirka-main", [&] { return std::make_unique<CLirkaDlg>(*app); }},
      {"lirka-point-search", [&] { return std::make_unique<CKetumeiSrchDlg>(*app, nullptr); }},
      {"lirka-indication-search", [&] { return std::make_unique<CSyutisyouSrchDlg>(*app, nullptr); }},
      {"lirka-check-list", [&] { return std::make_unique<CSyutisyouListDlg>(*app, nullptr); }},
      {"lirka-meridians", [&] { return std::make_unique<CKeirakuSelectDlg>(*app, nullptr); }},
      {"lirka-flows", [&] { return std::make_unique<CRucyuSelectDlg>(*app, nullptr); }},
      {"lirka-colours", [&] { return std::make_unique<CZvColorSettingDlg>(); }},
  };
  for (const Screen& s : screens) {
    const std::unique_ptr<QWidget> window = s.make();
    const std::vector<std::string> faults = Faults(*window, s.name);
    EXPECT_TRUE(faults.empty()) << s.name << ":\n" << looktest::Listed(faults);
  }
}

TEST_F(LirkaLook, ResultListShowsItsTextsAndFrames) {
  AnaDataArray found;
  ASSERT_EQ(app->AnaData().SearchKetumei("ﾁｭｳﾌ", found), 0);
  QPointer<CDataListDlg> list = new CDataListDlg();
  // ShowResult brings the list up itself, so this test does not go through Faults.
  list->ShowResult(datalist::kPointName, "ﾁｭｳﾌ", found, Qt::WindowNoState);
  Pump();
  looktest::SaveShot(*list, "lirka-result-list");
  const std::vector<std::string> faults = looktest::LookFaults(*list);
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
  delete list.data();
}

}  // namespace
