// The one look of the programs: colours that keep every field visible, the
// focus mark, Japanese message-box buttons, and the shared dialogs checked as
// a user who sees a little sees them, at the smallest and largest zoom.
#include "LookCheck.h"
#include "ScreenLook.h"
#include "ScreenMessageBoxService.h"
#include "ScreenSupport.h"
#include "ScreenTestSupport.h"
#include "ZvColorSettingDlg.h"
#include "ZvVLoginDlg.h"
#include "ZvVPasswordSettingDlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The first three pairs already contrast strongly; the last two lie below 3:1 (about 1.3 and
// exactly 1), so FrameColorOn has to find another colour for them.
TEST(LookColours, FramesAndDisabledTextStandOutOnAnyBackground) {
  struct Case {
    const char* name;
    QColor text, back;
  } cases[] = {
      {"white on black", Qt::white, Qt::black},
      {"black on white", Qt::black, Qt::white},
      {"yellow on navy", QColor(255, 255, 0), QColor(0, 0, 128)},
      {"grey on grey (text the user can hardly read)", QColor(120, 120, 120), QColor(100, 100, 100)},
      {"text as the background", QColor(200, 30, 30), QColor(200, 30, 30)},
  };
  for (const Case& c : cases) {
    const QColor frame = FrameColorOn(c.text, c.back);
    EXPECT_GE(ContrastRatio(frame, c.back), 3.0) << c.name;
    // The text colour must come back unchanged only where it reaches 3:1 by itself. Yellow on navy
    // does, at about 15:1; the two weak pairs skip this and need only pass the frame check above.
    if (ContrastRatio(c.text, c.back) >= 3.0) {
      EXPECT_EQ(frame, c.text) << c.name << ": the user's own colour";
    }
    const QColor disabled = DisabledColorOn(c.text, c.back);
    // Disabled text need not be easier to read than the normal text: white on black asks for 4.5,
    // grey on grey only for its own 1.3.
    EXPECT_GE(ContrastRatio(disabled, c.back), std::min(4.5, ContrastRatio(c.text, c.back))) << c.name;
  }
  // The two ends of the contrast scale: (1 + 0.05) / (0 + 0.05) = 21 for white and black, 1 for
  // equal colours. The limits used above depend on this scale.
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::black), 1.0, 0.01);
}

class LookScreens : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A skip in the base SetUp returns from that function only, so it is asked for here before the
    // look is installed.
    if (IsSkipped()) return;
    InstallScreenLook();
  }
  // FaultsAtEveryZoom leaves the dialog shown, so it is hidden here before the faults are handed
  // back.
  std::vector<std::string> FaultsAtBothSizes(CZvVDialogBase& dialog, const std::string& name) {
    std::vector<std::string> faults = looktest::FaultsAtEveryZoom(dialog, name);
    dialog.hide();
    return faults;
  }
};

TEST_F(LookScreens, SharedDialogsShowTheirTextsAndFramesAtEveryZoom) {
  struct Screen {
    const char* name;
    // A maker instead of a finished dialog: each one is built in its own turn of the loop and
    // destroyed before the next is made.
    std::function<std::unique_ptr<CZvVDialogBase>()> make;
  } screens[] = {
      {"colours", [] { return std::make_unique<CZvColorSettingDlg>(); }},
      {"login", [] { return std::make_unique<CZvVLoginDlg>(nullptr, "Test"); }},
      {"password", [] { return std::make_unique<CZvVPasswordSettingDlg>(nullptr, "Test"); }},
  };
  for (const Screen& s : screens) {
    const std::unique_ptr<CZvVDialogBase> dialog = s.make();
    const std::vector<std::string> faults = FaultsAtBothSizes(*dialog, s.name);
    EXPECT_TRUE(faults.empty()) << s.name << ":\n" << looktest::Listed(faults);
  }
}

TEST_F(LookScreens, FocusedFieldCarriesAMarkTheOthersDoNot) {
  QWidget window;
  ApplyAppColors(&window);
  window.resize(200, 80);
  // Declared after their parent, the fields are destroyed before it and leave its child list;
  // otherwise the window would delete objects that live on the stack.
  QLineEdit first(&window), second(&window);
  first.setGeometry(10, 10, 150, 24);
  second.setGeometry(10, 44, 150, 24);
  // Without an active window the field cannot take keyboard focus, and the pictures below would
  // prove nothing.
  ASSERT_TRUE(ShowActive(window));
  first.setFocus();
  Pump();
  const QImage focused = first.grab().toImage();
  const QImage resting = second.grab().toImage();
  // Two pixels in from the edge: the mark is there, the resting field is plain inside.
  const QColor back = ColorFromRef(AppBackColor());
  // Both fields are empty and of equal size, so the middle of the third pixel row holds no text,
  // only the mark or the plain inside.
  EXPECT_GE(ContrastRatio(QColor(focused.pixel(focused.width() / 2, 2)), back), 3.0);
  EXPECT_LT(ContrastRatio(QColor(resting.pixel(resting.width() / 2, 2)), back), 1.5);
  const std::vector<std::string> faults = looktest::LookFaults(window);
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

TEST_F(LookScreens, MessageBoxButtonsSpeakJapanese) {
  CScreenMessageBoxService boxes;
  struct Case {
    unsigned type;
    std::vector<std::string> captions;
  } cases[] = {
      {mb::kOk, {"OK"}},
      {mb::kOkCancel, {"OK", "キャンセル"}},
      {mb::kYesNo, {"はい", "いいえ"}},
      {mb::kYesNoCancel, {"はい", "いいえ", "キャンセル"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    std::vector<std::string> faults;
    auto* timer = new QTimer;
    int tries = 0;
    // Show blocks until the box is closed, so the box is read from this timer while it is open.
    // The results go by reference into locals of this turn of the loop.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Gives up on the 201st tick, after about two seconds; the captions then stay empty and the
      // comparison below fails.
      if (box || ++tries > 200) {
        if (box) {
          for (QAbstractButton* b : box->buttons()) seen.push_back(b->text().toStdString());
          faults = looktest::LookFaults(*box);
          // Closing the box lets Show return, so captions and faults are gathered before this.
          box->reject();
        }
        // Deletion is deferred because the timer is still in the middle of its own timeout signal.
        timer->deleteLater();
      }
    });
    timer->start(10);
    boxes.Show(nullptr, "確認します。", "確認", c.type);
    // The order of the buttons may differ with the platform's style, so both lists are sorted and
    // only the captions count.
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> want = c.captions;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want) << c.type;
    EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
  }
}

// The colour sets the checks run in: the default and a second one.
struct ColourSet {
  const char* name;
  int text, back;  // COLORREF
};
// A COLORREF keeps red in its lowest byte: 0x00FFFF is red and green at full, yellow, and 0x800000
// is blue at 128, navy.
constexpr ColourSet kColourSets[] = {{"default", 0xFFFFFF, 0x000000}, {"yellow-on-navy", 0x00FFFF, 0x800000}};

// Drop-down lists, groups, scroll bars and a selected row in the user's
// colours: each stands out as far as the fields do.
TEST_F(LookScreens, ListsGroupsAndScrollBarsKeepTheUsersColours) {
  for (const ColourSet& set : kColourSets) {
    // The colours are stored before ApplyAppColors, so the window is built in this set.
    m_settings.SetFontColor(set.text);
    m_settings.SetBackColor(set.back);
    QWidget window;
    ApplyAppColors(&window);
    window.resize(420, 300);
    QComboBox list(&window);
    list.addItems({"男", "女"});
    list.setGeometry(10, 10, 160, 30);
    QComboBox typed(&window);
    typed.setEditable(true);
    typed.addItems({"会社員"});
    typed.setGeometry(10, 50, 160, 30);
    QGroupBox group("種類", &window);
    group.setGeometry(190, 10, 200, 100);
    QListWidget rows(&window);
    // Thirty rows cannot fit into a height of 160 pixels, which brings up the scroll bar to be
    // checked.
    for (int i = 0; i < 30; ++i) rows.addItem(QString("患者 %1").arg(i + 1));
    rows.setGeometry(10, 120, 380, 160);
    rows.setCurrentRow(2);
    ASSERT_TRUE(ShowActive(window));
    for (QWidget* focused : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&rows)}) {
      focused->setFocus();
      Pump();
      const std::vector<std::string> faults = looktest::LookFaults(window);
      // Both focus turns write to the same picture name, so the one kept shows the focus on the
      // rows.
      looktest::SaveShot(window, std::string("controls-") + set.name);
      EXPECT_TRUE(faults.empty()) << set.name << ", focus on " << focused->metaObject()->className() << ":\n"
                                  << looktest::Listed(faults);
    }
  }
}

// A message box is one of the program's dialogs: the user's colours and the
// dialogs' text size.
TEST_F(LookScreens, MessageBoxesTakeTheUsersColoursAndTheDialogsSize) {
  // A program whose dialogs stand at 14 points.
  class ScaledContext : public screentest::ScreenContext {
   public:
    // A text of 9 points times 14/9 gives the 14 points expected below.
    double DialogScale() override { return 14.0 / 9.0; }
  } scaled;
  // The fixture's own settings are shared, so colours set through m_settings also reach this
  // context.
  scaled.voice = m_context.voice;
  scaled.settings = m_context.settings;
  scaled.zoom = m_context.zoom;
  SetAppContext(&scaled);
  CScreenMessageBoxService boxes;
  for (const ColourSet& set : kColourSets) {
    m_settings.SetFontColor(set.text);
    m_settings.SetBackColor(set.back);
    std::vector<std::string> faults;
    QColor back;
    int points = 0;
    auto* timer = new QTimer;
    int tries = 0;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box || ++tries > 200) {
        if (box) {
          looktest::SaveShot(*box, std::string("message-box-") + set.name);
          faults = looktest::LookFaults(*box);
          for (const std::string& f : looktest::TextSizeFaults(*box, 14)) faults.push_back(f);
          // Colour and size are copied out while the box is open. If none appears, the colour
          // stays invalid and the size 0, and the checks after Show fail.
          back = looktest::BackgroundOf(*box);
          points = box->font().pointSize();
          box->reject();
        }
        timer->deleteLater();
      }
    });
    timer->start(10);
    boxes.Show(nullptr, "保存しますか？", "確認", mb::kYesNoCancel | mb::kIconQuestion);
    EXPECT_EQ(back, ColorFromRef(set.back)) << set.name;
    EXPECT_EQ(points, 14) << set.name;
    EXPECT_TRUE(faults.empty()) << set.name << ":\n" << looktest::Listed(faults);
  }
  // The scaled context is a local, so the fixture's one is put back before it goes. The checks
  // above are EXPECTs, which carry on after a failure, so this line is still reached.
  SetAppContext(&m_context);
}

}  // namespace
