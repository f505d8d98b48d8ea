// The dialogs as widgets on the offscreen screen: where the focus starts,
// that every control a key can reach has a name without an access-key mark,
// that Enter in a one-line box runs the default button, and that a refused
// value keeps the dialog open with the focus on the field to mend.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

#include "AppTestSupport.h"
#include "AppointTestHost.h"
#include "AppointDialogHost.h"
#include "AppointDlg.h"
#include "AppointRequest.h"
#include "ColourSettingsDlg.h"
#include "DateDialogs.h"
#include "DateLimits.h"
#include "KeyFeed.h"
#include "PersonListDialog.h"
#include "PersonRequest.h"
#include "ScreenAppContext.h"
#include "ScreenLook.h"
#include "SearchDialog.h"
#include "ZezidiruErrorText.h"
#include "ZvSettingInfoBase.h"
#include "tests/LookCheck.h"

namespace {

// Never connected: the dialogs open without a server.
using Host = appttest::AppointTestHost;

class DialogWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    SetAppContext(&context);
    context.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
  }
  void TearDown() override { SetAppContext(nullptr); }

  // Shows the dialog as DoModal would and waits until it has the keyboard.
  static bool Up(QDialog& dialog) {
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog, 5000);
  }
  static void Key(const char* name) { EXPECT_TRUE(CKeyFeed::Type(QString::fromUtf8(name))) << name; }
  static void Keys(const QString& text) {
    for (const QChar c : text) CKeyFeed::Type(QString(c));
  }

  // Every dialog of the program, with the control that gets the focus.
  struct Screen {
    const char* name;
    std::function<std::unique_ptr<CAppointDialogBase>()> make;
    int focusId;
  };
  std::vector<Screen> Screens() {
    return {
        {"appointment, time first", [this] { return std::make_unique<CAppointDlg>(host, nullptr, 0, 0); },
         CAppointDlg::kIdTime},
        {"appointment from the remarks column", [this] { return std::make_unique<CAppointDlg>(host, nullptr, 1, 6); },
         CAppointDlg::kIdMemo},
        {"search", [this] { return std::make_unique<CSearchDialog>(host, nullptr); }, CSearchDialog::kIdText},
        {"go to a day", [] { return std::make_unique<CMoveDateDlg>(nullptr, CMoveDateModel::kDay); },
         CMoveDateDlg::kIdYear},
        {"go to a month", [] { return std::make_unique<CMoveDateDlg>(nullptr, CMoveDateModel::kMonth); },
         CMoveDateDlg::kIdYear},
        {"closed days", [] { return std::make_unique<CKyusinSettingsDlg>(nullptr); }, CKyusinSettingsDlg::kIdKind},
        {"colours", [this] { return std::make_unique<CSchColorSettingsDlg>(settings.ini, nullptr); }, 1013},
        {"customer list",
         [this] {
           return std::make_unique<CPersonListDialog>(
               host, nullptr, std::vector<CPerson>{appttest::Patient("山田", "ヤマダ"), appttest::Patient("青木", "アオキ")});
         },
         CPersonListDialog::kIdList},
    };
  }

  // The program's context; its zoom table is on only where a test asks.
  struct Context : CScreenAppContext {
    CZvSettingInfoBase* ZoomSettings() override { return zoom; }
    CZvSettingInfoBase* zoom = nullptr;
  };

  appttest::SettingsFile settings{"dialog-widgets"};
  Host host{settings.ini};
  Context context;
  std::vector<std::string> boxes;
};

// The name a screen reader says for a control: the label that names it
// (Orca prefers it), else its own name.
std::string HeardName(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  if (!iface) return std::string();
  std::string labels;
  for (const auto& [label, relation] : iface->relations(QAccessible::Label))
    labels += label->text(QAccessible::Name).toStdString();
  return labels.empty() ? iface->text(QAccessible::Name).toStdString() : labels;
}

TEST_F(DialogWidgetsTest, FocusStartsWhereTheDialogSaysAndEveryControlHasAPlainName) {
  for (const Screen& c : Screens()) {
    std::unique_ptr<CAppointDialogBase> dialog = c.make();
    ASSERT_TRUE(Up(*dialog)) << c.name;
    QWidget* focus = QApplication::focusWidget();
    QWidget* expected = dialog->GetDlgItem(c.focusId);
    ASSERT_NE(expected, nullptr) << c.name;
    EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus)) << c.name;
    EXPECT_NE(focus, &dialog->m_btnCancel) << c.name;
    std::set<std::string> heard;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      // A box's own edit field is read as the box's value (below).
      if (!w->isVisibleTo(dialog.get()) || w->focusPolicy() == Qt::NoFocus || qobject_cast<QLineEdit*>(w->parent()) ||
          qobject_cast<QComboBox*>(w->parent()))
        continue;
      const QString name = w->accessibleName().isEmpty() && qobject_cast<QAbstractButton*>(w)
                               ? qobject_cast<QAbstractButton*>(w)->text()
                               : w->accessibleName();
      EXPECT_FALSE(name.isEmpty()) << c.name << ": " << w->metaObject()->className();
      EXPECT_FALSE(w->accessibleName().contains('&')) << c.name << ": " << w->accessibleName().toStdString();
      // A box's list takes the focus while open: it is read by the box's name.
      if (auto* box = qobject_cast<QComboBox*>(w)) {
        EXPECT_EQ(HeardName(box->view()), HeardName(box)) << c.name << ": " << box->accessibleName().toStdString();
        if (box->isEditable() && !box->currentText().isEmpty()) {
          EXPECT_NE(HeardName(box), box->currentText().toStdString()) << c.name << ": named by its value";
        }
      }
      // No two controls sound alike. (The colour dialog's fields for the text
      // and the background colour are told apart by their own speech.)
      if (std::string(c.name) == "colours") continue;
      EXPECT_TRUE(heard.insert(HeardName(w)).second) << c.name << ": two controls heard as " << HeardName(w);
    }
    dialog->close();
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogWidgetsTest, EnterInAOneLineBoxRunsTheDefaultButton) {
  CMoveDateDlg month(nullptr, CMoveDateModel::kMonth);
  month.m_date = OleDateTime(2026, 5, 20, 0, 0, 0);
  ASSERT_TRUE(Up(month));
  EXPECT_FALSE(month.m_edits[2].isVisible()) << "a month has no day";
  Key("Tab");
  Keys("8");
  Key("Return");
  EXPECT_EQ(month.result(), IDOK);
  EXPECT_EQ(month.m_date, OleDateTime(2026, 8, 1, 0, 0, 0));

  // A refused range keeps the dialog open, says why, and sends the focus
  // to the field to mend.
  CKyusinSettingsDlg range(nullptr);
  range.m_start = OleDateTime(2079, 12, 1, 0, 0, 0);
  range.m_end = OleDateTime(2079, 12, 31, 0, 0, 0);
  ASSERT_TRUE(Up(range));
  range.m_edits[3].setFocus();
  range.m_edits[3].selectAll();
  Keys("2080");
  Key("Return");
  EXPECT_EQ(range.result(), 0) << "still open";
  EXPECT_EQ(boxes, std::vector<std::string>{DateLimits::RangeMessage(1970, 2079)});
  EXPECT_TRUE(range.m_edits[3].hasFocus()) << "the end year";
  range.close();

  // The appointment dialog: a name of blanks only is refused in the name box.
  boxes.clear();
  CAppointDlg appoint(host, nullptr, CAppointDlgModel::kRegister, CAppointDlgModel::kName);
  appoint.m_model.date = OleDateTime(2026, 5, 20, 0, 0, 0);
  ASSERT_TRUE(Up(appoint));
  Keys("　");
  Key("Return");
  EXPECT_EQ(appoint.result(), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{CAppointDlgModel::kNoName});
  EXPECT_TRUE(appoint.BoxAt(CAppointDlgModel::kName).isAncestorOf(QApplication::focusWidget()) ||
              appoint.BoxAt(CAppointDlgModel::kName).hasFocus());
  appoint.close();
}

// Every text shows whole and every field stands out, at the program's zoom
// and at the largest its keys reach.
TEST_F(DialogWidgetsTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  InstallScreenLook();
  CZvSettingInfoBase table;
  table.Initialize();
  context.zoom = &table;
  for (const Screen& s : Screens()) {
    std::unique_ptr<CAppointDialogBase> dialog = s.make();
    std::vector<std::string> faults = looktest::FaultsAtEveryZoom(*dialog, std::string("appointment-") + s.name);
    appttest::DropGivenEnglish(faults);
    EXPECT_TRUE(faults.empty()) << s.name << ":\n" << looktest::Listed(faults);
    dialog->close();
  }
  // The search's grid with a patient's appointments listed: every header and
  // cell whole at both zooms.
  table.Initialize();
  CSearchDialog search(host, nullptr);
  search.show();
  const std::vector<std::vector<std::string>> rows = {
      {"2026年05月20日", "10:30", "初診", "腰痛、右膝の痛みも診てほしいとのこと"},
      {"2026年12月31日", "17:00", "再診", ""}};
  search.m_grid.SetRows(static_cast<long>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      search.m_grid.SetTextMatrix(static_cast<long>(r) + 1, static_cast<long>(c), rows[r][c]);
  const std::vector<std::string> listed = looktest::FaultsAtEveryZoom(search, "appointment-search-listed");
  EXPECT_TRUE(listed.empty()) << looktest::Listed(listed);
  search.close();
  context.zoom = nullptr;
}

}  // namespace
