// The acupoint program's windows driven with keys as a blind user works them,
// checked by what the recording speech library was asked to say.
#include "LirkaScreenFixture.h"

#include "DataListDlg.h"
#include "KeySearchDlg.h"
#include "LirkaDlg.h"
#include "NameListDlg.h"
#include "RucyuTextDlg.h"
#include "SyutisyouListDlg.h"
#include "Cp932.h"
#include "TestSupport.h"
#include "ZvAboutDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <set>

namespace {

using namespace lirkatest;

// The tests below share the opening of the menu window and then work it with keys or direct calls.
// The application belongs to the fixture and outlives the window, which each test holds itself.
class MainDialog : public LirkaScreens {
 protected:
  // The menu window on the shipped data, shown with the focus.
  std::unique_ptr<CLirkaDlg> Open() {
    MakeApp();
    // Open returns a value, so it can use only EXPECT here; a fatal assertion needs a void
    // function.
    EXPECT_TRUE(app->InitData());
    auto dialog = std::make_unique<CLirkaDlg>(*app);
    EXPECT_TRUE(ShowActive(*dialog));
    Pump();
    return dialog;
  }
};

// The steps run on one window and each starts from the selection the last one left. The selected
// mode is the digit less one, so 3 gives 2, and -1 means that no mode is chosen.
TEST_F(MainDialog, DigitsSelectAndSpeakThenRunOnTheSecondPress) {
  const std::unique_ptr<CLirkaDlg> main = Open();
  CLirkaDlg& dialog = *main;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "ポルタナ処理メニュー");
  EXPECT_EQ(dialog.SelectedMode(), 0);
  EXPECT_TRUE(Contains(Spoken(), "ポルタナ Ver4を起動しました。"));

  struct Step {
    const char* name;
    int key;
    int selected;
    Texts spoken;
    Texts opened;  // titles of the dialogs opened by the key
  } steps[] = {
      {"3 selects the indication list and says it", Qt::Key_3, 2, {"３．主治症一覧"}, {}},
      {"4 in between", Qt::Key_4, 3, {"４．経絡表示"}, {}},
      {"3 again after 4 selects once more", Qt::Key_3, 2, {"３．主治症一覧"}, {}},
      {"3 a second time runs it", Qt::Key_3, 2, {}, {"主治症一覧"}},
      {"7 selects the chart client", Qt::Key_7, 6, {"７．ソラベル起動"}, {}},
      {"0 clears the choice and says the end button", Qt::Key_0, -1, {"終了"}, {}},
      {"Enter with nothing chosen does nothing", Qt::Key_Return, -1, {}, {}},
      {"Escape only stops speech", Qt::Key_Escape, -1, {}, {}},
      {"1 selects the point-name search", Qt::Key_1, 0, {"１．穴名検索"}, {}},
      {"Enter runs the chosen mode", Qt::Key_Return, 0, {}, {"検索文字入力"}},
  };
  for (const Step& s : steps) {
    // The titles pile up over the test, so they are cleared to show only what this key opened. No
    // onModal is set, so an opened dialog is cancelled at once and the menu stays up.
    modalTitles.clear();
    // Return and Escape carry no text. The other keys are digits, whose Qt codes equal their
    // character codes, so Key_3 also yields the text 3.
    Key(s.key, Qt::NoModifier, s.key == Qt::Key_Return || s.key == Qt::Key_Escape ? QString() : QString(QChar(s.key)));
    Pump();
    EXPECT_EQ(dialog.SelectedMode(), s.selected) << s.name;
    EXPECT_EQ(Spoken(), s.spoken) << s.name;
    EXPECT_EQ(modalTitles, s.opened) << s.name;
    EXPECT_TRUE(dialog.isVisible()) << s.name;
  }
  // The last step left mode 0 chosen, so the first 0 moves to the end button and only the second
  // one runs it.
  Key(Qt::Key_0, Qt::NoModifier, "0");
  Key(Qt::Key_0, Qt::NoModifier, "0");
  Pump();
  EXPECT_FALSE(dialog.isVisible()) << "0 pressed twice ends the program";
  EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(MainDialog, MissingChartClientIsReported) {
  const std::unique_ptr<CLirkaDlg> main = Open();
  CLirkaDlg& dialog = *main;
  // The command is called directly, without the digit menu, so only its own message is looked at.
  dialog.OnStartDovra();
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_EQ(m_boxes.back().text, "ソラベル Ver4が見つかりません。");
}

TEST_F(MainDialog, OtherWindowsHandHelpAndAboutToIt) {
  const std::unique_ptr<CLirkaDlg> main = Open();
  // The list is given no pointer to the menu window, yet its help and about commands must reach
  // it. The menu window therefore has to be alive while they run.
  QPointer<CDataListDlg> list = new CDataListDlg();
  bool about = false;
  // The kind of dialog can be seen only while it is being run, so the handler notes it in a flag
  // for the check afterwards.
  onModal = [&](QDialog& d) {
    about = dynamic_cast<CZvAboutDialog*>(&d) != nullptr;
    return static_cast<int>(IDOK);
  };
  ASSERT_TRUE(list->RunCommand(CLirkaDialog::kIdAbout));
  EXPECT_TRUE(about);
  ASSERT_TRUE(list->RunCommand(CLirkaDialog::kIdHelp));
  ASSERT_FALSE(m_boxes.empty()) << "the help viewer is not built here";
  EXPECT_EQ(m_boxes.back().text, "Orloヘルプ Ver4が見つかりません。");
  delete list.data();
}

TEST_F(MainDialog, WindowCloseSaysGoodbyeAndEnds) {
  const std::unique_ptr<CLirkaDlg> main = Open();
  CLirkaDlg& dialog = *main;
  // Spoken hands over what was said since the last call, so this clears the start message away
  // before the window is closed.
  Spoken();
  dialog.close();
  Pump();
  EXPECT_TRUE(Contains(Spoken(), "ポルタナ Ver4を終了します。"));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(MainDialog, StartCheckListsEveryMissingFile) {
  const std::string empty = testsupport::makeTempDir("nodata");
  // Open is not used here, because it expects InitData to succeed. Both missing files must be
  // named in a single box.
  MakeApp(empty);
  EXPECT_FALSE(app->InitData());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text,
            "初期化に失敗したためアプリケーションを終了します。\n(穴名データファイルがありません。\n"
            "流中データファイルがありません。)");
  EXPECT_EQ(m_boxes[0].caption, "ポルタナ Ver4");
}

// The program's application on the shipped data, checked as at start.
class OnShippedData : public LirkaScreens {
 protected:
  void SetUp() override {
    LirkaScreens::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeApp();
    // A fatal failure in SetUp keeps the test body from running, so no test of these suites works
    // on data that did not load.
    ASSERT_TRUE(app->InitData());
  }
};

class SearchDialogs : public OnShippedData {};

// The cases share one settings file, so each history includes the keys found before it: ｳﾝﾓﾝ goes
// in front of ﾁｭｳﾌ, and ﾁｭｳﾌ typed once more stays second.
TEST_F(SearchDialogs, TypedReadingIsFoundAndJoinsTheHistory) {
  struct Case {
    const char* name;
    std::string typed;
    int result;
    std::string key;
    std::size_t records;
    Texts history;
    std::string message;
  } cases[] = {
      {"hiragana", "ちゅうふ", IDOK, "ﾁｭｳﾌ", 1, {"ﾁｭｳﾌ"}, ""},
      {"full-width katakana", "ウンモン", IDOK, "ｳﾝﾓﾝ", 1, {"ｳﾝﾓﾝ", "ﾁｭｳﾌ"}, ""},
      {"typed again: not twice", "ちゅうふ", IDOK, "ﾁｭｳﾌ", 1, {"ｳﾝﾓﾝ", "ﾁｭｳﾌ"}, ""},
      {"no such point: the dialog stays and says so", "ないない", IDCANCEL, "", 0, {"ｳﾝﾓﾝ", "ﾁｭｳﾌ"},
       "対象データがありませんでした。"},
      {"only blanks cancel", "　 ", IDCANCEL, "", 0, {"ｳﾝﾓﾝ", "ﾁｭｳﾌ"}, ""},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    CKetumeiSrchDlg dlg(*app, nullptr);
    // Whether the dialog stayed open has to be noted inside the keys function, because Drive
    // cancels a dialog that is still open. Seen from outside, a search without a match and an
    // input of blanks both end in IDCANCEL.
    bool stayedOpen = false;
    const int result = Drive(dlg, [&] {
      // An editable combo box may pass the focus to its inner line edit, so either of the two is
      // accepted.
      QWidget* focus = QApplication::focusWidget();
      EXPECT_TRUE(focus == &dlg.Combo() || focus == dlg.Combo().lineEdit()) << c.name;
      EXPECT_TRUE(dlg.Combo().currentText().isEmpty()) << c.name << ": nothing chosen at first";
      Type(c.typed);
      Key(Qt::Key_Return);
      Pump();
      stayedOpen = dlg.isVisible();
    });
    EXPECT_EQ(result, c.result) << c.name;
    // The dialog stays open exactly in the cases that report a message.
    EXPECT_EQ(stayedOpen, !c.message.empty()) << c.name;
    if (c.result == IDOK) {
      EXPECT_EQ(dlg.m_strKey, c.key) << c.name;
      EXPECT_EQ(dlg.m_records.size(), c.records) << c.name;
    }
    Texts history;
    app->Ini().GetKetumeiHistory(history);
    EXPECT_EQ(history, c.history) << c.name;
    EXPECT_EQ(m_boxes.empty() ? std::string() : m_boxes.back().text, c.message) << c.name;
  }
}

TEST_F(SearchDialogs, EntryChosenFromTheHistoryIsNotMoved) {
  // The history is stored before the dialog is built, so that its combo box comes up with both
  // entries.
  app->Ini().SetSyutisyouHistory({"ｽﾞﾂｳ", "ﾒﾏｲ"});
  CSyutisyouSrchDlg dlg(*app, nullptr);
  const int result = Drive(dlg, [&] {
    // A failed assertion here leaves only this function. Drive then cancels the dialog, and the
    // check of the result stops the test.
    ASSERT_EQ(dlg.Combo().count(), 2);
    // Nothing is chosen at first, so the first Down takes ｽﾞﾂｳ and the second ﾒﾏｲ.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Pump();
    EXPECT_EQ(dlg.Combo().currentText().toStdString(), "ﾒﾏｲ");
    Key(Qt::Key_Return);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_strKey, "ﾒﾏｲ");
  EXPECT_GT(dlg.m_records.size(), 5u);
  Texts history;
  app->Ini().GetSyutisyouHistory(history);
  EXPECT_EQ(history, (Texts{"ｽﾞﾂｳ", "ﾒﾏｲ"}));
}

// The whole way through the check list is taken in one run: jump to a kana row, check two names,
// move between checked names and search. The positions are looked up in the entries, so the test
// does not depend on where the data puts them.
TEST_F(SearchDialogs, CheckListJumpsAndSearchesForAllCheckedNames) {
  CSyutisyouListDlg dlg(*app, nullptr);
  const int result = Drive(dlg, [&] {
    const Texts entries = dlg.Entries();
    ASSERT_EQ(entries.size(), app->IndicationNames().size());
    // The order is checked with cp932::Less, since the plain string comparison of UTF-8 text need
    // not agree with it.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), cp932::Less()));
    EXPECT_EQ(dlg.List().GetFirstSelectedRow(), 0);
    // The カ行 command goes to the first name of the row.
    ASSERT_TRUE(dlg.RunCommand(32776));
    const int ka = dlg.List().GetFirstSelectedRow();
    ASSERT_GE(ka, 0);
    // A half-width kana takes three bytes in UTF-8, so three bytes are the first character.
    EXPECT_EQ(entries[ka].substr(0, 3), "ｶ") << entries[ka];
    const int zutu = static_cast<int>(std::find(entries.begin(), entries.end(), "ｽﾞﾂｳ") - entries.begin());
    const int memai = static_cast<int>(std::find(entries.begin(), entries.end(), "ﾒﾏｲ") - entries.begin());
    // A name that is not found gets the index entries.size(), which would be past the last row.
    ASSERT_LT(zutu, static_cast<int>(entries.size()));
    ASSERT_LT(memai, static_cast<int>(entries.size()));
    // Space checks the entry at the cursor.
    for (int row : {zutu, memai}) {
      dlg.List().setCurrentItem(dlg.List().topLevelItem(row));
      Key(Qt::Key_Space, Qt::NoModifier, " ");
      EXPECT_TRUE(dlg.List().GetCheck(row)) << entries[row];
    }
    // Checking left the cursor on ﾒﾏｲ, so it is put back to make the jump start above both names.
    dlg.List().setCurrentItem(dlg.List().topLevelItem(ka));
    // Ctrl+Right from the カ row reaches the first checked name below it.
    Key(Qt::Key_Right, Qt::ControlModifier);
    // The nearer name is expected if it lies below the カ row, otherwise the farther one. In kana
    // order ｽ and ﾒ both come after ｶ, so the jump lands on ｽﾞﾂｳ.
    EXPECT_EQ(dlg.List().GetFirstSelectedRow(), std::min(zutu, memai) > ka ? std::min(zutu, memai) : std::max(zutu, memai));
    Key(Qt::Key_Return);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_checkedNames.size(), 2u);
  ASSERT_FALSE(dlg.m_records.empty());
  // A record counts only if it has both names, not just one of them. The stored text is split
  // first, so that whole names are compared and not parts of longer ones.
  for (const _AnaData& d : dlg.m_records) {
    const Texts names = SplitIndications(d.strSyutisyou);
    EXPECT_TRUE(Contains(names, "ｽﾞﾂｳ") && Contains(names, "ﾒﾏｲ")) << d.strKetumei;
  }
}

// Return without a checked name ends in a cancel with no message box, unlike a search that finds
// nothing.
TEST_F(SearchDialogs, CheckListWithNothingCheckedCancels) {
  CSyutisyouListDlg dlg(*app, nullptr);
  EXPECT_EQ(Drive(dlg, [&] { Key(Qt::Key_Return); }), IDCANCEL);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SearchDialogs, MeridianAndFlowListsHoldTheSections) {
  CKeirakuSelectDlg meridians(*app, nullptr);
  const int result = Drive(meridians, [&] {
    ASSERT_EQ(meridians.List().count(), 14);
    EXPECT_EQ(meridians.List().currentRow(), 0);
    // End goes to the last of the 14 entries, and its 24 records show that the search used the
    // chosen name and not the first row.
    Key(Qt::Key_End);
    EXPECT_EQ(meridians.List().currentItem()->text().toStdString(), "任脈");
    Key(Qt::Key_Return);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(meridians.m_strKey, "任脈");
  EXPECT_EQ(meridians.m_records.size(), 24u);

  CRucyuSelectDlg flows(*app, nullptr);
  // Down moves off the first entry so that Home has a way to go back; the flow chosen is then the
  // first one again.
  ASSERT_EQ(Drive(flows, [&] {
              Key(Qt::Key_Down);
              Key(Qt::Key_Home);
              Key(Qt::Key_Return);
            }),
            IDOK);
  EXPECT_EQ(flows.m_strName, "手の太陰肺経");
}

class ResultList : public OnShippedData {
 protected:
  void SetUp() override {
    OnShippedData::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    list = new CDataListDlg();
  }
  // The list deletes itself when it closes.
  QPointer<CDataListDlg> list;
  // The list goes before the base TearDown, which destroys the application. If a test has closed
  // the list already, the QPointer is null and the delete does nothing.
  void TearDown() override {
    delete list.data();
    OnShippedData::TearDown();
  }
};

TEST_F(ResultList, OnePointFoundFillsTitleGridAndSpeech) {
  AnaDataArray found;
  ASSERT_EQ(app->AnaData().SearchKetumei("ﾁｭｳﾌ", found), 0);
  // Anything said before the result is shown is cleared, so the comparison below sees only the
  // speech of the result.
  Spoken();
  list->ShowResult(datalist::kPointName, "ﾁｭｳﾌ", found, Qt::WindowMaximized);
  Pump();
  EXPECT_EQ(list->windowTitle().toStdString(), "データ一覧 - ﾁｭｳﾌ");
  // The row of titles counts too, so one record makes two rows and the cursor starts on row 1.
  EXPECT_EQ(list->Grid().GetRows(), 2);
  EXPECT_EQ(list->Grid().GetCols(), 9);
  EXPECT_EQ(list->Grid().GetTextMatrix(0, 6), "主冶症");
  EXPECT_EQ(list->Grid().GetTextMatrix(1, 2), "ﾁｭｳﾌ");
  EXPECT_EQ(list->Grid().GetRow(), 1);
  EXPECT_EQ(list->Grid().GetCol(), 0);
  EXPECT_EQ(Spoken(), Texts{"データ一覧 ﾁｭｳﾌ 1 件が抽出されました。"}) << "said once, after the window came up";
  ASSERT_FALSE(list->Detail().Lines().empty());
  // rfind with position 0 compares only the start of the line, so whatever follows the meridian
  // name does not matter.
  EXPECT_EQ(list->Detail().Lines().front().rfind(" 経絡名 ：手の太陰肺経", 0), 0u) << list->Detail().Lines().front();
}

// The steps follow one cursor that starts at row 1, column 0. Column 0 speaks the row in the
// columns of the preset when moving up or down, and any other column tried here speaks its own
// cell alone. Down, Down, Up and Down end on row 3, which is checked after the loop.
TEST_F(ResultList, KeysReadCellsRowsAndChoosePresets) {
  AnaDataArray found;
  ASSERT_EQ(app->AnaData().SearchKeiraku("督脈", found), 0);
  list->ShowResult(datalist::kMeridian, "督脈", found, Qt::WindowMaximized);
  // Keys go to the widget with the focus, so the window is activated and the grid focused first;
  // the speech this causes is then cleared.
  ASSERT_TRUE(ShowActive(*list));
  list->Grid().setFocus();
  Pump();
  Spoken();
  struct Step {
    const char* name;
    int key;
    const char* text;
    Texts spoken;
  } steps[] = {
      {"3 once does nothing visible", Qt::Key_3, "3", {}},
      {"3 again chooses preset 3", Qt::Key_3, "3", {}},
      {"Down in column 0 reads the row's chosen columns", Qt::Key_Down, "",
       {"経絡名 督脈 穴名 ﾖｳﾕ 主冶症 ﾖｳﾂｳ、ｼﾞｼﾂ、ｹﾞｯｹｲﾌｼﾞｭﾝ、ｶｼﾏﾋ "}},
      {"Right reads the cell", Qt::Key_Right, "", {"番号 2 "}},
      {"Right again", Qt::Key_Right, "", {"穴名 ﾖｳﾕ "}},
      {"Down in column 2 reads only that cell", Qt::Key_Down, "", {"穴名 ｺｼﾖｳｶﾝ "}},
      {"Home goes to column 0", Qt::Key_Home, "", {"経絡名 督脈 "}},
      {"Up in column 0 reads the row", Qt::Key_Up, "", {"経絡名 督脈 穴名 ﾖｳﾕ 主冶症 ﾖｳﾂｳ、ｼﾞｼﾂ、ｹﾞｯｹｲﾌｼﾞｭﾝ、ｶｼﾏﾋ "}},
      {"4 once", Qt::Key_4, "4", {}},
      {"4 again: preset 4", Qt::Key_4, "4", {}},
      {"Down with preset 4", Qt::Key_Down, "", {"経絡名 督脈 穴名 ｺｼﾖｳｶﾝ 部位 腰部 取穴 後正中線上、第4腰椎棘突起下方の陥凹部 "}},
  };
  for (const Step& s : steps) {
    Key(s.key, Qt::NoModifier, s.text);
    Pump();
    EXPECT_EQ(Spoken(), s.spoken) << s.name;
  }
  EXPECT_TRUE(list->Action(32789)->isChecked()) << "the menu marks preset 4";
  EXPECT_FALSE(list->Action(32788)->isChecked());
  EXPECT_EQ(list->Grid().GetRow(), 3);
  Key(Qt::Key_Escape);
  // The QPointer turns null only when the window has really been deleted, which may take further
  // turns of the event loop; a hidden window would not satisfy this.
  ASSERT_TRUE(WaitFor([&] { return list.isNull(); })) << "Escape closes the list for good";
}

TEST_F(ResultList, CheckedNamesTitleTheList) {
  AnaDataArray found;
  ASSERT_EQ(app->AnaData().SearchSyutisyouAll({"ｽﾞﾂｳ"}, found), 0);
  // The title comes from the names passed in and not from the records: the search used one name,
  // the title gets four, and the fourth gives way to the dots.
  list->ShowSyutisyouList(datalist::kIndicationList, {"ｽﾞﾂｳ", "ﾒﾏｲ", "ﾌﾐﾝ", "ｹﾝﾎﾞｳ"}, found, Qt::WindowMaximized);
  EXPECT_EQ(list->windowTitle().toStdString(), "データ一覧 - ｽﾞﾂｳ, ﾒﾏｲ, ﾌﾐﾝ ...");
  EXPECT_EQ(list->Mode(), datalist::kIndicationList);
}

TEST_F(ResultList, LongValueWrapsAboveTheGrid) {
  AnaDataArray found;
  ASSERT_EQ(app->AnaData().SearchKetumei("ﾌｳｼ", found), 0);
  list->ShowResult(datalist::kPointName, "ﾌｳｼ", found, Qt::WindowNoState);
  // The narrow window forces the long value to wrap. The line count is taken while a short field
  // is shown, to compare with later.
  list->resize(300, 400);
  Pump();
  const std::size_t oneLine = list->Detail().Lines().size();
  list->Grid().setCurrentCell(1, 4);  // 取穴: a long text
  list->ReadRow(false);
  Pump();
  const auto& lines = list->Detail().Lines();
  EXPECT_GT(lines.size(), oneLine);
  std::string joined;
  // The lines joined together must give the label and the stored value exactly, so wrapping may
  // neither drop nor add a character.
  for (const std::string& l : lines) joined += l;
  EXPECT_EQ(joined, " 取穴 ：" + found[0].strSyuketu);
  // In Qt the bottom of a rectangle is its last pixel row, so + 1 would touch it and + 2 leaves a
  // gap of one pixel.
  EXPECT_EQ(list->Grid().geometry().top(), list->Detail().geometry().bottom() + 2);
}

class FlowWindow : public OnShippedData {
 protected:
  void TearDown() override {
    // The window reads from the application's flow data, so it is deleted before the base TearDown
    // destroys the application.
    delete flow.data();
    OnShippedData::TearDown();
  }
  // The lines of a flow text, as the reader speaks them.
  Texts Lines(const std::string& name) {
    Texts lines;
    const std::string text = app->RucyuData().GetText(name);
    // Only text closed by a CR LF becomes a line, so a remainder after the last one is not
    // returned. For example "a\r\nb\r\n" gives a and b, with no empty line at the end.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  QPointer<CRucyuTextDlg> flow;
};

TEST_F(FlowWindow, OpeningReadsTheWholeFlowWithTheCaretFollowing) {
  Spoken();
  // IsReading is false before the reading begins as well as after it ends. The wait below
  // therefore also asks for the checked read-all command, so that it does not succeed too early.
  flow = new CRucyuTextDlg(app->RucyuData(), "任脈");
  // The reading starts once the window is up, and ends with the text.
  ASSERT_TRUE(WaitFor([&] { return flow->Action(CRucyuTextDlg::kIdReadAll)->isChecked() && !flow->IsReading(); }));
  Pump();
  EXPECT_EQ(flow->windowTitle().toStdString(), "流中 - 任脈");
  const Texts lines = Lines("任脈");
  ASSERT_EQ(lines.size(), 6u);
  Texts spoken;
  // Stops are left out, because only the order and wholeness of the lines are compared here.
  for (const std::string& s : SpokenLines())
    if (s != "[STOP]") spoken.push_back(s);
  EXPECT_EQ(spoken, lines);
  // A caret at the end of the text shows that it followed the reading to the last line.
  EXPECT_EQ(flow->Edit().textCursor().position(), flow->Edit().toPlainText().size());
  EXPECT_TRUE(flow->Action(CRucyuTextDlg::kIdReadAll)->isChecked());
}

TEST_F(FlowWindow, KeyStopsTheSpeechAtOnceAndReadingGoesOnFromTheCaret) {
  // Every piece would last five seconds.
  setenv("ORLO_SPEECH_BUSY_MS", "5000", 1);
  flow = new CRucyuTextDlg(app->RucyuData(), "督脈");
  ASSERT_TRUE(WaitFor([&] { return flow->IsReading(); }));
  const Texts lines = Lines("督脈");
  // The reading can count as begun before its first piece reaches the speech library, so the log
  // is watched until the first line stands there. Only then does the key have a piece to cut.
  ASSERT_TRUE(WaitFor([&] { return testsupport::readFile(m_log).find(lines[0]) != std::string::npos; }));
  ASSERT_TRUE(ShowActive(*flow));
  flow->Edit().setFocus();
  const auto t0 = std::chrono::steady_clock::now();
  Key(Qt::Key_Down);
  // The limit of 2500 ms is half of the 5000 ms a piece lasts, so the wait can succeed only if the
  // speech was cut and not waited out.
  ASSERT_TRUE(WaitFor([&] { return !flow->IsReading(); }, 2500)) << "the key ends the reading at once";
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
  const Texts said = SpokenLines();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "[STOP]") << "the piece under way was cut";
  EXPECT_FALSE(Contains(said, lines[1])) << "the next line was not begun";
  // The caret is on the second line now; reading goes on from there.
  setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
  const int caret = flow->Edit().textCursor().position();
  // The line breaks to the left of the caret give its line counted from 0, so 1 is the second
  // line.
  EXPECT_EQ(flow->Edit().toPlainText().left(caret).count('\n'), 1);
  ASSERT_TRUE(flow->RunCommand(CRucyuTextDlg::kIdReadFromCursor));
  ASSERT_TRUE(WaitFor([&] { return !flow->IsReading(); }));
  Texts spoken;
  for (const std::string& s : SpokenLines())
    if (s != "[STOP]") spoken.push_back(s);
  ASSERT_FALSE(spoken.empty());
  EXPECT_EQ(spoken.back(), lines.back());
  // The reading started at the caret on the second line, so the first line must not be heard again
  // while the last one is.
  EXPECT_FALSE(Contains(spoken, lines[0]));
}

TEST_F(FlowWindow, ClosingWhileAPieceIsSpokenDoesNotWaitForIt) {
  setenv("ORLO_SPEECH_BUSY_MS", "5000", 1);
  flow = new CRucyuTextDlg(app->RucyuData(), "督脈");
  ASSERT_TRUE(WaitFor([&] { return flow->IsReading(); }));
  // A word of the text in the log shows that a piece is being spoken, so the close really meets
  // speech under way.
  ASSERT_TRUE(WaitFor([&] { return testsupport::readFile(m_log).find("下腹部") != std::string::npos; }));
  const auto t0 = std::chrono::steady_clock::now();
  // The command itself has to come back well before the 5000 ms are over, with the reading ended.
  // The window is deleted afterwards through the event loop, hence the wait at the end.
  ASSERT_TRUE(flow->RunCommand(CLirkaDialog::kIdClose));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
  EXPECT_FALSE(flow->IsReading());
  ASSERT_TRUE(WaitFor([&] { return flow.isNull(); })) << "the window is gone";
}

TEST_F(FlowWindow, ReadToTheCaretAtTheStartReadsNothingAndAnotherFlowOnlyLoads) {
  flow = new CRucyuTextDlg(app->RucyuData(), "任脈");
  ASSERT_TRUE(WaitFor([&] { return !flow->IsReading(); }));
  Pump();
  // Loading another flow into the open window changes title and text and puts the caret at 0.
  // Unlike opening the window, it does not begin to read.
  flow->SetRucyu("督脈");
  EXPECT_EQ(flow->windowTitle().toStdString(), "流中 - 督脈");
  EXPECT_EQ(flow->Edit().textCursor().position(), 0);
  EXPECT_FALSE(flow->IsReading()) << "loading another flow starts no reading";
  Spoken();
  // With the caret at 0 there is no text before it, so nothing is spoken, yet the command is still
  // marked as the chosen way of reading.
  ASSERT_TRUE(flow->RunCommand(CRucyuTextDlg::kIdReadToCursor));
  ASSERT_TRUE(WaitFor([&] { return !flow->IsReading(); }));
  Pump();
  EXPECT_EQ(Spoken(), Texts{});
  EXPECT_TRUE(flow->Action(CRucyuTextDlg::kIdReadToCursor)->isChecked());
}

}  // namespace
