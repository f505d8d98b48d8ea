// The help viewer's window in the test process: the panes, the keys, find
// and the reading commands, with the recording speech library and a process
// that passes for PC-Talker; message boxes are answered here.
#include "tests/LookCheck.h"
#include "tests/ScreenTestSupport.h"

#include "FindDialog.h"
#include "IndexTreeView.h"
#include "MainFrame.h"
#include "ManualFixture.h"
#include "OrloHelpDoc.h"
#include "ScreenLook.h"
#include "TextView.h"
#include "ZvInputScope.h"

#include <QAction>
#include <QCheckBox>
#include <QSplitter>

#include <algorithm>
#include <memory>

namespace {

using screentest::ScreenFixture;
using Texts = std::vector<std::string>;

// Items of TreeManual(): title, Ａ, Ｂ, Ｃ, Ｄ.
constexpr int kTitle = 0, kA = 1, kB = 2, kC = 3, kD = 4;

// Holds a real window on a real document, opened in the order the program uses. Tests drive it
// with keys or commands and then compare the shown text, the focus and the recorded speech. Taking
// the speech also empties the record, so a bare Spoken() call discards what the preparation said.
class HelpFrame : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A skip or a fatal failure in the base only leaves the base's own function, so it has to be
    // asked for here before a window is opened.
    if (IsSkipped() || HasFatalFailure()) return;
    Open(helptest::TreeManual());
  }
  void TearDown() override {
    // The text pane stops speech and leaves the document as it is destroyed, so the window goes
    // before the base takes its set-up down.
    frame.reset();
    ScreenFixture::TearDown();
  }

  void Open(const helptest::Lines& manual) {
    // The old window goes first: otherwise the new one would be built while the old panes are
    // still registered with the same document.
    frame.reset();
    frame = std::make_unique<CMainFrame>(doc);
    frame->OnInitialUpdate();
    // The window must exist by now, because the document hands its lists to the registered views
    // during this call and does not keep them.
    doc.OnOpenDocument(helptest::WriteManual(manual));
    ASSERT_TRUE(ShowActive(*frame));
    frame->Tree().setFocus();
    Pump();
    Spoken();
  }

  // What was said, without the empty line after a text's last line break.
  Texts Heard() {
    Texts texts = Spoken();
    std::erase(texts, std::string());
    return texts;
  }
  CIndexTreeView& Tree() { return frame->Tree(); }
  CTextView& Text() { return frame->Text(); }
  std::string Shown() { return Text().toPlainText().toStdString(); }
  void Select(int index) {
    Tree().setCurrentItem(Tree().Item(index));
    Pump();
  }

  // Declared before the window and so destroyed after it: the panes hold a reference to the
  // document and use it in their destructors.
  COrloHelpDoc doc;
  std::unique_ptr<CMainFrame> frame;
};

// The whole text is element 0 of the sections, which leaves out the contents block; that is why
// the body's words are found and the marker is not.
TEST_F(HelpFrame, TreeStartsOnTheTitleWithTheWholeText) {
  EXPECT_EQ(Tree().topLevelItemCount(), 1);
  EXPECT_TRUE(Tree().Item(kTitle)->isExpanded());
  EXPECT_EQ(Tree().Item(kB)->parent(), Tree().Item(kA));
  EXPECT_EQ(Tree().CurrentIndex(), kTitle);
  EXPECT_NE(Shown().find("はじめに"), std::string::npos);
  EXPECT_EQ(Shown().find("目次ここから"), std::string::npos);
  EXPECT_EQ(frame->Splitter().sizes().front(), CMainFrame::kTreeHeight);
  EXPECT_EQ(Tree().accessibleName().toStdString(), "目次");
  EXPECT_EQ(Text().accessibleName().toStdString(), "本文");
}

TEST_F(HelpFrame, SelectedSectionIsShownAndReadWhenTheTextPaneGetsTheFocus) {
  Select(kB);
  EXPECT_EQ(Spoken(), Texts{"１－１：Ｂ"}) << "the tree says the heading it reaches, once";
  EXPECT_EQ(Shown(), "１－１：Ｂ\nＢの本文\nＢの二行目\n");
  // Tab moves the focus to the text pane, whose focusInEvent speaks all its text; the record holds
  // it as one entry per line.
  Key(Qt::Key_Tab);
  EXPECT_TRUE(Text().hasFocus());
  EXPECT_EQ(Heard(), (Texts{"１－１：Ｂ", "Ｂの本文", "Ｂの二行目"}));
  Key(Qt::Key_Return);
  EXPECT_TRUE(Tree().hasFocus());
  EXPECT_EQ(Spoken(), Texts{"１－１：Ｂ"});
}

// The keys follow the order of the headings in the file and not the tree's levels: from Ｂ, a child
// of Ａ, the next is Ｃ. At the last heading the selection stays where it is, and the speech is not
// compared for that row.
TEST_F(HelpFrame, HeadingKeysMoveThroughTheTree) {
  const struct {
    int from;
    int key;
    int to;
  } cases[] = {
      {kC, Qt::Key_Z, kD}, {kD, Qt::Key_P, kC}, {kA, Qt::Key_P, kTitle}, {kTitle, Qt::Key_Z, kA},
      {kB, Qt::Key_Z, kC}, {kD, Qt::Key_Z, kD},
  };
  for (const auto& c : cases) {
    Select(c.from);
    Spoken();
    Key(c.key, Qt::ControlModifier);
    EXPECT_EQ(Tree().CurrentIndex(), c.to) << "from " << c.from << " with " << c.key;
    if (c.to != c.from) {
      EXPECT_EQ(Spoken(), Texts{Tree().Item(c.to)->text(0).toStdString()}) << "from " << c.from;
    }
  }
}

// With the focus in the text pane the key still moves the tree's selection, and the section
// follows, but neither the new heading nor the new text is spoken.
TEST_F(HelpFrame, HeadingKeysInTheTextPaneChangeTheTextQuietly) {
  Select(kA);
  Key(Qt::Key_Tab);
  Spoken();
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Tree().CurrentIndex(), kB);
  EXPECT_TRUE(Text().hasFocus());
  EXPECT_EQ(Shown(), "１－１：Ｂ\nＢの本文\nＢの二行目\n");
  EXPECT_TRUE(Spoken().empty());
}

TEST_F(HelpFrame, HeadingWithoutSectionLeavesTheTextAsItWas) {
  // The body lacks ２：Ｄ: its item has no section.
  helptest::Lines manual = helptest::TreeManual();
  // The search starts at the ninth line to pass over the entry in the contents block, so that the
  // heading keeps its tree item and only its body line goes.
  manual.erase(std::find(manual.begin() + 8, manual.end(), "２：Ｄ"));
  Open(manual);
  Select(kC);
  const std::string before = Shown();
  Select(kD);
  EXPECT_EQ(Shown(), before);
  // ReadSections never meets the line of Ｄ, so it makes no cut there and Ｄ's body text stays at
  // the end of Ｃ's section.
  EXPECT_NE(before.find("Ｄの本文"), std::string::npos);
}

// SpokenLines is used here because it also records the stop, as "[STOP]", which Spoken leaves out.
TEST_F(HelpFrame, FunctionKeysAreTakenWithoutEffectAndEscapeStopsSpeech) {
  Select(kB);
  SpokenLines();
  for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5}) {
    Key(key);
    EXPECT_TRUE(Tree().hasFocus()) << key;
    EXPECT_EQ(Tree().CurrentIndex(), kB) << key;
  }
  EXPECT_TRUE(SpokenLines().empty());
  Key(Qt::Key_Escape);
  EXPECT_EQ(SpokenLines(), Texts{"[STOP]"});
}

TEST_F(HelpFrame, ReadingCommandsReadAroundTheCaretAndMoveTheMark) {
  Select(kB);
  Key(Qt::Key_Tab);
  // Positions count QString characters, not UTF-8 bytes: the three full-width characters make 3.
  // With no selection both commands split the text at this one place, so "１－１" and "：Ｂ" together
  // give the whole first line.
  Text().SetSelection(3, 0);  // after "１－１"
  Spoken();
  frame->OnCommand(CMainFrame::ID_GUIDE_TO_CURSOR);
  EXPECT_EQ(Spoken(), Texts{"１－１"});
  EXPECT_TRUE(frame->Action(CMainFrame::ID_GUIDE_TO_CURSOR)->isChecked());
  EXPECT_FALSE(frame->Action(CMainFrame::ID_GUIDE_ALL)->isChecked());
  frame->OnCommand(CMainFrame::ID_GUIDE_FROM_CURSOR);
  EXPECT_EQ(Heard(), (Texts{"：Ｂ", "Ｂの本文", "Ｂの二行目"}));
  frame->OnCommand(CMainFrame::ID_GUIDE_ALL);
  EXPECT_EQ(Heard(), (Texts{"１－１：Ｂ", "Ｂの本文", "Ｂの二行目"}));
  EXPECT_TRUE(frame->Action(CMainFrame::ID_GUIDE_ALL)->isChecked());
}

TEST_F(HelpFrame, FindSelectsTheTextAndFindAgainGoesOn) {
  EXPECT_FALSE(frame->Action(CMainFrame::ID_EDIT_FIND_NEXT)->isEnabled()) << "no find made yet";
  // Before the first find, find-again does nothing at all: it does not even show a message.
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(m_boxes.empty());
  Key(Qt::Key_F, Qt::ControlModifier);
  Pump();
  CFindDialog* dialog = frame->FindDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "検索");
  EXPECT_TRUE(dialog->FindEdit().hasFocus());
  EXPECT_EQ(CZvInputScope::GetInputScope(&dialog->FindEdit()), CZvInputScope::kHiragana);
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(frame->FindDialog(), dialog) << "a second find opens no second dialog";
  dialog->FindEdit().SetText("の本文");
  Key(Qt::Key_Return);
  Pump();
  EXPECT_EQ(frame->FindDialog(), nullptr) << "the dialog closes as it finds";
  EXPECT_TRUE(frame->Action(CMainFrame::ID_EDIT_FIND_NEXT)->isEnabled());
  EXPECT_EQ(Text().textCursor().selectedText().toStdString(), "の本文");
  const int first = Text().Selection().start;
  Key(Qt::Key_N, Qt::ControlModifier);
  // The second find starts from the end of the selected match, so it reaches a later one instead
  // of the same text again.
  EXPECT_GT(Text().Selection().start, first);
  EXPECT_EQ(Text().textCursor().selectedText().toStdString(), "の本文");
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(HelpFrame, FindReportsTextThatIsOnlyAboveTheCaret) {
  Select(kB);
  // Puts the caret behind the last character, so that a search downwards has nothing left to look
  // through.
  Text().SetSelection(static_cast<int>(Text().toPlainText().size()), 0);
  frame->OnEditFind();
  Pump();
  ASSERT_NE(frame->FindDialog(), nullptr);
  frame->FindDialog()->FindEdit().SetText("Ｂの本文");
  frame->FindDialog()->OnOK();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "文字列 'Ｂの本文' が見つかりませんでした。");
  // Upwards it is found, with the options the dialog had.
  frame->OnEditFind();
  Pump();
  ASSERT_NE(frame->FindDialog(), nullptr);
  EXPECT_EQ(frame->FindDialog()->FindEdit().Text(), "Ｂの本文") << "the dialog starts with the last find";
  frame->FindDialog()->UpBox().setChecked(true);
  frame->FindDialog()->OnOK();
  // Still the one box from the failed search: the upward search succeeded without a message.
  EXPECT_EQ(m_boxes.size(), 1u);
  EXPECT_FALSE(frame->LastFind().down);
  EXPECT_EQ(Text().textCursor().selectedText().toStdString(), "Ｂの本文");
}

TEST_F(HelpFrame, FindDialogControlsAreNamedAndSpeak) {
  frame->OnEditFind();
  Pump();
  CFindDialog* dialog = frame->FindDialog();
  ASSERT_NE(dialog, nullptr);
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    // Hidden controls and those Tab does not reach are passed over. The others need an accessible
    // name, though a button may do with its own text.
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()) continue;
    const auto* button = qobject_cast<QAbstractButton*>(w);
    EXPECT_FALSE(w->accessibleName().isEmpty() && !(button && !button->text().isEmpty()))
        << w->metaObject()->className() << " has no name";
  }
  Spoken();
  dialog->MatchCaseBox().setFocus();
  Pump();
  EXPECT_EQ(Spoken(), Texts{"大文字と小文字を区別する チェックなし"});
  Key(Qt::Key_Space);
  Pump();
  EXPECT_EQ(Spoken(), Texts{"チェックをつけました。"});
  Key(Qt::Key_Escape);
  Pump();
  EXPECT_EQ(frame->FindDialog(), nullptr);
  EXPECT_FALSE(frame->Action(CMainFrame::ID_EDIT_FIND_NEXT)->isEnabled()) << "a cancelled find keeps no text";
}

// The window and its find dialog as a user who sees a little sees them:
// every text whole, every field framed, nothing in English.
TEST_F(HelpFrame, WindowAndFindDialogShowTheirTextsAndFrames) {
  InstallScreenLook();
  frame->resize(1024, 768);
  Select(kA);
  looktest::SaveShot(*frame, "help-viewer");
  std::vector<std::string> faults = looktest::LookFaults(*frame);
  Key(Qt::Key_F, Qt::ControlModifier);
  Pump();
  CFindDialog* dialog = frame->FindDialog();
  ASSERT_NE(dialog, nullptr);
  looktest::SaveShot(*dialog, "help-find");
  // Faults of the window and the dialog are gathered in one list and checked at the end, so a
  // single run reports them all.
  for (const std::string& f : looktest::LookFaults(*dialog)) faults.push_back("find: " + f);
  dialog->OnCancel();
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
