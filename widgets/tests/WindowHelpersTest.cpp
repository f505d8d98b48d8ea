// Window helpers, the anchoring layout, the command variant of the
// function-key menu and the dialog's idle command updates.
#include "ScreenTestSupport.h"

#include "Clipboard.h"
#include "ProgramHelpers.h"
#include "WindowHelpers.h"
#include "ZvAnchorLayout.h"
#include "ZvDialogLayout.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"
#include "ZvVFKeyMenu.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using Texts = std::vector<std::string>;

// Base for the tests in this file that never read the speech record. It passes a null pointer to
// the screen fixture's constructor, while FKeyMenuTest derives from the fixture directly because
// it checks Spoken() after its key presses.
class SilentFixture : public screentest::ScreenFixture {
 protected:
  SilentFixture() : ScreenFixture(nullptr) {}
};

class WindowHelpersTest : public SilentFixture {};

// The two labels with a nonzero ID have a union of 60 x 40 in a 200 x 100 window, so its corner
// must land at ((200 - 60) / 2, (100 - 40) / 2) = (70, 30). Both labels shift by that same amount,
// which keeps their distance: b goes from (40, 30) to (110, 60).
TEST_F(WindowHelpersTest, CenterChildWindowsMovesTheirUnionToTheMiddle) {
  QWidget window;
  window.resize(200, 100);
  QLabel a("a", &window), b("b", &window), noId("c", &window);
  SetDlgCtrlID(&a, 10);
  SetDlgCtrlID(&b, kStaticId);
  SetDlgCtrlID(&noId, 0);
  a.setGeometry(0, 0, 20, 10);
  b.setGeometry(40, 30, 20, 10);  // union (0, 0) - (60, 40)
  // Lies wholly inside the union of the other two, so it could not change the centring; only its
  // own unchanged geometry shows that it was left out.
  noId.setGeometry(5, 5, 10, 10);
  CenterChildWindows(&window);
  EXPECT_EQ(a.geometry(), QRect(70, 30, 20, 10));
  EXPECT_EQ(b.geometry(), QRect(110, 60, 20, 10));
  EXPECT_EQ(noId.geometry(), QRect(5, 5, 10, 10)) << "ID 0 stays out";
}

// A label that grows pushes the labels to its right on its line past its
// new edge. Two of them that overlap (as a form's controls do while they
// still carry a larger font than the template they were just put back to)
// must not push each other back and forth without end.
TEST_F(WindowHelpersTest, AGrownLabelPushesOverlappingNeighboursAsideOnce) {
  QWidget window;
  window.resize(600, 100);
  QLabel grown(QString::fromUtf8("とても長い見出しの文字列です"), &window);
  QLabel first("b", &window), second("c", &window);
  // Far narrower than its text, so fitting it must widen it across both neighbours, which start at
  // 5 and 20.
  grown.setGeometry(0, 0, 10, 16);
  first.setGeometry(5, 0, 30, 16);
  second.setGeometry(20, 0, 50, 16);  // overlaps the first
  FitControlToText(&grown);
  // The first neighbour covers columns 5 to 34. The grown label has to reach beyond that for the
  // push to be put to the test, and its width depends on the font, hence an ASSERT before the
  // other checks.
  ASSERT_GT(grown.geometry().right(), 35);
  EXPECT_GT(first.geometry().left(), grown.geometry().right());
  EXPECT_GT(second.geometry().left(), grown.geometry().right());
  // Being pushed aside moves a neighbour but must not shrink it.
  EXPECT_EQ(first.geometry().size(), QSize(30, 16));
  EXPECT_EQ(second.geometry().size(), QSize(50, 16));
}

TEST_F(WindowHelpersTest, EditBoxSizeFollowsLinesAndCharacters) {
  QWidget window;
  const QFontMetrics fm(window.font());
  // A count of 0 means "not given": with 0 characters the width stays at the 120 passed in, and
  // with 0 lines the height is that of one line. Each line takes the font's height and leading
  // plus 3, and the box adds 4 once; a font of height 15 without leading gives 3 * 18 + 4 = 58 for
  // three lines.
  struct Case { int lines; int chars; int width; int height; };
  const Case cases[] = {
      {1, 0, 120, fm.height() + fm.leading() + 3 + 4},
      {0, 10, 10 * fm.averageCharWidth(), fm.height() + fm.leading() + 3 + 4},
      {3, 0, 120, 3 * (fm.height() + fm.leading() + 3) + 4},
  };
  for (const auto& c : cases) {
    // The height of 1 is a placeholder. CreateEditBox writes the computed size back into this
    // rectangle, so it is made afresh for each case.
    QRect rect(5, 5, 120, 1);
    // All the boxes share one window, so the IDs 1001, 1000 and 1003 must differ for GetDlgItem to
    // find the right one.
    QPlainTextEdit* edit = CreateEditBox(&window, rect, c.lines, c.chars, 1000 + c.lines);
    EXPECT_EQ(rect.width(), c.width) << c.lines << " " << c.chars;
    EXPECT_EQ(rect.height(), c.height) << c.lines << " " << c.chars;
    EXPECT_EQ(edit->geometry(), rect);
    EXPECT_EQ(GetDlgItem(&window, 1000 + c.lines), edit);
  }
}

// A file that cannot be opened is reported with the display name: in a box,
// or handed back to a caller that shows it itself.
TEST_F(WindowHelpersTest, ShellExecuteOfAMissingFileSaysSo) {
  const std::string missing = m_dir + "/no-such-help";
  EXPECT_FALSE(ShellExecuteProgram("ヘルプ", missing, m_dir, {}));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "ヘルプが見つかりません。");

  std::string message;
  // With a string to fill, the message goes there and no box is added, so the count stays at the 1
  // left by the first call.
  EXPECT_FALSE(ShellExecuteProgram("ヘルプ", missing, m_dir, {}, nullptr, &message));
  EXPECT_EQ(message, "ヘルプが見つかりません。");
  EXPECT_EQ(m_boxes.size(), 1u) << "the caller shows it";
}

TEST_F(WindowHelpersTest, WrapEditLinesAndFocusAfterLabel) {
  QWidget window;
  auto* label = new QLabel("備考", &window);
  auto* edit = new QPlainTextEdit(&window);
  label->setBuddy(edit);
  edit->setPlainText("はりきゅうマッサージ\nabc");
  // The width counts columns, and a Japanese character takes two: two fit into 5 columns, a third
  // would need 6. The ten characters give five lines, and the existing line break keeps "abc" as
  // the sixth.
  EXPECT_EQ(WrapEditLines(edit, 5), 6);
  EXPECT_EQ(edit->toPlainText().toStdString(), "はり\nきゅ\nうマ\nッサ\nージ\nabc");
  std::vector<std::string> lines;
  GetEditLines(edit, lines);
  EXPECT_EQ(lines.size(), 6u);

  // A widget reports hasFocus() only while its window is active, so the window must be shown
  // first.
  ASSERT_TRUE(ShowActive(window));
  EXPECT_EQ(FocusEditAfterLabel(&window, "備考"), edit);
  EXPECT_TRUE(edit->hasFocus());
  // Lengths are compared, not texts, because Qt gives the line breaks of a selection as U+2029
  // instead of a newline.
  EXPECT_EQ(edit->textCursor().selectedText().size(), edit->toPlainText().size());
  EXPECT_EQ(FocusEditAfterLabel(&window, "ない"), nullptr);
  EXPECT_EQ(FindLabelWindow(&window, "備考"), label);
}

TEST_F(WindowHelpersTest, MessageBoxFormatTakesAnyLength) {
  const std::string longText(1000, 'x');
  EXPECT_EQ(MessageBoxFormat("%s%d", longText.c_str(), 7), IDOK);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, longText + "7");
  EXPECT_EQ(m_boxes[0].caption, "");
}

TEST_F(WindowHelpersTest, ClipboardTextGoesInAndComesOut) {
  // The second text has a character outside the basic plane, a surrogate pair in Qt's UTF-16
  // strings, and a line break; both must survive the round trip.
  const std::string texts[] = {"山田 太郎", "𠮷田\n二行目", "ascii"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(SetClipboardText(text)) << text;
    EXPECT_EQ(GetClipboardText(), text) << text;
  }
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(GetClipboardText(), "");
}

TEST_F(WindowHelpersTest, PasteClipboardTextSetsTheTextOfEachKindOfWindow) {
  QWidget window;
  QLineEdit line(&window);
  QPlainTextEdit plain(&window);
  QComboBox editable(&window);
  editable.setEditable(true);
  QComboBox dropDownList(&window);
  // The first item added becomes the current one. The pasted text matches neither item, so the
  // selection stays there, yet the paste still returns true.
  dropDownList.addItems({"一", "二"});
  QLabel label("label", &window);
  QPushButton button("button", &window);
  QWidget plainWidget;
  const auto textOf = [&](QWidget* w) -> std::string {
    if (w == &line) return line.text().toStdString();
    if (w == &plain) return plain.toPlainText().toStdString();
    if (w == &editable) return editable.currentText().toStdString();
    if (w == &dropDownList) return dropDownList.currentText().toStdString();
    if (w == &label) return label.text().toStdString();
    if (w == &button) return button.text().toStdString();
    return w->windowTitle().toStdString();
  };
  struct Case { const char* name; QWidget* window; const char* expect; };
  const Case cases[] = {
      {"one-line edit", &line, "貼り付け𠮷"},
      {"multi-line edit", &plain, "貼り付け𠮷"},
      {"editable combo box", &editable, "貼り付け𠮷"},
      {"drop-down list keeps its selection", &dropDownList, "一"},
      {"label", &label, "貼り付け𠮷"},
      {"button", &button, "貼り付け𠮷"},
      {"other window: its title", &plainWidget, "貼り付け𠮷"},
  };
  for (const Case& c : cases) {
    // Set again for every case, since the end of the previous round cleared the clipboard.
    ASSERT_TRUE(SetClipboardText("貼り付け𠮷"));
    EXPECT_TRUE(PasteClipboardText(c.window)) << c.name;
    EXPECT_EQ(textOf(c.window), c.expect) << c.name;
    // An empty clipboard leaves the text as it is.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(PasteClipboardText(c.window)) << c.name;
    EXPECT_EQ(textOf(c.window), c.expect) << c.name;
  }
  EXPECT_FALSE(PasteClipboardText(nullptr));
}

TEST_F(WindowHelpersTest, AnchoredChildrenFollowTheEdgesNotBelowTheMinimum) {
  QWidget parent;
  parent.resize(300, 200);
  QWidget moved(&parent), stretched(&parent), still(&parent);
  moved.setGeometry(10, 10, 50, 20);
  stretched.setGeometry(10, 40, 50, 20);
  still.setGeometry(10, 70, 50, 20);
  CZvAnchorLayout layout(&parent);
  layout.SetMinimumSize(250, 150);
  layout.AddAnchor(&moved, CZvAnchorLayout::kMove, 10, CZvAnchorLayout::kMove, 10);
  layout.AddAnchor(&stretched, CZvAnchorLayout::kStretch, 10, CZvAnchorLayout::kLeave, 0);
  layout.AddAnchor(&still, CZvAnchorLayout::kLeave, 0, CZvAnchorLayout::kLeave, 0);
  layout.RepositionControls();
  // Moved children keep their size and a margin of 10: 300 - 10 - 50 = 240 and 200 - 10 - 20 =
  // 170. The stretched one keeps its left edge and gets the width 300 - 10 - 10 = 280.
  EXPECT_EQ(moved.geometry(), QRect(240, 170, 50, 20));
  EXPECT_EQ(stretched.geometry(), QRect(10, 40, 280, 20));
  EXPECT_EQ(still.geometry(), QRect(10, 70, 50, 20));
  parent.resize(100, 100);  // below the minimum size
  layout.RepositionControls();
  // The parent counts as 250 x 150 here, not 100 x 100, so x is 250 - 10 - 50 = 190, y is 150 - 10
  // - 20 = 120, and the stretched width below is 230.
  EXPECT_EQ(moved.geometry(), QRect(190, 120, 50, 20));
  EXPECT_EQ(stretched.geometry(), QRect(10, 40, 230, 20));
}

// Records the command IDs it receives, in order, so a test can tell when and how often a command
// arrived.
class CommandWindow : public QWidget, public IZvCommandTarget {
 public:
  void OnCommand(unsigned id) override { commands.push_back(id); }
  std::vector<unsigned> commands;
};

class FKeyMenuTest : public screentest::ScreenFixture {};

TEST_F(FKeyMenuTest, CommandVariantPostsTheCommandOnTheSecondPress) {
  CommandWindow frame;
  CZvVFKeyMenu menu;
  menu.SetOwner(&frame);
  menu.AddCommand(Qt::Key_F2, "新規", 32771);
  menu.AddCommand(Qt::Key_F3, "保存", 32772);
  struct Step { unsigned key; int result; const char* spoken; };
  // A first press announces the item and returns 1; pressing the same key again returns 2 and
  // posts. F3 in between makes the next F2 a first press again, whereas the unassigned F9 returns
  // 0 and leaves F2 pending. After the command has been posted, the count starts over.
  const Step steps[] = {
      {Qt::Key_F2, 1, "新規メニューを開く"},
      {Qt::Key_F3, 1, "保存メニューを開く"},
      {Qt::Key_F2, 1, "新規メニューを開く"},
      {Qt::Key_F9, 0, nullptr},
      {Qt::Key_F2, 2, nullptr},
      {Qt::Key_F2, 1, "新規メニューを開く"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(menu.OnCommandKey(s.key), s.result) << s.key;
    // Spoken() hands over what was said since its last call, so each step sees only its own text.
    EXPECT_EQ(Spoken(), s.spoken ? Texts{s.spoken} : Texts{}) << s.key;
  }
  EXPECT_TRUE(frame.commands.empty()) << "posted, not called";
  // Runs the event loop, which delivers the one posted command.
  Pump();
  EXPECT_EQ(frame.commands, std::vector<unsigned>{32771});
}

// A dialog with a menu bar: a menu letter pressed twice opens its menu, and
// the idle update sets the items' and controls' states.
class MenuDialog : public CZvVDialogBase {
 public:
  MenuDialog() : CZvVDialogBase(140) {
    SetTemplateSize(150, 80);
    auto* bar = new QMenuBar(this);  // owned by the dialog
    screen = bar->addMenu("画面(&F)");
    close = screen->addAction("閉じる(&C)");
    // This ID ties the menu item to the update handler registered for 32785 below.
    close->setData(32785U);
    AddControl(&edit, 1001, 10, 20, 80, 12);
    AddControl(&m_btnOK, kIdOk, 90, 60, 50, 14);
    m_fkeyMenu.AddItem(Qt::Key_F1, "画面");
    // Both handlers read allowClose each time they run, so a test can flip the flag and see the
    // new state after the next idle update.
    AddCommandUpdate(32785, [this](CZvCmdUI& ui) { ui.Enable(allowClose); });
    AddCommandUpdate(kIdOk, [this](CZvCmdUI& ui) { ui.Enable(allowClose); });
  }
  QMenu* screen = nullptr;
  QAction* close = nullptr;
  CZvEdit edit;
  bool allowClose = false;
};

TEST_F(FKeyMenuTest, DialogMenuOpensOnTheSecondPressAndIdleUpdatesSetStates) {
  MenuDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  Pump();
  EXPECT_FALSE(dialog.close->isEnabled());
  EXPECT_FALSE(dialog.m_btnOK.isEnabled());
  dialog.allowClose = true;
  dialog.edit.setFocus();
  // Typing gives the dialog input to handle, after which it goes idle again and the updates pick
  // up the changed flag.
  Key(Qt::Key_A, Qt::NoModifier, "a");
  Pump();
  EXPECT_TRUE(dialog.close->isEnabled());
  EXPECT_TRUE(dialog.m_btnOK.isEnabled());

  // F1 maps to no menu letter: the second press sends Alt+F1 to the focus.
  Spoken();
  Key(Qt::Key_F1);
  EXPECT_EQ(Spoken(), Texts{"画面メニューを開く"});
  Key(Qt::Key_F1);
  EXPECT_EQ(Spoken(), Texts{});
  EXPECT_TRUE(SendAltKey(&dialog, 'F')) << "the menu with access key F opens";
  EXPECT_EQ(MnemonicKey("画面(&F)"), 'F');
  // A doubled ampersand stands for a literal one, so this text has no access key and the result is
  // 0.
  EXPECT_EQ(MnemonicKey("A&&B"), 0);
}

}  // namespace
