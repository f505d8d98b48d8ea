// The search-condition dialog and the month dialogs of the summary as
// widgets: saved conditions come back into the rows, a field makes its value
// controls, OK keeps the dialog open on a missing value and stores the
// conditions once they are complete, and the month boxes answer Enter.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "ClientTestSupport.h"
#include "DovraIniFile.h"
#include "DovraSearchDlg.h"
#include "FakeTemplateCatalog.h"
#include "FirstMonthDlg.h"
#include "SummaryItemDlg.h"
#include "SummaryMonthDlg.h"
#include "WindowHelpers.h"

namespace {

using Texts = std::vector<std::string>;

// The program context with the test's settings file.
class SettingsContext : public clienttest::TestContext {
 public:
  // Null until SetUp fills it in; the context does not own the settings object.
  CZvInifileBase* Settings() override { return settings; }
  CDovraIniFile* settings = nullptr;
};

class SummaryDialogsTest : public ::testing::Test {
 protected:
  // The context must know its settings before it becomes the program's context, because the
  // dialogs look things up through that global.
  void SetUp() override {
    m_dir = testsupport::makeTempDir("summary-dialogs");
    m_ini.SetFilePath(m_dir + "/Dovra4.ini");
    m_context.settings = &m_ini;
    SetAppContext(&m_context);
    // Each message box is answered with OK at once and its text recorded, so no box can block the
    // test while it waits for a click.
    m_context.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
    m_context.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
    catalog.Add(2, "基本", {{"体重", kKindLong, "kg"}});
  }
  // The context is a member of the fixture, so the global pointer has to be cleared before the
  // fixture is destroyed.
  void TearDown() override { SetAppContext(nullptr); }

  std::string m_dir;
  SettingsContext m_context;
  CDovraIniFile m_ini;
  clienttest::FakeTemplateCatalog catalog;
  Texts boxes;
};

TEST_F(SummaryDialogsTest, SavedConditionsComeBackIntoTheRows) {
  CConditions saved;
  // The arguments are check, template, item, value, value type and comparison code. A date with
  // only its year is stored with 00 for month and day.
  saved.Add(1, "", "生年月日", "2024/00/00", 2, 4);
  saved.Add(0, "I\\基本", "体重", "60", 1, 2);
  saved.Add(1, "I\\消えた", "体重", "60", 1, 2);  // its template is gone
  saved.Add(0, "*", "*", "", -1, -1);
  saved.m_bMatchAny = 1;
  m_ini.SetSearchConditions(CDovraIniFile::kDataSearch, saved);

  CDovraSearchDlg dlg(catalog, m_ini);
  // The mode must be set before the dialog is shown, because it decides which of the two saved
  // lists fills the rows. Left alone, the dialog works with the summary's list.
  dlg.mode = CDovraSearchModel::kDataSearchMode;
  dlg.show();
  EXPECT_EQ(dlg.m_fields[0].currentText().toStdString(), "生年月日");
  // A date makes four controls: year, month, day and the comparison.
  ASSERT_EQ(dlg.ValueControls(0).size(), 4u);
  EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.ValueControls(0)[0])->text().toStdString(), "2024");
  // The stored 00 comes back as an empty box, not as a zero.
  EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.ValueControls(0)[1])->text().toStdString(), "");
  // Code 4 less 2 is entry 2 of the comparison box. The weight below was saved with code 2, which
  // is entry 0.
  EXPECT_EQ(qobject_cast<QComboBox*>(dlg.ValueControls(0)[3])->currentText().toStdString(), "以降");
  EXPECT_EQ(dlg.m_fields[1].currentText().toStdString(), "初診/基本/体重");
  EXPECT_FALSE(dlg.m_checks[1].isChecked());
  EXPECT_EQ(qobject_cast<QComboBox*>(dlg.ValueControls(1)[1])->currentText().toStdString(), "以下");
  EXPECT_EQ(dlg.m_fields[2].currentText().toStdString(), "未選択") << "a gone template leaves the row empty";
  EXPECT_TRUE(dlg.m_checks[2].isChecked()) << "with its saved check";
  EXPECT_TRUE(dlg.ValueControls(2).empty());
  EXPECT_EQ(dlg.m_comboLogic.currentIndex(), 1);
  // The last row with a field is row 1, since the row whose template is gone counts as empty. Rows
  // 0 to 2 are therefore open and row 3 is not.
  EXPECT_TRUE(dlg.m_fields[2].isEnabled()) << "one row after the last with a field";
  EXPECT_FALSE(dlg.m_fields[3].isEnabled());
  // The value controls carry their numbers and names.
  EXPECT_EQ(GetDlgCtrlID(dlg.ValueControls(1)[1]), 40011);
  EXPECT_EQ(dlg.ValueControls(0)[2]->accessibleName().toStdString(), "検索文字1 日のエディット");
}

TEST_F(SummaryDialogsTest, OkWaitsForAMissingValueThenStoresTheConditions) {
  CDovraSearchDlg dlg(catalog, m_ini);
  dlg.show();
  dlg.m_fields[0].setFocus();
  // One step down from the "not selected" entry. The key goes through the same path as a user's,
  // so the value controls and the tick appear without further calls.
  QTest::keyClick(&dlg.m_fields[0], Qt::Key_Down);  // 名前
  ASSERT_EQ(dlg.m_fields[0].currentText().toStdString(), "名前");
  ASSERT_EQ(dlg.ValueControls(0).size(), 1u);
  EXPECT_TRUE(dlg.m_checks[0].isChecked()) << "choosing a field ticks its row";
  EXPECT_TRUE(dlg.m_fields[1].isEnabled());

  dlg.OnOK();
  EXPECT_EQ(dlg.result(), 0) << "still open";
  EXPECT_EQ(boxes, (Texts{"名前を入力してください。"}));
  // Without an active window, as on a screenless test machine, Qt reports no focus widget at all,
  // so that case is accepted too.
  EXPECT_TRUE(dlg.ValueControls(0)[0]->hasFocus() || QApplication::focusWidget() == nullptr);

  qobject_cast<QLineEdit*>(dlg.ValueControls(0)[0])->setText("山田");
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), IDOK);
  ASSERT_EQ(dlg.conditions.m_personConditions.m_conditions.size(), 1u);
  EXPECT_EQ(dlg.conditions.m_personConditions.m_conditions[0].m_sValue, "山田");
  CConditions stored;
  m_ini.GetSearchConditions(CDovraIniFile::kSummarySearch, stored);
  // All five rows are stored, including the four without a field, so that each row finds its own
  // entry again.
  ASSERT_EQ(stored.m_conditions.size(), 5u);
  EXPECT_EQ(stored.m_conditions[0].m_sItem, "名前");
  CConditions other;
  m_ini.GetSearchConditions(CDovraIniFile::kDataSearch, other);
  EXPECT_TRUE(other.m_conditions.empty()) << "each mode keeps its own";

  // Clear ticks every row, empties them and the stored list.
  dlg.OnClear();
  // The ticks are the state of an empty dialog, so clearing sets them rather than removing them.
  for (QCheckBox& check : dlg.m_checks) EXPECT_TRUE(check.isChecked());
  EXPECT_TRUE(dlg.ValueControls(0).empty());
  m_ini.GetSearchConditions(CDovraIniFile::kSummarySearch, stored);
  EXPECT_TRUE(stored.m_conditions.empty());
}

TEST_F(SummaryDialogsTest, MonthBoxesAnswerEnterAndKeepTheFirstMonth) {
  {
    CSummaryMonthDlg dlg;
    // Set before show, because the edit box takes its starting text from it.
    dlg.month = 3;
    dlg.show();
    dlg.activateWindow();
    // Key presses and focus need an active window, so the steps below would mean nothing without
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, 5000));
    EXPECT_EQ(dlg.m_editMonth.Text(), "3");
    dlg.m_btnOK.setFocus();
    QTest::keyClick(&dlg.m_btnOK, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), 0) << "Enter on OK does nothing";
    dlg.m_editMonth.setFocus();
    dlg.m_editMonth.SetText("13");
    QTest::keyClick(&dlg.m_editMonth, Qt::Key_Return);
    // The number is refused with a message box and the dialog stays open, so the next entry can be
    // typed in the same box.
    EXPECT_EQ(dlg.result(), 0) << "13 is no month";
    dlg.m_editMonth.SetText("8");
    QTest::keyClick(&dlg.m_editMonth, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.month, 8u);
  }
  {
    CFirstMonthDlg dlg;
    dlg.month = 4;
    dlg.show();
    // An empty box also brings up a message, but unlike 13 it does not hold the dialog open.
    dlg.m_editMonth.SetText("");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK) << "an empty box closes with the month it had";
    EXPECT_EQ(dlg.month, 4u);
  }
  int vert = 0, horz = 0, field = 0, first = 0;
  m_ini.GetSummarySettings(vert, horz, field, first);
  // The dialog was handed no settings object; it reaches this file through the program context
  // installed in SetUp.
  EXPECT_EQ(first, 4);
  // One box for 13 and one for the empty text. Enter on the OK button and the accepted 8 must not
  // add any.
  EXPECT_EQ(boxes.size(), 2u) << "the range message and the missing-number message";
}

TEST_F(SummaryDialogsTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  struct Screen {
    const char* name;
    // A maker instead of a finished dialog, so that each one is built on its turn and destroyed
    // before the next, and just one exists at a time.
    std::function<std::unique_ptr<CZvVDialogBase>()> make;
  } screens[] = {
      {"condition-search", [&] { return std::make_unique<CDovraSearchDlg>(catalog, m_ini); }},
      {"summary-items", [&] { return std::make_unique<CSummaryItemDlg>(catalog, m_ini); }},
      {"summary-month", [] { return std::make_unique<CSummaryMonthDlg>(); }},
      {"first-month", [] { return std::make_unique<CFirstMonthDlg>(); }},
  };
  for (const Screen& s : screens) {
    const std::unique_ptr<CZvVDialogBase> dialog = s.make();
    const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, *dialog, s.name);
    // EXPECT lets the remaining dialogs be examined after one has faults.
    EXPECT_TRUE(faults.empty()) << s.name << ":\n" << looktest::Listed(faults);
  }
}

}  // namespace
