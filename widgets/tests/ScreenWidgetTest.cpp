// The speaking dialog, view and controls driven through keys and focus, with
// the recording speech library and a process that passes for PC-Talker.
#include "ScreenTestSupport.h"
#include "SpeechSequence.h"

#include "ScreenSupport.h"
#include "TestSupport.h"
#include "WindowHelpers.h"
#include "ZvButton.h"
#include "ZvEdit.h"
#include "AccessibleEvents.h"
#include "ZvAboutDialog.h"
#include "ZvFocusReturn.h"
#include "ZvFormViewBase.h"
#include "ZvInputScope.h"
#include "ZvMenuDialogBase.h"
#include "ZvIntegerEdit.h"
#include "Clipboard.h"
#include "ZvVComboBox.h"
#include "ZvVIntegerComboBox.h"
#include "ZvVDialogBase.h"
#include "ZvVFlexGrid.h"
#include "ZvVListCtrl.h"

#include <QAccessible>
#include <QTreeWidget>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

using screentest::ScreenFixture;
using Texts = std::vector<std::string>;

// A small dialog as the programs build them: labels and fields in tab order,
// a button, OK and Cancel.
class PatientDialog : public CZvVDialogBase {
 public:
  static constexpr int kName = 1001;
  static constexpr int kKind = 1002;
  static constexpr int kAge = 1003;
  static constexpr int kSearch = 1004;
  static constexpr int kNote = 1005;

  // The order of the AddControl calls is the tab order, and a label directly before a field gives
  // that field its spoken and accessible name. The note field follows a button instead of a label
  // and so has no name of its own. Positions and sizes are in dialog units.
  PatientDialog() : CZvVDialogBase(150) {
    setWindowTitle("患者");
    SetTemplateSize(200, 120);
    AddControl(new QLabel("氏名(&N)"), kStaticId, 7, 7, 40, 10);
    AddControl(&name, kName, 50, 7, 80, 12);
    AddControl(new QLabel("区分"), kStaticId, 7, 24, 40, 10);
    AddControl(&kind, kKind, 50, 24, 80, 60);
    AddControl(new QLabel("年齢"), kStaticId, 7, 41, 40, 10);
    AddControl(&age, kAge, 50, 41, 30, 12);
    AddControl(&search, kSearch, 140, 7, 50, 14);
    AddControl(&note, kNote, 7, 58, 120, 30);
    AddControl(&m_btnOK, kIdOk, 80, 98, 50, 14);
    AddControl(&m_btnCancel, kIdCancel, 140, 98, 50, 14);
    name.setText("山田");
    kind.setEditable(true);
    kind.SetSpeechInfo("区分", 2, 0);
    kind.addItem("初診");
    // Negative numbers are off and the range is 1 to 99, which is also where the range message and
    // the field's accessible description get their numbers.
    age.SetRange(0, 1, 99, 2);
    search.setText("検索(&S)");
    QObject::connect(&search, &QPushButton::clicked, this, [this] { ++searches; });
  }
  void OnCancel() override {
    // Counted before the choice below, so a test can tell that cancel ran even when the dialog
    // stays open.
    ++cancels;
    if (closeOnCancel) CZvVDialogBase::OnCancel();
  }

  // The controls are members and also children of the dialog. Members are destroyed before the Qt
  // base class, so each one leaves its parent's child list before the parent deletes what is left
  // in it.
  CZvEdit name;
  CZvVComboBox kind;
  CZvIntegerEdit age;
  CZvButton search;
  QPlainTextEdit note;
  int searches = 0;
  int cancels = 0;
  bool closeOnCancel = true;
};

// Runs with the fixture's default reader, PC-Talker, under which the program itself speaks the
// focused control. The classes for the other readers below pass their own process name.
class DialogTest : public ScreenFixture {};

TEST_F(DialogTest, EachControlSpeaksItsLabelAndValueAsFocusMoves) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  // The first control of the template has the focus when the dialog opens.
  ASSERT_TRUE(dialog.name.hasFocus());
  EXPECT_EQ(Spoken(), Texts{"氏名 山田"});
  struct Step { const char* name; QWidget* expectedFocus; const char* expected; };
  // Reading the speech also empties the log, so each step sees only what its own Tab caused. The
  // integer field is still empty, so its speech is the label and a space with no value after it.
  const Step steps[] = {
      {"editable combo box", &dialog.kind, "区分の文字入力または選択　初診"},
      {"integer field", &dialog.age, "年齢 "},
      {"button under PC-Talker", &dialog.search, "検索"},
  };
  for (const auto& s : steps) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.expectedFocus) << s.name;
    EXPECT_EQ(Spoken(), Texts{s.expected}) << s.name;
  }
  // The combo box's field took its input mode: full-width katakana.
  EXPECT_EQ(CZvInputScope::GetInputScope(dialog.kind.lineEdit()), CZvInputScope::kKatakanaFullWidth);
}

TEST_F(DialogTest, AMessageOutlastsFocusSpeechUntilTheUsersNextKey) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  // Drops what the opening dialog said, so that the exact comparisons below start from an empty
  // log.
  SpokenLines();
  // Makes the speech library count as busy for a while after each text. With the fixture's usual 0
  // a message would be over at once and there would be nothing for the focus speech to wait for.
  setenv("ORLO_SPEECH_BUSY_MS", "300", 1);
  ZvSpeak("保存しました。");
  // The program moves the focus itself (a window closing, say): the message
  // goes on, and the field is said after it.
  dialog.kind.setFocus();
  EXPECT_EQ(SpokenLines(), (Texts{"[STOP]", "保存しました。"}));
  // The user's key cuts it off for what the key brings.
  Key(Qt::Key_Tab);
  ASSERT_TRUE(dialog.age.hasFocus());
  // The combo box's text, put off by the message, does not turn up here: the key drops it along
  // with the message, and only the field the Tab reached is said.
  EXPECT_EQ(SpokenLines(), (Texts{"[STOP]", "年齢 "}));
  // The fixture's SetUp sets this to 0 as well, so a test that ends early at an assertion above
  // does not slow the next one.
  setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
}

TEST_F(DialogTest, FocusStartsOnTheFirstControlAndEnterRunsTheDefaultButton) {
  {
    PatientDialog dialog;
    dialog.setModal(true);  // as DoModal shows it
    ASSERT_TRUE(ShowActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), &dialog.name) << "the first control, not OK or Cancel";
  }
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.note.setFocus();
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  // An empty document already has one block, so a single line break makes two.
  EXPECT_EQ(dialog.note.document()->blockCount(), 2) << "Enter in a multi-line field breaks the line";
  EXPECT_TRUE(dialog.isVisible());

  dialog.search.setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(dialog.searches, 1) << "a focused button clicks itself";
  EXPECT_TRUE(dialog.isVisible());

  // Keeps the dialog open after Cancel, so the same dialog can go on to the steps with OK.
  dialog.closeOnCancel = false;
  dialog.m_btnCancel.setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(dialog.cancels, 1) << "Enter on Cancel cancels";

  // Return must not fall back to another button when the default one is off: here that would press
  // Search or Cancel. OK is switched on again for the last step, which closes the dialog and so
  // has to come last.
  dialog.m_btnOK.setEnabled(false);
  dialog.name.setFocus();
  Key(Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible()) << "no default button while OK is off";
  dialog.m_btnOK.setEnabled(true);

  dialog.name.setFocus();
  Key(Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible()) << "Enter in a plain field runs OK";
  EXPECT_EQ(dialog.result(), IDOK);
}

TEST_F(DialogTest, EscapeStopsSpeechAndGoesThroughTheDialogsOwnCancel) {
  PatientDialog dialog;
  dialog.closeOnCancel = false;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.name.setFocus();
  SpokenLines();
  Key(Qt::Key_Escape);
  EXPECT_EQ(dialog.cancels, 1);
  EXPECT_TRUE(dialog.isVisible()) << "this dialog's cancel keeps it open";
  // The comparison takes in the whole log: Escape sends one stop and no text, even though the
  // dialog keeps the focus on the same field.
  EXPECT_EQ(SpokenLines(), Texts{"[STOP]"});

  // Now OnCancel reaches the base class, which hides the dialog and sets the result. The first
  // half showed that Escape goes through the override and does not close the dialog directly.
  dialog.closeOnCancel = true;
  Key(Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(DialogTest, FunctionKeySpeaksOnceRunsTwiceAndNeverOnAutoRepeat) {
  PatientDialog dialog;
  int runs = 0;
  // The menu speaks the item's name with "メニューを開く" after it at the first press, and calls the
  // function at a second press of the same key.
  dialog.m_fkeyMenu.AddItem(Qt::Key_F2, "印刷", [&] { ++runs; });
  dialog.m_fkeyMenu.AddItem(Qt::Key_F3, "検索", [] {});
  ASSERT_TRUE(ShowActive(dialog));
  dialog.name.setFocus();
  Spoken();

  Key(Qt::Key_F2);
  EXPECT_EQ(Spoken(), Texts{"印刷メニューを開く"});
  EXPECT_EQ(runs, 0);
  Key(Qt::Key_F5);  // not in the menu: swallowed silently, the F2 stays armed
  EXPECT_TRUE(Spoken().empty());
  Key(Qt::Key_F2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Spoken().empty());

  // Held down: the first press speaks, the repeats never carry it out.
  KeyDown(Qt::Key_F2);
  EXPECT_EQ(Spoken(), Texts{"印刷メニューを開く"});
  EXPECT_TRUE(dialog.FKeyDown());
  // A held key arrives on X11 as pairs of release and press, both marked as auto-repeat. Five
  // pairs would be enough to run the armed F2 if the repeat flag were not looked at.
  for (int i = 0; i < 5; ++i) {
    KeyUp(Qt::Key_F2, Qt::NoModifier, true);
    KeyDown(Qt::Key_F2, Qt::NoModifier, true);
  }
  // The one real release at the end of the held key. It must not count as a second press, so the
  // number of runs stays at the 1 from before.
  KeyUp(Qt::Key_F2);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(dialog.FKeyDown()) << "the first repeat switched the reading back on";
  EXPECT_EQ(m_voice.GetRead(), 1);

  // Different keys in turn each speak.
  Key(Qt::Key_F3);
  // F2 was still armed from the held press. F3 is in the menu and takes its place, unlike F5
  // above, so this F2 speaks again instead of running.
  Key(Qt::Key_F2);
  EXPECT_EQ(Spoken(), (Texts{"検索メニューを開く", "印刷メニューを開く"}));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dialog.isVisible());
}

// A dialog whose control sits at template pixels (10, 10, 100, 30).
class ZoomDialog : public CZvVDialogBase {
 public:
  // With one pixel to a dialog unit, a control given as 10, 10, 90, 20 has the edges 10, 10, 100,
  // 30. The expected geometries can therefore be worked out by multiplying these numbers by the
  // size over 9.
  ZoomDialog() : CZvVDialogBase(151) {
    SetBaseUnits(DialogBaseUnits{4, 8});  // one dialog unit per pixel
    SetTemplateSize(200, 100);
    AddControl(&edit, 1001, 10, 10, 90, 20);
    AddControl(&m_btnOK, kIdOk, 110, 70, 40, 20);
  }
  // The base class sets the dialog up first and InitLayout follows. The zoom tests depend on this
  // call, since PatientDialog, which lacks it, has no layout to scale.
  bool OnInitDialog() override {
    CZvVDialogBase::OnInitDialog();
    InitLayout();
    return true;
  }
  CZvEdit edit;
};

TEST_F(DialogTest, ZoomKeysWalkTheTableAndLayTheDialogOutAgain) {
  ZoomDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.edit.setFocus();
  EXPECT_EQ(dialog.edit.geometry(), QRect(10, 10, 90, 20));

  // The zoom keys are the Up and Down arrows with Ctrl and Shift. They are sent to the focused
  // edit field, and the dialog has to take them before the field does.
  const Qt::KeyboardModifiers zoomKeys = Qt::ControlModifier | Qt::ShiftModifier;
  Key(Qt::Key_Up, zoomKeys);
  EXPECT_EQ(dialog.FontSize(), 12);
  Key(Qt::Key_Up, zoomKeys);
  EXPECT_EQ(dialog.FontSize(), 14);
  // QRect's corner is the last pixel inside the rectangle, one less than the edge: 10 * 14/9 gives
  // 15, and the edges 155 and 46 become 154 and 45.
  EXPECT_EQ(dialog.edit.geometry(), QRect(QPoint(15, 15), QPoint(154, 45))) << "155 and 46 as right and bottom";
  EXPECT_EQ(dialog.edit.font().pointSize(), 14);
  EXPECT_EQ(dialog.edit.font().family().toStdString(), "Noto Sans CJK JP");
  EXPECT_EQ(m_zoom.m_nCurrentSize, 9) << "a dialog's zoom leaves the program's size alone";

  // The steps on from 14. The last size stands twice because one more key at the end of the table
  // must change nothing.
  const int sizes[] = {16, 18, 22, 26, 30, 36, 45, 45};
  for (int size : sizes) {
    Key(Qt::Key_Up, zoomKeys);
    EXPECT_EQ(dialog.FontSize(), size);
  }
  const QRect largest = dialog.edit.geometry();
  // The factor is 45 / 9 = 5, so the edges are 50, 50, 500 and 150.
  EXPECT_EQ(largest, QRect(QPoint(50, 50), QPoint(499, 149)));
  // The dialog grew around its centre to hold the controls.
  EXPECT_GE(dialog.width(), 750);

  // Nine steps lead from 45 down to 9, and the three further keys must leave the size there. The
  // exact template rectangle comes back because each layout starts from the template; scaling the
  // last rectangle back would pile up the dropped fractions.
  for (int i = 0; i < 12; ++i) Key(Qt::Key_Down, zoomKeys);
  EXPECT_EQ(dialog.FontSize(), 9);
  EXPECT_EQ(dialog.edit.geometry(), QRect(10, 10, 90, 20)) << "back at the template rectangle";

  // With zoom switched off the keys reach the focused control like any key.
  m_zoom.m_bZoomEnabled = 0;
  dialog.edit.setText("abc");
  dialog.edit.setCursorPosition(3);
  Key(Qt::Key_Up, zoomKeys);
  EXPECT_EQ(dialog.FontSize(), 9);
  EXPECT_EQ(dialog.edit.geometry(), QRect(10, 10, 90, 20));
}

// A menu dialog that lays its client area out at a scale of its own as it
// opens, and knows a command that has no menu item.
class ScaledMenuDialog : public CZvMenuDialogBase {
 public:
  static constexpr unsigned kCmdShown = 40001;
  static constexpr unsigned kCmdSent = 40002;
  explicit ScaledMenuDialog(bool withMenuBar) : CZvMenuDialogBase(152, nullptr, withMenuBar) {
    SetBaseUnits(DialogBaseUnits{4, 8});  // one dialog unit per pixel
    SetTemplateSize(200, 100);
    // Without a menu bar AddMenu gives null and this command is not made at all. The test relies
    // on that when it expects no action for it.
    if (QMenu* menu = AddMenu("表示(&V)")) AddCommand(menu, kCmdShown, "次(&N)", [this] { ++shownRuns; });
    // A handler alone makes no menu item, so the command can only be run by its number, with the
    // bar or without it.
    AddHandler(kCmdSent, [this] { ++sentRuns; });
    AddClientControl(&edit, 1001, 10, 10, 90, 20);
  }
  // Runs while the dialog opens, before the menu bar is added. The height noted here is therefore
  // that of the client area alone, which the test compares with the final height. InitLayout comes
  // first, since SetScale works on the layout it sets up.
  void LayoutClient() override {
    InitLayout();
    m_layout.SetScale(1.5);
    laidOutHeight = height();
  }
  CZvEdit edit;
  // Stays at -1 until the layout hook has run, which no real height can be mistaken for.
  int laidOutHeight = -1;
  int shownRuns = 0;
  int sentRuns = 0;
};

TEST_F(DialogTest, MenuDialogAddsTheBarAfterItsOwnLayoutAndRunsCommandsWithOrWithoutTheBar) {
  for (const bool withMenuBar : {true, false}) {
    SCOPED_TRACE(withMenuBar ? "with the bar" : "without the bar");
    ScaledMenuDialog dialog(withMenuBar);
    ASSERT_TRUE(ShowActive(dialog));
    ASSERT_NE(dialog.laidOutHeight, -1) << "the layout hook runs as the dialog opens";
    // The edges at scale 1.5 are 15, 15, 150 and 45, less one for QRect's last pixel. The bar must
    // not change them, since it adds height outside the laid-out area.
    EXPECT_EQ(dialog.edit.geometry(), QRect(QPoint(15, 15), QPoint(149, 44))) << "at the hook's scale";
    const int bar = withMenuBar ? dialog.MenuBar()->sizeHint().height() : 0;
    EXPECT_EQ(dialog.height(), dialog.laidOutHeight + bar) << "the bar comes on top of the laid-out client area";
    EXPECT_EQ(dialog.MenuBar() != nullptr, withMenuBar);

    EXPECT_EQ(dialog.Action(ScaledMenuDialog::kCmdShown) != nullptr, withMenuBar);
    if (QAction* shown = dialog.Action(ScaledMenuDialog::kCmdShown)) shown->trigger();
    EXPECT_EQ(dialog.shownRuns, withMenuBar ? 1 : 0);
    EXPECT_EQ(dialog.Action(ScaledMenuDialog::kCmdSent), nullptr) << "a sent command has no menu item";
    EXPECT_TRUE(dialog.RunCommand(ScaledMenuDialog::kCmdSent));
    EXPECT_EQ(dialog.sentRuns, 1);
    // An unknown number has to be reported as false, so a caller can tell it from a command that
    // ran.
    EXPECT_FALSE(dialog.RunCommand(40099)) << "a command the dialog does not know";
  }
}

TEST_F(DialogTest, RangeMessageInsideTheDialogIsAnsweredByTheService) {
  PatientDialog dialog;
  dialog.closeOnCancel = false;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.age.setFocus();
  dialog.age.setText("150");
  Key(Qt::Key_Tab);
  EXPECT_TRUE(dialog.age.IsRangeError());
  // The error is flagged as soon as the focus leaves, but the box comes through a queued call, so
  // the queue has to run before the boxes are counted.
  Pump();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "1から99の間の数値を指定してください。");
  EXPECT_EQ(m_boxes[0].parent, &dialog);
  EXPECT_EQ(QApplication::focusWidget(), &dialog.age) << "the focus came back";
  // The whole text is selected, so the next digit typed replaces the wrong number instead of being
  // added to it.
  EXPECT_EQ(dialog.age.selectedText(), "150");

  // Escape spares the one focus loss after it, and only that one.
  Key(Qt::Key_Escape);
  EXPECT_EQ(dialog.cancels, 1);
  Key(Qt::Key_Tab);
  Pump();
  EXPECT_EQ(m_boxes.size(), 1u);
  dialog.age.setFocus();
  Key(Qt::Key_Tab);
  Pump();
  EXPECT_EQ(m_boxes.size(), 2u) << "the range is tested again";

  // Letters and "-" never reach the field; digits and Backspace do.
  dialog.age.setFocus();
  dialog.age.clear();
  // The character's own code is passed as the key. For the letters that is not Qt's key code, so
  // what enters the field depends on the text of the event: of the five characters only 4 and 2
  // stay.
  for (const char* typed : {"a", "-", "4", "2", "x"}) Key(typed[0], Qt::NoModifier, typed);
  EXPECT_EQ(dialog.age.text(), "42");
  Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(dialog.age.text(), "4");

  // A box raised by the dialog's own code goes the same way.
  m_answer = IDNO;
  EXPECT_EQ(ZvMessageBox(&dialog, "保存しますか？", "確認", mb::kYesNo | mb::kIconQuestion), IDNO);
  EXPECT_EQ(MessageBoxFormat("%d件", 3), IDNO);
  // Two range messages and the two boxes just raised make four. The last one is the formatted
  // text, which was given no window and so has no parent.
  ASSERT_EQ(m_boxes.size(), 4u);
  EXPECT_EQ(m_boxes[3].text, "3件");
  EXPECT_EQ(m_boxes[3].parent, nullptr);

  // So does a box of code that knows no widget, through the context.
  EXPECT_EQ(AppContext().ShowMessage("接続できません。", "ソラベル", mb::kYesNo), IDNO);
  ASSERT_EQ(m_boxes.size(), 5u);
  EXPECT_EQ(m_boxes[4].text, "接続できません。");
  EXPECT_EQ(m_boxes[4].caption, "ソラベル");
  EXPECT_EQ(m_boxes[4].type, mb::kYesNo);
  EXPECT_EQ(m_boxes[4].parent, nullptr);
}

// Whichever way text reaches an integer field, only what it takes stays.
TEST_F(DialogTest, IntegerFieldsTakeOnlyDigitsHoweverTheTextArrives) {
  QWidget window;
  CZvIntegerEdit edit(&window);
  edit.SetRange(0, 1, 99, 2);
  CZvVIntegerComboBox combo(&window);
  combo.SetRangeInfo("回数", 0, 1, 99, 2);
  struct Field { const char* name; QWidget* keyTarget; QLineEdit* line; };
  // Keys are sent to the control that would have the focus, and the combo box has to pass them on
  // to its inner field. The other ways act on the line edit directly, and the result is read from
  // it in both cases.
  const Field fields[] = {{"integer edit", &edit, &edit}, {"integer combo box", &combo, combo.lineEdit()}};
  enum Way { kKey, kInputMethod, kPaste, kDrop };
  struct Case { const char* name; Way way; const char* text; const char* expect; };
  const Case cases[] = {
      {"typed digit", kKey, "4", "4"},
      {"typed character outside the basic plane", kKey, "𠮷", ""},
      {"input-method digits", kInputMethod, "12", "12"},
      {"input-method kana", kInputMethod, "あ", ""},
      {"input-method full-width digit", kInputMethod, "７", ""},
      {"pasted digit", kPaste, "2", "2"},
      {"pasted letter", kPaste, "a", ""},
      {"pasted minus without negatives", kPaste, "-", ""},
      {"dropped digit", kDrop, "7", "7"},
      {"dropped kana", kDrop, "あ", ""},
  };
  for (const Field& f : fields) {
    for (const Case& c : cases) {
      // Each case starts from an empty field. A refused text leaves it empty, and an accepted one
      // is not mixed with the case before.
      f.line->clear();
      const QString text = QString::fromUtf8(c.text);
      switch (c.way) {
        case kKey: {
          // The key code says nothing, so the field can judge the press by its text alone, as with
          // a character from outside the basic plane, which fills two QChars.
          QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
          QApplication::sendEvent(f.keyTarget, &press);
          break;
        }
        case kInputMethod: {
          // A committed string comes without any key press, so a check that sits only in the key
          // handler would let it through.
          QInputMethodEvent commit;
          commit.setCommitString(text);
          QApplication::sendEvent(f.line, &commit);
          break;
        }
        case kPaste:
          ASSERT_TRUE(SetClipboardText(c.text));
          f.line->paste();
          break;
        case kDrop: {
          QMimeData mime;
          mime.setText(text);
          // The drop point lies just inside the left edge at half the height. The mime data is
          // only borrowed by the event and has to live until the event has been handled.
          QDropEvent drop(QPointF(2, f.line->height() / 2.0), Qt::CopyAction, &mime,
                          Qt::LeftButton, Qt::NoModifier);
          // Straight to the field: outside a real drag the application
          // does not deliver drop events.
          static_cast<QObject*>(f.line)->event(&drop);
          break;
        }
      }
      EXPECT_EQ(f.line->text().toStdString(), c.expect) << f.name << ": " << c.name;
    }
  }
}

TEST_F(DialogTest, ColoursComeFromTheSettingsFile) {
  // The hex digits stand in the order blue, green, red. 00FFFF is therefore red 255 and green 255,
  // which is yellow, and 800000 is blue 128.
  ASSERT_TRUE(testsupport::writeFile(m_dir + "/Test.ini", "[Setup]\nFontColor=00FFFF\nBackColor=800000\n"));
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_EQ(dialog.name.palette().color(QPalette::Text), QColor(255, 255, 0)) << "controls inherit them";
  EXPECT_EQ(dialog.name.palette().color(QPalette::Base), QColor(0, 0, 128));

  ASSERT_TRUE(testsupport::writeFile(m_dir + "/Test.ini", "[Setup]\nFontColor=000000\nBackColor=FFFFFF\n"));
  // The dialog took its colours when it opened, and rewriting the file does not change them by
  // itself. This call reads the settings again for a window that is already up.
  dialog.RefreshColors();
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(255, 255, 255));
  EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(DialogTest, ButtonsSpeakTheirOwnTextOrTheCaptionOnlyUnderPcTalker) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  Spoken();
  // A speech text of its own replaces the caption completely: the caption is not said before or
  // after it.
  dialog.search.SetSpeechText("患者を検索します");
  dialog.search.setFocus();
  EXPECT_EQ(Spoken(), Texts{"患者を検索します"});
  // The caption is changed after the dialog has opened, and the speech still follows it, with the
  // access key mark left out.
  dialog.m_btnOK.setText("OK(&O)");
  dialog.m_btnOK.setFocus();
  EXPECT_EQ(Spoken(), Texts{"OK"});
}

class FocusTalkTest : public ScreenFixture {
 protected:
  // This reader says a button's caption itself, so the program has to keep quiet about it or the
  // user would hear it twice.
  FocusTalkTest() : ScreenFixture("FocusTalk.exe") {}
};

TEST_F(FocusTalkTest, ButtonCaptionIsLeftToTheReader) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  Spoken();
  dialog.search.setFocus();
  EXPECT_TRUE(Spoken().empty());
}

class GridTest : public ScreenFixture {};

// A cell's colour as the grid's view paints it.
QBrush CellBrush(const CZvVFlexGrid& grid, int row, int col, Qt::ItemDataRole role) {
  // Asks the model and not the single item, so the answer includes the colours set for the whole
  // grid and for its fixed cells, which need not be stored in each cell.
  return grid.model()->data(grid.model()->index(row, col), role).value<QBrush>();
}

TEST_F(GridTest, AnswersTheFlexGridProperties) {
  CZvVFlexGrid grid;
  // A new grid has two rows and two columns, one of each fixed. Tests that do not set the fixed
  // counts build on these defaults.
  EXPECT_EQ(grid.GetRows(), 2);
  EXPECT_EQ(grid.GetCols(), 2);
  EXPECT_EQ(grid.GetFixedRows(), 1);
  EXPECT_EQ(grid.GetFixedCols(), 1);

  grid.SetCols(3);
  grid.SetRows(4);
  grid.SetFixedCols(0);
  EXPECT_EQ(grid.GetCols(), 3);
  EXPECT_EQ(grid.GetRows(), 4);
  EXPECT_EQ(grid.GetFixedCols(), 0);
  grid.SetTextMatrix(0, 0, "時刻");
  grid.SetTextMatrix(2, 1, "山田");
  EXPECT_EQ(grid.GetTextMatrix(0, 0), "時刻");
  EXPECT_EQ(grid.GetTextMatrix(2, 1), "山田");
  EXPECT_EQ(grid.GetTextMatrix(3, 2), "");
  EXPECT_EQ(grid.GetTextMatrix(9, 9), "") << "outside the grid";
  grid.SetRowData(2, 1234);
  grid.SetRowData(0, -1);
  EXPECT_EQ(grid.GetRowData(2), 1234);
  EXPECT_EQ(grid.GetRowData(0), -1);

  // Widths in twips; the pixel setters go through the screen's resolution.
  grid.InitLogPixels();
  const int dpi = grid.LogPixelsX();
  grid.SetColWidthPixels(1, 200);
  // A twip is 1/1440 of an inch. At 96 dots per inch 200 pixels are 3000 twips, and at other
  // resolutions the division drops a fraction, which is why the way back to pixels is compared
  // with a tolerance of one.
  EXPECT_EQ(grid.GetColWidth(1), 200L * 1440 / dpi);
  EXPECT_NEAR(grid.columnWidth(1), 200, 1);
  grid.SetColWidth(2, 1440);
  EXPECT_EQ(grid.columnWidth(2), dpi);
  grid.SetRowHeightPixels(1, 30);
  EXPECT_NEAR(grid.rowHeight(1), 30, 1);

  // Colours: cells, fixed cells, the cursor cell.
  grid.SetBackColor(0x000000);
  grid.SetForeColor(0xFFFFFF);
  grid.SetBackColorFixed(0x7F0000);
  grid.SetForeColorFixed(0xFFFFFF);
  EXPECT_EQ(CellBrush(grid, 2, 1, Qt::BackgroundRole).color(), QColor(0, 0, 0));
  EXPECT_EQ(CellBrush(grid, 2, 1, Qt::ForegroundRole).color(), QColor(255, 255, 255));
  EXPECT_EQ(CellBrush(grid, 0, 1, Qt::BackgroundRole).color(), QColor(0, 0, 127));
  // SetCellBackColor and SetText take no position and act on the cursor cell, so row and column
  // have to be set first. Here that is row 3, column 2.
  grid.SetRow(3);
  grid.SetCol(2);
  EXPECT_EQ(grid.GetRow(), 3);
  EXPECT_EQ(grid.GetCol(), 2);
  grid.SetCellBackColor(0x0000FF);
  EXPECT_EQ(grid.GetCellBackColor(), 0x0000FF);
  EXPECT_EQ(CellBrush(grid, 3, 2, Qt::BackgroundRole).color(), QColor(255, 0, 0));
  grid.SetText("備考");
  EXPECT_EQ(grid.GetTextMatrix(3, 2), "備考");

  // Tabs separate the cells of the new row, which is appended at the end as row 4.
  grid.AddItem("10:00\t佐藤\t再診");
  EXPECT_EQ(grid.GetRows(), 5);
  EXPECT_EQ(grid.GetTextMatrix(4, 1), "佐藤");
  // Row 2 held the data 1234 and goes away. The old row 3, which had no data, moves up into its
  // place, so a 0 is read there; the added row is now row 3.
  grid.RemoveItem(2);
  EXPECT_EQ(grid.GetRows(), 4);
  EXPECT_EQ(grid.GetRowData(2), 0) << "row data moves with its row";
  // Clears the texts but not the size. Row 3 is the added row after the removal, so its name has
  // to be gone while the count stays at 4.
  grid.Clear();
  EXPECT_EQ(grid.GetTextMatrix(3, 1), "");
  EXPECT_EQ(grid.GetRows(), 4);
}

TEST_F(GridTest, SpeaksTheCellItMovesToOrTheWholeRowInColumnZero) {
  QWidget window;
  CZvVFlexGrid grid(&window);
  grid.resize(400, 200);
  grid.SetRows(3);
  grid.SetCols(3);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  const char* cells[3][3] = {{"時刻", "名前", "分類"}, {"09:00", "山田", "初診"}, {"10:00", "佐藤", "再診"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.SetTextMatrix(r, c, cells[r][c]);
  // The cursor is placed before the window is shown, so the first speech comes from the focus
  // arriving at the name cell and not from these calls.
  grid.SetRow(1);
  grid.SetCol(1);
  ASSERT_TRUE(ShowActive(window));
  grid.setFocus();
  EXPECT_EQ(Spoken(), Texts{"名前 山田 "});

  struct Step { int key; const char* expected; int row; int col; };
  // A move up or down in column 0 reads the whole row, and the first row under the header and the
  // last row add their edge word. Home also lands in column 0, but it changes the column only and
  // reads one cell. A key that cannot move any further still reads where the cursor is.
  const Step steps[] = {
      {Qt::Key_Right, "分類 初診 ", 1, 2},
      {Qt::Key_Right, "分類 初診 ", 1, 2},  // already at the last column
      {Qt::Key_Down, "分類 再診 ", 2, 2},
      {Qt::Key_Home, "時刻 10:00 ", 2, 0},
      {Qt::Key_Down, "時刻 10:00 名前 佐藤 分類 再診  下端", 2, 0},  // the last row again
      {Qt::Key_Up, "時刻 09:00 名前 山田 分類 初診  上端", 1, 0},
      {Qt::Key_Up, "時刻 09:00 名前 山田 分類 初診  上端", 1, 0},  // never into the header
      {Qt::Key_End, "分類 初診 ", 1, 2},
  };
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(Spoken(), Texts{s.expected}) << s.expected;
    EXPECT_EQ(grid.GetRow(), s.row) << s.expected;
    EXPECT_EQ(grid.GetCol(), s.col) << s.expected;
  }
}

class ListTest : public ScreenFixture {};

TEST_F(ListTest, KeyReleaseReadsTheSelectedRowWithHeadersAndCheckState) {
  QWidget window;
  CZvVListCtrl list(&window);
  list.resize(300, 200);
  list.InsertColumn(0, "氏名", 100);
  list.InsertColumn(1, "区分", 100);
  list.SetCheckBoxes(true);
  list.InsertItem(0, "山田");
  list.SetItemText(0, 1, "初診");
  list.InsertItem(1, "佐藤");
  list.SetCheck(0, true);
  ASSERT_TRUE(ShowActive(window));
  list.setFocus();
  SelectListItem(&list, 0, true);
  Spoken();
  // The cursor is already on the first row and cannot move. The row is read all the same, because
  // the reading hangs on the key's release and not on a change of the selection.
  Key(Qt::Key_Up);
  EXPECT_EQ(Spoken(), Texts{" 氏名 山田 チェックあり  区分 初診"});
  Key(Qt::Key_Down);
  EXPECT_EQ(list.GetFirstSelectedRow(), 1);
  // The second column of this row was never filled, so its header is left out with it and the
  // speech ends after the check state.
  EXPECT_EQ(Spoken(), Texts{" 氏名 佐藤 チェックなし "});
}

class FormViewTest : public ScreenFixture {};

class PatientView : public CZvFormViewBase {
 public:
  PatientView() : CZvFormViewBase(200) {
    SetTemplateSize(200, 100);
    AddControl(&list, 1001, 10, 10, 150, 60);
    list.InsertColumn(0, "氏名", 80);
    // Inserting at the current count appends, so the names keep the order they are written in.
    for (const char* n : {"山田", "佐藤", "鈴木"}) list.InsertItem(list.GetItemCount(), n);
    // The view is used here without a document or a frame, so the constructor takes these two
    // steps itself, after the controls have been added that they work on.
    OnInitialUpdate();
    InitLayout();
  }
  CZvVListCtrl list;
};

TEST_F(FormViewTest, EscapeStopsSpeechAndZoomKeysChangeTheProgramSizeOnly) {
  PatientView view;
  view.resize(400, 300);
  ASSERT_TRUE(ShowActive(view));
  view.list.setFocus();
  SelectListItem(&view.list, 1, false);
  SpokenLines();
  KeyDown(Qt::Key_Escape);
  EXPECT_EQ(SpokenLines(), Texts{"[STOP]"});

  // The size is set in the shared zoom table and not in the view. A view steps from the program's
  // size and writes the new one back, while a dialog keeps a size of its own.
  m_zoom.m_nCurrentSize = 14;
  const Qt::KeyboardModifiers zoomKeys = Qt::ControlModifier | Qt::ShiftModifier;
  KeyDown(Qt::Key_Down, zoomKeys);
  EXPECT_EQ(m_zoom.m_nCurrentSize, 12);
  EXPECT_DOUBLE_EQ(m_zoom.m_dCurrentScale, 12.0 / 9);
  // The key sent was Down, which the list would take as a move from row 1 to row 2. The view has
  // to use it up before the list sees it.
  EXPECT_EQ(view.list.GetFirstSelectedRow(), 1) << "the zoom key did not move the list's selection";
  EXPECT_EQ(view.list.font().pointSize(), 12);

  // At the smallest size the step gives the same size back, so the program's size must not leave
  // the table.
  m_zoom.m_nCurrentSize = 9;
  KeyDown(Qt::Key_Down, zoomKeys);
  EXPECT_EQ(m_zoom.m_nCurrentSize, 9);

  // Another view's zoom reaches this one through the hint.
  m_zoom.m_nCurrentSize = 18;
  m_zoom.m_dCurrentScale = 2.0;
  // The hint carries an empty payload: the view takes the new size from the shared table, which is
  // why the two values are set before the call. 18 points over the base size 9 give the scale 2.0.
  view.OnUpdate(nullptr, CZvFormViewBase::kHintZoomChanged, HintPayload());
  EXPECT_EQ(view.list.font().pointSize(), 18);
  EXPECT_EQ(view.GetFocusControl(), &view.list);
}

// The name a screen reader gives a control: a combo box's label (Qt on Linux
// names the box by its text), every other control's accessible name.
std::string HeardName(QWidget* control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  if (!iface) return std::string();
  if (iface->role() != QAccessible::ComboBox) return iface->text(QAccessible::Name).toStdString();
  // A combo box's label is found through its relations, each a pair of the related object and the
  // kind of relation. More than one label would be joined, and a box without a label gives an
  // empty name.
  std::string names;
  for (const auto& [label, relation] : iface->relations(QAccessible::Label))
    names += label->text(QAccessible::Name).toStdString();
  return names;
}

TEST_F(DialogTest, EveryControlIsNamedForScreenReadersAsItsLabelReadingSpeaks) {
  PatientDialog dialog;
  dialog.search.SetSpeechText("患者を検索します");
  ASSERT_TRUE(ShowActive(dialog));
  struct Case { const char* name; QWidget* control; const char* heard; const char* description; };
  // The button's accessible name is its caption without the ampersand only, so "検索(&S)" is heard
  // as "検索(S)", while the program's own speech drops the whole bracket. A button's speech text
  // goes into the description and does not replace the name.
  const Case cases[] = {
      {"field after its label", &dialog.name, "氏名", ""},
      {"combo box by its label", &dialog.kind, "区分", ""},
      {"the combo box's own field: its text is the value, no name", dialog.kind.lineEdit(), "", ""},
      {"integer field, with its range", &dialog.age, "年齢", "1から99の間の数値を指定してください。"},
      {"button by its caption, its own speech as description", &dialog.search, "検索(S)", "患者を検索します"},
      {"OK button", &dialog.m_btnOK, "OK", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeardName(c.control), c.heard) << c.name;
    EXPECT_EQ(c.control->accessibleDescription().toStdString(), c.description) << c.name;
  }
  // A name the dialog gives is kept.
  EXPECT_EQ(HeardName(&dialog.note), "");
  dialog.note.setAccessibleName("備考");
  // Opening the dialog has already named the controls once. A second run must fill only what is
  // missing and must not overwrite a name set in between.
  NameControls(&dialog);
  EXPECT_EQ(HeardName(&dialog.note), "備考");
}

TEST_F(GridTest, CellsAreNamedByTheirHeaderAndText) {
  QWidget window;
  CZvVFlexGrid grid(&window);
  grid.SetRows(3);
  grid.SetCols(3);
  const char* cells[3][3] = {{"", "名前", ""}, {"1", "山田", "初診"}, {"2", "", "再診"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.SetTextMatrix(r, c, cells[r][c]);
  // Added after the other cells were filled, to show that a row which did not exist at that time
  // is named by the same rule.
  grid.AddItem("3\t佐藤\t再診");
  struct Case { int row; int col; const char* name; };
  const Case cases[] = {
      {1, 1, "名前 山田"},  // header and text
      {2, 1, "名前 "},      // an empty cell still says its column
      {1, 2, "初診"},       // a column without a header
      {3, 1, "名前 佐藤"},  // a row added later
      {0, 1, "名前"},       // a fixed cell: its own text
      {1, 0, "1"},
  };
  for (const auto& c : cases) {
    const QModelIndex index = grid.model()->index(c.row, c.col);
    EXPECT_EQ(grid.model()->data(index, Qt::AccessibleTextRole).toString().toStdString(), c.name)
        << c.row << "," << c.col;
  }
  // The name follows the header.
  grid.SetTextMatrix(0, 1, "氏名");
  // No cell of row 1 was touched. The name is put together from the header when it is asked for,
  // so a name stored with the cell would still say "名前" here.
  EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::AccessibleTextRole).toString().toStdString(),
            "氏名 山田");
  // Qt's own numbered headers are hidden: a screen reader finds no header
  // "2" beside the cell's name.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
  ASSERT_TRUE(table && table->tableInterface());
  EXPECT_EQ(table->tableInterface()->columnDescription(1).toStdString(), "");
  EXPECT_EQ(table->tableInterface()->rowDescription(1).toStdString(), "");
  QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 1);
  ASSERT_TRUE(cell && cell->tableCellInterface());
  // Whatever header cells Qt still lists for the cell have to be empty. A list with no headers
  // passes as well, since the loop then checks nothing and a reader would hear nothing either.
  for (QAccessibleInterface* header : cell->tableCellInterface()->columnHeaderCells())
    EXPECT_EQ(header->text(QAccessible::Name).toStdString(), "");
  for (QAccessibleInterface* header : cell->tableCellInterface()->rowHeaderCells())
    EXPECT_EQ(header->text(QAccessible::Name).toStdString(), "");
}

TEST_F(GridTest, AHiddenTreeHeaderSaysNothingToAScreenReader) {
  QWidget window;
  QTreeWidget tree(&window);
  // Hiding the header is not enough for a screen reader, which can still get the column's
  // description through the table interface. The helper has to empty that text too.
  HideTreeHeader(&tree);
  EXPECT_TRUE(tree.isHeaderHidden());
  tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"ヤマダタロウ"}));  // owned by the tree
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&tree);
  ASSERT_TRUE(iface && iface->tableInterface());
  EXPECT_EQ(iface->tableInterface()->columnDescription(0).toStdString(), "") << "not Qt's number \"1\"";
}

// A whole table put in at once, as a long result is shown: the texts, the
// fixed rows, the widths set before and the colours stay what the cell
// setters would have made; a cell's own colour moves with its row.
TEST_F(GridTest, AWholeMatrixKeepsFixedRowsWidthsAndColours) {
  QWidget window;
  CZvVFlexGrid grid(&window);
  grid.SetCols(2);  // the refill adds a column
  grid.SetColWidth(1, 1440);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  grid.SetBackColor(0x000000);
  grid.SetBackColorFixed(0x7F0000);
  // The longest row sets the number of columns, so the grid grows from two to three. The row with
  // only two cells gets an empty third one, which still has the grid's colour.
  grid.SetMatrix({{"名前", "件数", "金額"}, {"山田", "2", "5000"}, {"鈴木", "1"}, {"佐藤", "3", "9000"}});
  EXPECT_EQ(grid.GetRows(), 4);
  EXPECT_EQ(grid.GetCols(), 3);
  EXPECT_EQ(grid.GetFixedRows(), 1);
  EXPECT_EQ(grid.columnWidth(1), grid.LogPixelsX()) << "a width in twips survives the refill";
  struct Case { int row; int col; const char* text; QColor back; };
  const Case cases[] = {
      {0, 1, "件数", QColor(0, 0, 127)},  // fixed row
      {1, 0, "山田", QColor(0, 0, 0)},
      {2, 2, "", QColor(0, 0, 0)},        // a short row's missing cell
      {3, 2, "9000", QColor(0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.GetTextMatrix(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(CellBrush(grid, c.row, c.col, Qt::BackgroundRole).color(), c.back) << c.row << "," << c.col;
  }
  // The coloured cell starts in row 3. Removing row 1 moves it to row 2, and the row inserted at
  // position 1 pushes it back to row 3, while the new row itself gets the grid's plain colour.
  grid.SetRow(3);
  grid.SetCol(1);
  grid.SetCellBackColor(0x0000FF);
  grid.RemoveItem(1);
  EXPECT_EQ(CellBrush(grid, 2, 1, Qt::BackgroundRole).color(), QColor(255, 0, 0)) << "the colour moved up with its row";
  grid.AddItem("高橋\t4\t1000", 1);
  EXPECT_EQ(CellBrush(grid, 3, 1, Qt::BackgroundRole).color(), QColor(255, 0, 0)) << "and down again";
  EXPECT_EQ(CellBrush(grid, 1, 1, Qt::BackgroundRole).color(), QColor(0, 0, 0));
  EXPECT_EQ(grid.GetTextMatrix(1, 2), "1000");
}

TEST_F(DialogTest, ATreeThatGetsTheFocusReportsItsCurrentItemAsTheFocusedChild) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);  // owned by the window
  auto* before = new CZvEdit;
  auto* tree = new QTreeWidget;
  layout->addWidget(before);
  layout->addWidget(tree);
  tree->setHeaderHidden(true);
  auto* root = new QTreeWidgetItem(tree, QStringList{"患者"});  // owned by the tree
  new QTreeWidgetItem(root, QStringList{"山田 太郎"});
  auto* current = new QTreeWidgetItem(root, QStringList{"佐藤 花子"});
  // Qt's accessible tree lists the rows that are laid out, so the two patients have a child of
  // their own only while their parent is open.
  tree->expandAll();
  tree->setCurrentItem(current);
  ASSERT_TRUE(ShowActive(window));
  before->setFocus();
  Key(Qt::Key_Tab);
  ASSERT_TRUE(tree->hasFocus());
  // The child the focus event names, as the bridge reads it.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tree);
  ASSERT_NE(iface, nullptr);
  const int child = CurrentItemAccessibleChild(tree);
  // The result is an index for child(), and -1 stands for no current item. It is asserted first
  // because the next line uses what child() returns without a check.
  ASSERT_GE(child, 0);
  EXPECT_EQ(iface->child(child)->text(QAccessible::Name).toStdString(), "佐藤 花子");
  tree->setCurrentItem(root);
  EXPECT_EQ(iface->child(CurrentItemAccessibleChild(tree))->text(QAccessible::Name).toStdString(), "患者");
  // This deletes the items, so root and current must not be used after it. With no current item
  // left there is no child to name.
  tree->clear();
  EXPECT_EQ(CurrentItemAccessibleChild(tree), -1);
}

TEST_F(DialogTest, AControlIsNotSaidAgainWhenAMenuOverItCloses) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.age.setFocus();
  Pump();
  Spoken();
  QMenu menu;
  menu.addAction("印刷");
  // popup returns at once, unlike exec, so the test can go on and close the menu itself. The queue
  // has to run before the menu counts as shown and again after it has closed.
  menu.popup(dialog.mapToGlobal(QPoint(5, 5)));
  Pump();
  ASSERT_TRUE(menu.isVisible());
  menu.close();
  Pump();
  EXPECT_TRUE(dialog.age.hasFocus());
  EXPECT_TRUE(Spoken().empty()) << "the field kept the focus under the menu";
  // The silence must hold only for the control under the menu. The Tab shows that the next real
  // change of focus is spoken again.
  Key(Qt::Key_Tab);
  EXPECT_EQ(Spoken(), Texts{"検索"}) << "the next control is said";
}

TEST_F(DialogTest, FocusReturnsToTheControlTheUserCameFromAndIsSaidOnce) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.age.setFocus();
  Spoken();
  {
    // Remembers the focus when it is made and gives it back when it is destroyed. It has to be
    // declared before the child window: locals go in reverse order, so the child and its field are
    // gone by the time the focus returns.
    const CZvFocusReturn back;
    // A child window of its own (a print run's progress, a chart) comes and
    // goes; nothing activates the dialog again.
    QWidget child;
    CZvEdit childField(&child);
    ASSERT_TRUE(ShowActive(child));
    childField.setFocus();
    Key(Qt::Key_A, Qt::NoModifier, "a");  // the user works in it
    // Empties the log of what the child window said, so that the check after the block sees only
    // the returning focus, and sees it once.
    Spoken();
    child.close();
  }
  Pump();
  EXPECT_TRUE(dialog.age.hasFocus());
  EXPECT_EQ(Spoken(), Texts{"年齢 "});
  // When the window already gave the focus back, it is not said again.
  {
    // The focus has not left the field since this guard was made, so its end has nothing to move
    // and nothing to say.
    const CZvFocusReturn back;
  }
  Pump();
  EXPECT_TRUE(Spoken().empty());
}

// With Orca the program leaves the reading of the focus to Orca, which reads
// the control's accessible name (the screen-reader check sees Orca told of
// each focus change), and speaks everything else itself.
class OrcaTest : public ScreenFixture {
 protected:
  // The process name alone decides how the program behaves here: with this reader it keeps silent
  // where it speaks under PC-Talker. The tests below repeat some of the earlier steps to show the
  // difference.
  OrcaTest() : ScreenFixture("orca") {}
};

TEST_F(OrcaTest, FocusIsLeftToOrcaWhichFindsTheNameTheProgramWouldHaveSpoken) {
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  ASSERT_TRUE(dialog.name.hasFocus());
  EXPECT_TRUE(Spoken().empty()) << "the first field is Orca's to read";
  struct Step { const char* name; QWidget* control; const char* heard; };
  // These are the controls of the PC-Talker test in the same order. The silence alone would prove
  // little, so each step also checks that the control has a name for Orca to read.
  const Step steps[] = {
      {"editable combo box", &dialog.kind, "区分"},
      {"integer field", &dialog.age, "年齢"},
      {"button", &dialog.search, "検索(S)"},
  };
  for (const auto& s : steps) {
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.control) << s.name;
    EXPECT_TRUE(Spoken().empty()) << s.name << ": the program said nothing of the focus";
    EXPECT_EQ(HeardName(s.control), s.heard) << s.name;
  }
}

TEST_F(OrcaTest, ListRowIsLeftToOrcaWhenTheFocusArrivesAndWhenTheRowChanges) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);  // owned by the window
  auto* before = new CZvEdit;
  auto* list = new CZvVListCtrl;
  layout->addWidget(before);
  layout->addWidget(list);
  list->InsertColumn(0, "氏名", 80);
  list->InsertColumn(1, "年齢", 40);
  // InsertItem gives back the row it made, which is then used to fill the second column of the
  // same row.
  for (const char* n : {"山田", "佐藤"}) list->SetItemText(list->InsertItem(list->GetItemCount(), n), 1, "40");
  SelectListItem(list, 0, false);
  ASSERT_TRUE(ShowActive(window));
  before->setFocus();
  SpokenLines();
  Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list);
  EXPECT_TRUE(SpokenLines().empty()) << "Orca reads the list and its row when the focus arrives";
  Key(Qt::Key_Down);
  // All lines are looked at, stops included: the program must not send even a stop of its own when
  // the row changes.
  EXPECT_TRUE(SpokenLines().empty()) << "the row the cursor lands on is Orca's to read, not said twice";
}

TEST_F(OrcaTest, TheAboutBoxSaysItsVersionWhichOrcaDoesNotRead) {
  CZvAboutDialog about;
  ASSERT_TRUE(ShowActive(about));
  Pump();
  ASSERT_FALSE(about.m_strVersion.empty());
  // Reading the log empties it, so the lines are kept in a copy that both checks below use.
  const Texts lines = SpokenLines();
  EXPECT_EQ(screentest::SpeechFaults(lines), Texts{}) << "the version is heard whole: " << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), about.m_strVersion), 1) << ::testing::PrintToString(lines);
}

TEST_F(OrcaTest, FunctionKeyPressedOnceSpeaksItsCommandOnce) {
  PatientDialog dialog;
  int runs = 0;
  dialog.m_fkeyMenu.AddItem(Qt::Key_F2, "印刷", [&] { ++runs; });
  ASSERT_TRUE(ShowActive(dialog));
  SpokenLines();
  Key(Qt::Key_F2);
  // A function key's command is no control that Orca could read, so the program says it itself,
  // and the rule of two presses is the same as under PC-Talker.
  EXPECT_EQ(Spoken(), Texts{"印刷メニューを開く"});
  EXPECT_EQ(runs, 0);
  Key(Qt::Key_F2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(OrcaTest, EscapeStopsThisProgramsSpeechAndGridCellsAreOrcasToRead) {
  QWidget window;
  CZvVFlexGrid grid(&window);
  grid.SetRows(3);
  grid.SetCols(2);
  grid.SetFixedCols(0);
  const char* cells[3][2] = {{"時刻", "名前"}, {"09:00", "山田"}, {"10:00", "佐藤"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) grid.SetTextMatrix(r, c, cells[r][c]);
  grid.SetRow(1);
  grid.SetCol(1);
  ASSERT_TRUE(ShowActive(window));
  grid.setFocus();
  EXPECT_TRUE(Spoken().empty()) << "the cell the focus lands on is Orca's to read";
  Key(Qt::Key_Down);
  EXPECT_TRUE(Spoken().empty()) << "the cell the cursor moves to is Orca's to read, not said twice";

  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  ZvSpeak("保存しました。");
  // Takes the message out of the log, so the line found after Escape can only come from the key.
  SpokenLines();
  Key(Qt::Key_Escape);
  EXPECT_EQ(SpokenLines(), Texts{"[STOP]"});
  EXPECT_FALSE(dialog.isVisible());
}

// Not a test of behaviour: writes a picture of a dialog for a person to look
// at when ORLO_SCREENSHOT_DIR names a folder.
TEST_F(DialogTest, Screenshot) {
  const char* dir = std::getenv("ORLO_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "ORLO_SCREENSHOT_DIR not set";
  // Written before the dialogs are made, since they take their colours from the file as they open.
  ASSERT_TRUE(testsupport::writeFile(m_dir + "/Test.ini", "[Setup]\nFontColor=FFFFFF\nBackColor=000000\n"));
  PatientDialog dialog;
  ASSERT_TRUE(ShowActive(dialog));
  dialog.grab().save(QString::fromStdString(std::string(dir) + "/dialog.png"));
  ZoomDialog zoomed;
  ASSERT_TRUE(ShowActive(zoomed));
  zoomed.edit.setFocus();
  // Two steps lead from 9 over 12 to 14 points, so the second picture shows the layout at 14/9 of
  // the template.
  for (int i = 0; i < 2; ++i) Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  zoomed.grab().save(QString::fromStdString(std::string(dir) + "/zoomed.png"));
}

}  // namespace

