// The template dialogs' text boxes for names and texts take Japanese input
// in hiragana as they get the focus, as the item definitions and the name
// rules ask.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

#include "ClientTestSupport.h"
#include "FakePrintTemplSource.h"
#include "MainTemplEditDlg.h"
#include "PrintTemplEditDlg.h"
#include "PrintTemplNameDlg.h"
#include "PrintTemplNewDlg.h"
#include "TmplItemAttribDlg.h"
#include "ZvInputScope.h"

namespace {

using namespace printtempltest;

class TemplDialogsTest : public clienttest::ContextFixture {};

TEST_F(TemplDialogsTest, NameAndTextBoxesTakeHiragana) {
  // The box function casts to the dialog class that the make function of the same row creates. The
  // cast is static and not checked at run time, so the two must be changed together.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CZvVDialogBase>()> make;
    std::function<QWidget*(CZvVDialogBase&)> box;
  } cases[] = {
      {"template name",
       [] { return std::make_unique<CMainTemplEditDlg>(1, [](const std::string&) { return false; }); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CMainTemplEditDlg&>(d).m_editName; }},
      {"new item names", [] { return std::make_unique<CTmplItemAttribDlg>(); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CTmplItemAttribDlg&>(d).m_editNames; }},
      {"one item name", [] { return std::make_unique<CTmplItemAttribDlg>("脈拍", true, "回"); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CTmplItemAttribDlg&>(d).m_editName; }},
      {"new print template name", [] { return std::make_unique<CPrintTemplNewDlg>(); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CPrintTemplNewDlg&>(d).m_editName; }},
      {"print template text",
       [] {
         // The definitions are set before the source is moved into the dialog, since the pointer
         // here is empty afterwards. They supply the three rows of the postcard back, of which the
         // test takes the last, RowEdit(2).
         auto source = std::make_unique<FakeSource>();
         source->definitions = Definitions(kPostcardBack);
         return std::make_unique<CPrintTemplEditDlg>(std::move(source), 0, 7, "はがき", PrintItemList());
       },
       [](CZvVDialogBase& d) -> QWidget* { return static_cast<CPrintTemplEditDlg&>(d).RowEdit(2); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CZvVDialogBase> dialog = c.make();
    dialog->show();
    dialog->activateWindow();
    // Qt delivers focus events to widgets of the active window, so the test waits for activation.
    // Without it, setFocus would just note the wish, and the input scope might not be set yet when
    // it is read.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 3000)) << c.what;
    QWidget* box = c.box(*dialog);
    ASSERT_NE(box, nullptr) << c.what;
    // The box may already have the focus when the dialog opens, and setFocus on it would then do
    // nothing. Going to the Cancel button first makes the next call a real change of focus.
    dialog->m_btnCancel.setFocus();
    box->setFocus();
    EXPECT_EQ(CZvInputScope::GetInputScope(box), CZvInputScope::kHiragana) << c.what;
    dialog->hide();
  }
}

// The print-template dialogs take every name the chart server stores for a
// print template (any one line of text that fits its column), and refuse
// the rest with a message.
TEST_F(TemplDialogsTest, PrintTemplateNameDialogsTakeWhatTheServerStores) {
  // The two long names bracket the length limit without fixing it exactly: 127 letters and one
  // full-width character are taken, 256 letters are not. The tab stands for text that is not one
  // plain line.
  const struct Case {
    std::string name;
    bool taken;
  } cases[] = {
      {"年賀状　2025", true}, {"Ｑ＆Ａ", true},  {"「秋」", true},           {"50%引き", true},
      {"O'Brien", true},      {"a b/c@d", true}, {std::string(127, 'x') + "あ", true},
      {"a\tb", false},        {"", false},       {std::string(256, 'x'), false},
  };
  for (const Case& c : cases) {
    CPrintTemplNewDlg add;
    CPrintTemplNameDlg rename;
    // The fixture collects the message boxes. They are emptied per case because the count below
    // expects one from each of the two dialogs for a refused name and none for a taken one.
    boxes.clear();
    add.m_editName.SetText(c.name);
    add.OnOK();
    rename.m_editName.SetText(c.name);
    rename.OnOK();
    // A refused empty name leaves the stored name empty too, so the two would compare as equal.
    // The test for an empty name keeps that case from counting as taken.
    for (const std::string* stored : {&add.m_strName, &rename.m_strName})
      EXPECT_EQ(*stored == c.name && !c.name.empty(), c.taken) << c.name;
    EXPECT_EQ(boxes.size(), c.taken ? 0u : 2u) << c.name;
  }
}

TEST_F(TemplDialogsTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  struct Screen {
    const char* name;
    std::function<std::unique_ptr<CZvVDialogBase>()> make;
  } screens[] = {
      {"template-editor", [] { return std::make_unique<CMainTemplEditDlg>(1, [](const std::string&) { return false; }); }},
      {"new-items", [] { return std::make_unique<CTmplItemAttribDlg>(); }},
      {"one-item", [] { return std::make_unique<CTmplItemAttribDlg>("脈拍", true, "回"); }},
      {"new-print-template", [] { return std::make_unique<CPrintTemplNewDlg>(); }},
      {"print-template-name", [] { return std::make_unique<CPrintTemplNameDlg>(); }},
  };
  for (const Screen& s : screens) {
    const std::unique_ptr<CZvVDialogBase> dialog = s.make();
    // The helper returns a list of faults instead of failing by itself. They are reported together
    // for one dialog, and with EXPECT the remaining dialogs are still looked at.
    const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, *dialog, s.name);
    EXPECT_TRUE(faults.empty()) << s.name << ":\n" << looktest::Listed(faults);
  }
}

}  // namespace
