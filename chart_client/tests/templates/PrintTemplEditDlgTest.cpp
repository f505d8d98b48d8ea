// The print template editor's window: the rows it builds, where an over-long
// line puts the caret, and the keys that check the lengths without taking
// copying away from the text boxes.
#include "ScreenLook.h"
#include "tests/LookCheck.h"
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "ClientTestSupport.h"
#include "FakePrintTemplSource.h"
#include "PrintTemplEditDlg.h"
#include "WindowHelpers.h"

namespace {

using namespace printtempltest;

class PrintTemplEditDlgTest : public clienttest::ContextFixture {
 protected:
  // A stored postcard back whose body's second line was too long in a print.
  std::unique_ptr<CPrintTemplEditDlg> Open(const PrintItemList& overruns) {
    auto owned = std::make_unique<FakeSource>();
    source = owned.get();
    source->definitions = Definitions(kPostcardBack);
    source->record = Clinic({{"本文", "abc\tdefgh"}, {"差出人住所", "東京"}, {"差出人氏名", "山田"}});
    source->record["差出人住所_表示"].SetValue(kKindBool, 1);
    auto dlg = std::make_unique<CPrintTemplEditDlg>(std::move(owned), 12, 0, "はがき", overruns);
    dlg->show();
    return dlg;
  }

  static bool Press(CPrintTemplEditDlg& dlg, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    return dlg.PreTranslateKey(&event);
  }

  FakeSource* source = nullptr;
};

TEST_F(PrintTemplEditDlgTest, RowsShowTheRecordWithNamedControls) {
  auto dlg = Open({});
  EXPECT_EQ(dlg->windowTitle().toStdString(), "印刷雛型の編集－はがき");
  struct Case {
    std::size_t row;
    bool check;      // a show check box, else a plain label
    bool multiLine;  // a box of several lines
    const char* text;
  } cases[] = {{0, false, true, "abc\ndefgh"}, {1, true, true, "東京"}, {2, true, false, "山田"}};
  for (const Case& c : cases) {
    QWidget* label = dlg->RowLabel(c.row);
    QWidget* edit = dlg->RowEdit(c.row);
    ASSERT_NE(edit, nullptr) << c.row;
    EXPECT_EQ(qobject_cast<QCheckBox*>(label) != nullptr, c.check) << c.row;
    EXPECT_EQ(GetDlgCtrlID(label), 4000 + 3 * static_cast<int>(c.row)) << c.row;
    EXPECT_EQ(GetDlgCtrlID(edit), 4001 + 3 * static_cast<int>(c.row)) << c.row;
    EXPECT_FALSE(edit->accessibleName().isEmpty()) << c.row;
    auto* box = qobject_cast<QPlainTextEdit*>(edit);
    auto* line = qobject_cast<QLineEdit*>(edit);
    EXPECT_EQ(box != nullptr, c.multiLine) << c.row;
    EXPECT_EQ(box ? box->toPlainText().toStdString() : line->text().toStdString(), c.text) << c.row;
  }
  EXPECT_TRUE(qobject_cast<QCheckBox*>(dlg->RowLabel(1))->isChecked());
  EXPECT_FALSE(qobject_cast<QCheckBox*>(dlg->RowLabel(2))->isChecked());
  EXPECT_EQ(dlg->focusWidget(), dlg->RowEdit(0)) << "the first row's box: its label takes no focus";
  // The buttons stand below the last row.
  EXPECT_GT(dlg->m_btnOK.y(), dlg->RowEdit(2)->geometry().bottom());
  ASSERT_EQ(dlg->MenuBar()->actions().size(), 1);
  EXPECT_EQ(dlg->MenuBar()->actions().front()->text().toStdString(), "雛型編集(&T)");

  // OK stores what the rows show, line breaks as CR LF.
  qobject_cast<QPlainTextEdit*>(dlg->RowEdit(0))->setPlainText("一\n二");
  qobject_cast<QCheckBox*>(dlg->RowLabel(2))->setChecked(true);
  dlg->OnOK();
  EXPECT_EQ(dlg->Record().Find("本文")->GetText(), "一\r\n二");
  EXPECT_NE(dlg->Record().Find("差出人氏名_表示")->GetInt(), 0);
}

TEST_F(PrintTemplEditDlgTest, AnOverlongLineIsSelectedAndCtrlCStillCopiesIt) {
  auto dlg = Open({Overrun("本文", 3, {0, 5}, {3, 5}, {0, 1})});
  auto* body = qobject_cast<QPlainTextEdit*>(dlg->RowEdit(0));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(dlg->focusWidget(), body);
  EXPECT_EQ(body->textCursor().selectedText().toStdString(), "h") << "the part of line 2 that does not fit";
  EXPECT_EQ(body->textCursor().position(), 8) << "the caret at the start of that part";

  // With the selection, Ctrl+C is the box's own copy; without, the check.
  EXPECT_FALSE(Press(*dlg, Qt::Key_C, Qt::ControlModifier));
  EXPECT_EQ(source->formatKind, 0) << "nothing measured";
  QTextCursor cursor = body->textCursor();
  cursor.clearSelection();
  body->setTextCursor(cursor);
  source->measured = {Overrun("本文", 3, {0, 5}, {3, 5}, {0, 0})};
  EXPECT_TRUE(Press(*dlg, Qt::Key_C, Qt::ControlModifier));
  EXPECT_EQ(source->formatKind, 7);
  EXPECT_EQ(source->checkedName, "本文");

  // Outside the text boxes the check asks for one.
  dlg->RowLabel(1)->setFocus();
  EXPECT_TRUE(Press(*dlg, Qt::Key_C, Qt::ControlModifier));
  EXPECT_EQ(boxes, std::vector<std::string>{"テキストボックスにフォーカスを置いてください。"});

  // Ctrl+D checks every item and goes to the first line over.
  boxes.clear();
  source->measured = {Overrun("本文", 3, {0, 5}, {3, 5}, {0, 0}), Overrun("差出人氏名", 1, {0}, {4}, {2})};
  EXPECT_TRUE(Press(*dlg, Qt::Key_D, Qt::ControlModifier));
  EXPECT_EQ(source->checkedName, "");
  EXPECT_EQ(boxes, std::vector<std::string>{"字数オーバーは1件です。"});
  auto* name = qobject_cast<QLineEdit*>(dlg->RowEdit(2));
  EXPECT_EQ(dlg->focusWidget(), name);
  EXPECT_EQ(name->selectedText().toStdString(), "田");
}

// At the program's zoom and at the largest the keys reach.
TEST_F(PrintTemplEditDlgTest, EveryRowIsFramedAndShowsItsTextWhole) {
  InstallScreenLook();
  CZvSettingInfoBase table;
  table.Initialize();
  m_context.zoom = &table;
  auto dlg = Open({});
  const std::vector<std::string> faults = looktest::FaultsAtEveryZoom(*dlg, "print-template-editor");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
  dlg.reset();
  m_context.zoom = nullptr;
}

}  // namespace
