// What each dialog says as it opens, with the suite's own reader, and where
// the focus goes: straight to the control it starts on, which a screen
// reader that reads the focus (Orca) then reads once, with no other control
// read on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include <functional>
#include <memory>
#include <set>

#include "AppTestSupport.h"
#include "AppointTestHost.h"
#include "ColourSettingsDlg.h"
#include "DateDialogs.h"
#include "OleDate.h"
#include "PersonListDialog.h"
#include "PersonRequest.h"
#include "ScreenTestSupport.h"
#include "SearchDialog.h"

namespace {

// Notes which control of the window holds the focus as the window shows.
class FocusAtShow : public QObject {
 public:
  explicit FocusAtShow(QWidget* window) : m_window(window) { window->installEventFilter(this); }
  QWidget* focus = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Show && !focus) focus = m_window->focusWidget();
    return false;
  }

 private:
  QWidget* m_window;
};

class DialogSpeechTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    ScreenFixture::SetUp();
  }

  appttest::SettingsFile settings{"dialog-speech"};
  appttest::AppointTestHost host{settings.ini};
};

TEST_F(DialogSpeechTest, EachDialogOpensSayingWhereTheFocusStartsOnce) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CAppointDialogBase>()> make;
    int focusId;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"go to a day",
       [] {
         auto dialog = std::make_unique<CMoveDateDlg>(nullptr, CMoveDateModel::kDay);
         dialog->m_date = OleDateTime(2026, 5, 20, 0, 0, 0);
         return dialog;
       },
       CMoveDateDlg::kIdYear, {"Year 2026"}},
      {"closed days", [] { return std::make_unique<CKyusinSettingsDlg>(nullptr); }, CKyusinSettingsDlg::kIdKind, {}},
      {"colours", [this] { return std::make_unique<CSchColorSettingsDlg>(settings.ini, nullptr); }, 1013, {}},
      {"customer list",
       [this] {
         return std::make_unique<CPersonListDialog>(
             host, nullptr, std::vector<CPerson>{appttest::Patient("山田", "ヤマダ"), appttest::Patient("青木", "アオキ")});
       },
       CPersonListDialog::kIdList, {"顧客情報は2件です。"}},
      {"search", [this] { return std::make_unique<CSearchDialog>(host, nullptr); }, CSearchDialog::kIdText,
       {"名前またはフリガナの文字入力または選択　"}},
  };
  for (const Case& c : cases) {
    Spoken();
    std::vector<QWidget*> focused;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, [&focused](QWidget*, QWidget* now) { focused.push_back(now); });
    std::unique_ptr<CAppointDialogBase> dialog = c.make();
    dialog->setModal(true);  // as DoModal shows it
    const FocusAtShow atShow(dialog.get());
    ASSERT_TRUE(ShowActive(*dialog)) << c.name;
    Pump();
    QObject::disconnect(watch);
    QWidget* start = dialog->GetDlgItem(c.focusId);
    ASSERT_NE(start, nullptr) << c.name;
    // Placed before the window shows: a reader hears no control before it.
    EXPECT_TRUE(atShow.focus == start || start->isAncestorOf(atShow.focus)) << c.name;
    ASSERT_FALSE(focused.empty()) << c.name;
    for (QWidget* w : focused)
      EXPECT_TRUE(w == start || start->isAncestorOf(w))
          << c.name << ": the focus passed " << (w ? w->metaObject()->className() : "nothing");
    const std::vector<std::string> said = Spoken();
    EXPECT_EQ(said, c.said) << c.name;
    dialog->close();
    Pump();
  }
}

}  // namespace
