// The main window driven with keys, as a blind user works: the function keys
// speak before they act, Ctrl+D and Ctrl+S pass through their rules, F5 moves
// between the panes, and the window neither closes from under a waiting
// command nor loses what was typed. Speech is recorded through the speech
// library with a process that passes for PC-Talker.
#include "../../records/tests/ScriptedServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <sstream>

#include "ChildFrame.h"
#include "FixedCharge.h"
#include "ClientTestSupport.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "../../printing/tests/FakePrinterSource.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "NullView.h"
#include "ReaderProcess.h"
#include "SplitFrame.h"

using namespace dovra;
using clienttest::ScriptedServer;

namespace {

// A record view with one field that can stand in the data pane.
class FieldView : public CZvFormViewBase, public IPaneView, public IRecordView {
 public:
  // The view enters the document's list here and leaves it in the destructor, so the document must
  // outlive it. field is added before save; the Tab test takes them as the first and the last
  // control.
  explicit FieldView(CDovraDoc& doc) : m_doc(doc) {
    m_doc.AddView(this);
    SetTemplateSize(100, 40);
    AddControl(&field, 1000, 5, 5, 80, 12);
    AddControl(&save, 1046, 5, 20, 50, 14);
    field.setAccessibleName("項目");
    // The &S is the same Alt key as that of the settings menu; the Alt+S test depends on this
    // clash.
    save.setText("保存(&S)");
    QObject::connect(&save, &QPushButton::clicked, [this] { ++saveClicks; });
  }
  ~FieldView() override { m_doc.RemoveView(this); }
  DataPaneView PaneKind() const override { return DataPaneView::kPerson; }
  void CollectValues() override {}
  bool IsModified() const override { return modified; }
  bool HasUnsavedEdits() override { return modified; }
  // Every try is counted, failed ones too, and modified goes only with a save that works, so after
  // a failure the view still reports unsaved edits.
  bool SaveEdits() override {
    ++saves;
    if (saveWorks) modified = false;
    return saveWorks;
  }
  QLineEdit field;
  QPushButton save;
  int saveClicks = 0;
  bool modified = false;
  bool saveWorks = true;
  int saves = 0;

 private:
  CDovraDoc& m_doc;
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testsupport::makeTempDir("frame");
    m_speech = m_dir + "/spoken.txt";
    // The speech log path and the process named PCTalker.exe are in place before Voice().Init(),
    // whose result of 1 the fixture requires.
    setenv("ORLO_SPEECH_LOG", m_speech.c_str(), 1);
    setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
    m_reader = std::make_unique<testsupport::ReaderProcess>(m_dir, "PCTalker.exe");
    ASSERT_TRUE(m_reader->running());
    app = std::make_unique<CDovraApp>(&CMainFrame::Make);
    ASSERT_EQ(app->Voice().Init(), 1);
    app->Ini().SetFilePath(m_dir + "/Dovra4.ini");
    // Log=1 is written before OpenTraceLog so that the setting is there when the log is opened;
    // TraceCount reads what that log holds.
    testsupport::writeFile(m_dir + "/Dovra4.ini", "[Setup]\nLog=1\n");
    app->OpenTraceLog();
    // No message box appears on screen: its text is recorded and answer returned at once. onBox
    // runs inside the call, while the command that raised the box still waits, which lets a test
    // act at that very moment.
    app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      if (onBox) onBox();
      return answer;
    });
    app->MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  }
  void TearDown() override {
    // Views put aside for deletion go while their document still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // FieldView's destructor calls RemoveView on the document, so the app can go only after the
    // deferred deletions above. The reader process is released last, after the app that speaks
    // through it.
    app.reset();
    Pump();
    m_reader.reset();
  }

  // The main window on screen with the tree focused, as after the start.
  void Open(bool admin = true) {
    // The admin flag is set before the window is created because the menus depend on it: without
    // it the window has no administration menu.
    app->m_nAdmin = admin ? 1 : 0;
    ASSERT_TRUE(app->CreateMainWindow());
    frame = dynamic_cast<CMainFrame*>(app->MainFrame());
    ASSERT_NE(frame, nullptr);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 3000));
    app->m_bStarting = false;
    Tree()->setFocus();
    Pump();
    Spoken();
  }
  CLeftView* Tree() const { return frame->GetTreePane(); }
  CSplitFrame* Split() const { return frame->SplitFrame(); }

  // Several short rounds instead of one, so that events posted while others are handled get their
  // turn; each round is limited to 20 ms.
  static void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // The key events go straight to the focus widget and so bypass Qt's shortcut handling, which the
  // Alt+S test needs and gets from QTest::keyClick. A press may move the focus, so the release
  // goes to the widget that has it afterwards, or to the first one if none has. Some widget must
  // have the focus when this is called.
  static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
    QWidget* target = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(target, &down);
    QWidget* now = QApplication::focusWidget();
    QKeyEvent up(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(now ? now : target, &up);
    Pump();
  }
  // What was said since the last call, without the stops.
  std::vector<std::string> Spoken() {
    std::vector<std::string> texts;
    std::istringstream in(testsupport::readFile(m_speech));
    for (std::string line; std::getline(in, line);)
      if (line != "[STOP]") texts.push_back(line);
    // Deleting the file is what limits the next call to new speech. Tests also call Spoken() for
    // this effect alone, to discard what came before the step they check.
    std::remove(m_speech.c_str());
    return texts;
  }
  // Counts over the whole log since the test began, so a loop over cases has to compare with a
  // running total.
  int TraceCount(const std::string& text) const {
    const std::string trace = testsupport::readFile(app->DocumentsFolder() + "/" + CDovraApp::kLogFileName);
    int n = 0;
    for (auto at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
    return n;
  }

  testsupport::ReaderScope m_scope;
  std::string m_dir;
  std::string m_speech;
  std::unique_ptr<testsupport::ReaderProcess> m_reader;
  std::unique_ptr<CDovraApp> app;
  CMainFrame* frame = nullptr;
  std::vector<std::string> boxes;
  int answer = IDCANCEL;
  std::function<void()> onBox;
};

TEST_F(MainFrameTest, AFunctionKeySpeaksFirstAndRunsOnlyWhenPressedAgain) {
  Open();
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<std::string> spoken;
    int runs;  // how often the new-patient command reached the window
  };
  const std::string f2 = "新規作成　個人情報メニューを開く";
  const std::string f7 = "条件検索メニューを開く";
  // A second press in a row runs the command instead of speaking, so F2 twice is spoken once. With
  // F7 between them the second F2 counts as a first press again and only speaks.
  const Case cases[] = {
      {"F2 once", {Qt::Key_F2}, {f2}, 0},
      {"F2 twice", {Qt::Key_F2, Qt::Key_F2}, {f2}, 1},
      {"F2, F7, F2", {Qt::Key_F2, Qt::Key_F7, Qt::Key_F2}, {f2, f7, f2}, 0},
  };
  int runs = 0;
  for (const Case& c : cases) {
    for (int key : c.keys) Press(key);
    // A different key leaves the menu's memory of the last key behind.
    Press(Qt::Key_F8);
    // The two F8 presses leave one label in the record, as the second does not speak again; that
    // label is removed below.
    Press(Qt::Key_F8);
    Pump();
    std::vector<std::string> spoken = Spoken();
    ASSERT_FALSE(spoken.empty()) << c.name;
    spoken.pop_back();  // F8's own label
    EXPECT_EQ(spoken, c.spoken) << c.name;
    // The trace is not cleared between cases, so the expected totals are 0, 1 and 1.
    runs += c.runs;
    EXPECT_EQ(TraceCount("コマンド 32771"), runs) << c.name;
  }
}

TEST_F(MainFrameTest, AHeldFunctionKeyNeverRuns) {
  Open();
  Press(Qt::Key_F2);
  // Three repeats of the held key must not count as the second press that would run the command,
  // nor may they speak the label again.
  for (int i = 0; i < 3; ++i) Press(Qt::Key_F2, Qt::NoModifier, true);
  Pump();
  EXPECT_EQ(Spoken(), std::vector<std::string>{"新規作成　個人情報メニューを開く"});
  EXPECT_EQ(TraceCount("コマンド 32771"), 0);
}

TEST_F(MainFrameTest, CtrlDAndCtrlSPassThroughTheirRules) {
  Open();
  Press(Qt::Key_D, Qt::ControlModifier);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(boxes.empty()) << "nothing selected, nothing shown";
  // The keys were first tried without a selection. A selected patient is enough for Ctrl+D to
  // reach its question; the default answer Cancel stops it there, so no server is needed.
  app->CurrentSelection().kind = kKindPerson;
  app->CurrentSelection().personId = 12;
  app->CurrentSelection().name = "山田";
  Press(Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "山田さんの個人情報を削除します。よろしいですか？");
}

TEST_F(MainFrameTest, F5MovesBetweenTheTreeAndARecordButNotIntoTheEmptyPane) {
  Open();
  ASSERT_EQ(Split()->DataPaneKind(), DataPaneView::kNull);
  Press(Qt::Key_F5);
  EXPECT_EQ(QApplication::focusWidget(), Tree()) << "the empty pane takes no focus";
  // Taken before the switch, because the old pane is then replaced and its size could no longer be
  // compared.
  const QSize size = Split()->DataPane()->size();
  ASSERT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc& doc) { return new FieldView(doc); }));
  Pump();
  auto* view = dynamic_cast<FieldView*>(Split()->DataPane());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->size(), size) << "the new view takes the old one's place";
  EXPECT_EQ(Split()->DataPaneKind(), DataPaneView::kPerson);
  Tree()->setFocus();
  Pump();
  Press(Qt::Key_F5);
  EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == view);
  Press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), Tree());
  // The same class again changes nothing.
  EXPECT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc&) -> QWidget* { return nullptr; }));
  // The second call's factory returns null, so the unchanged pane shows that it was not used: for
  // the class already in place the switch returns true and builds nothing.
  EXPECT_EQ(Split()->DataPane(), view);
  ASSERT_TRUE(app->Document()) << "replacing the views never takes the document along";
}

TEST_F(MainFrameTest, ThePanesSayWhatTheyAreWhenTheyGetTheFocus) {
  Open();
  Split()->DataPane()->setFocus();
  Pump();
  Tree()->setFocus();
  Pump();
  // The spoken tree label ends in a full-width space that the accessible name lacks, so the two
  // texts are compared separately.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"データビュー　データなし", "ツリービュー　"}));
  EXPECT_EQ(Tree()->accessibleName().toStdString(), "ツリービュー");
  EXPECT_EQ(Split()->DataPane()->accessibleName().toStdString(), "データビュー　データなし");
}

TEST_F(MainFrameTest, TheWindowDoesNotCloseUnderAWaitingCommand) {
  Open();
  app->CurrentSelection().kind = kKindPerson;
  app->CurrentSelection().personId = 12;
  // Starts as true so that the test fails if the box never opens and the close is never tried.
  bool closedDuringBox = true;
  onBox = [this, &closedDuringBox] {
    onBox = nullptr;
    closedDuringBox = frame->close();
  };
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(closedDuringBox);
  EXPECT_TRUE(frame->isVisible());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], CMainFrame::kBusyMessage);
  EXPECT_FALSE(app->m_bClosing);
}

TEST_F(MainFrameTest, TheWindowDoesNotCloseWhileARequestWaitsForItsAnswer) {
  Open();
  ScriptedServer server;
  server.Add(clienttest::Reply{std::string(), 0, 0, false, true});  // never answered
  app->Socket().SetServer("127.0.0.1", server.port());
  app->Socket().SetResponseTimeout(1500);
  ASSERT_EQ(app->Socket().Connect(), 0);
  bool closed = true;
  // The timer fires at 200 ms, well inside the 1500 ms that GetStatus waits, so this works only
  // because the wait keeps handling events. The close must be refused there: the request still
  // runs its course and ends in the timeout.
  QTimer::singleShot(200, frame, [this, &closed] { closed = frame->close(); });
  int status = 0;
  EXPECT_EQ(app->Document()->General().GetStatus(status), CClientSocket::kErrResponseTimeout);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(boxes, std::vector<std::string>{CMainFrame::kBusyMessage});
}

TEST_F(MainFrameTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheProgram) {
  Open();
  ASSERT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc& doc) { return new FieldView(doc); }));
  dynamic_cast<FieldView*>(Split()->DataPane())->modified = true;
  answer = IDCANCEL;
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(boxes, std::vector<std::string>{"データが変更されています。保存して終了しますか？"});
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(app->m_bClosing);
  answer = IDNO;
  // Clears the record, so that the farewell is the only speech compared after the window has
  // closed.
  Spoken();
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(Spoken(), std::vector<std::string>{"ソラベル Ver4を終了します。"});
  EXPECT_TRUE(app->m_bClosing);
}

TEST_F(MainFrameTest, AStoppedServerEmptiesTheTreeAndClosesTheRecordWindows) {
  Open();
  ScriptedServer server;
  app->Socket().SetServer("127.0.0.1", server.port());
  app->Socket().SetOwner(frame);
  ASSERT_EQ(app->Socket().Connect(), 0);
  // A QPointer turns null when its object is deleted, so the check below sees whether the record
  // window is really gone, not just hidden.
  QPointer<CChildFrame> child = frame->OpenViewFrame(new QLineEdit, true);
  app->CurrentSelection().kind = kKindPerson;
  server.Drop();
  // The break is noticed through events at no fixed moment, so the loop pumps until the message
  // comes and gives up after 50 rounds.
  for (int i = 0; i < 50 && boxes.empty(); ++i) Pump();
  EXPECT_EQ(boxes, std::vector<std::string>{"サーバが停止しました。"});
  Pump();
  EXPECT_TRUE(child.isNull());
  EXPECT_EQ(app->CurrentSelection().kind, kKindNone);
  EXPECT_EQ(Split()->DataPaneKind(), DataPaneView::kNull);
  EXPECT_FALSE(app->Socket().IsConnected());
}

// Edits cannot be saved once the server has gone: the data pane and the
// record windows that hold them stay, with their text, and the message says
// why; the others go as before.
TEST_F(MainFrameTest, AStoppedServerKeepsTheRecordsThatHoldUnsavedEdits) {
  Open();
  ASSERT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc& doc) { return new FieldView(doc); }));
  QPointer<FieldView> pane = dynamic_cast<FieldView*>(Split()->DataPane());
  ASSERT_TRUE(pane);
  pane->modified = true;
  auto* edited = new FieldView(*app->Document());
  edited->modified = true;
  QPointer<CChildFrame> keptFrame = frame->OpenViewFrame(edited, true);
  QPointer<CChildFrame> closedFrame = frame->OpenViewFrame(new FieldView(*app->Document()), true);
  edited->field.setFocus();
  Pump();
  ScriptedServer server;
  app->Socket().SetServer("127.0.0.1", server.port());
  app->Socket().SetOwner(frame);
  ASSERT_EQ(app->Socket().Connect(), 0);
  server.Drop();
  for (int i = 0; i < 50 && boxes.empty(); ++i) Pump();
  EXPECT_EQ(boxes, std::vector<std::string>{std::string(CMainFrame::kServerStopped) + CMainFrame::kEditsKept});
  Pump();
  EXPECT_TRUE(closedFrame.isNull());
  ASSERT_FALSE(keptFrame.isNull());
  EXPECT_EQ(Split()->DataPane(), pane.data()) << "the data pane keeps its record";
  EXPECT_EQ(QApplication::focusWidget(), &edited->field) << "the keyboard stays where it was";
  // The selection is cleared even though the pane keeps its record.
  EXPECT_EQ(app->CurrentSelection().kind, kKindNone);
}

TEST_F(MainFrameTest, MenuItemsFollowTheRulesAndCommandsWithoutAScreenStayOff) {
  Open(false);
  frame->UpdateMenus();
  QAction* connect = frame->Action(ID_SERVER_CONNECT);
  ASSERT_TRUE(connect);
  EXPECT_EQ(connect->text().toStdString(), "サーバーに接続");
  EXPECT_FALSE(connect->isEnabled()) << "no server address is known";
  // For a client that is not admin the action does not exist at all, unlike the disabled ones, so
  // Action returns null and its result must be checked before use.
  EXPECT_FALSE(frame->Action(ID_CLINIC_INFO)) << "the administration menu is the admin client's";
  EXPECT_TRUE(frame->Action(ID_COLOR_SETTING)->isEnabled());
  EXPECT_FALSE(frame->Action(ID_PASSWORD_CHANGE)->isEnabled());
  EXPECT_EQ(frame->Action(ID_PASSWORD_SETTING)->text().toStdString(), "パスワード設定(&P)...");
  EXPECT_FALSE(frame->Action(ID_EDIT_COPY)->isEnabled()) << "nothing carries the edit commands out here";
  EXPECT_TRUE(frame->Action(ID_TREE_LABEL_NAME)->isChecked());
}

// A stored printer that is gone: the setup opens on the default printer, or
// on a PDF file when there is none, and what is chosen there is stored.
TEST_F(MainFrameTest, PrinterSetupWithoutTheStoredPrinterOpensOnAFallback) {
  Open();
  CFakePrinterSource noPrinters;
  // The source without printers is in force as long as this scope object lives, so the result does
  // not depend on the printers of the machine that runs the test.
  PrinterSystemScope system(noPrinters);
  app->m_strPrinter = "どこにもないプリンタ";
  app->m_nPaperSize = 13;  // B5
  bool opened = false;
  bool toFile = false;
  // Replaces the fixture's Cancel: the dialog is inspected without being run, and the returned OK
  // makes the command store what it holds.
  app->MessageBoxes().SetModalHandler([&](QDialog& dialog) {
    auto* setup = dynamic_cast<QPrintDialog*>(&dialog);
    opened = setup != nullptr;
    toFile = setup && setup->printer()->outputFormat() == QPrinter::PdfFormat;
    return IDOK;
  });
  frame->OnCommand(ID_FILE_PRINT_SETUP);
  EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
  EXPECT_TRUE(opened) << "the print setup opens";
  EXPECT_TRUE(toFile) << "no printer at all: a PDF file";
  // The PDF choice has to reach both the running program and the settings file, or the stored name
  // would still be that of the missing printer.
  EXPECT_EQ(app->m_strPrinter, kPdfPrinterName);
  EXPECT_EQ(app->Ini().GetPrinterName(), kPdfPrinterName);
  EXPECT_EQ(app->m_nPaperSize, 13) << "the paper stays as it was";
}

TEST_F(MainFrameTest, TreeLabelAndAddressCommandsAreStoredAndToldToTheTree) {
  Open();
  // The rules need a connection; the commands themselves are tried here.
  ScriptedServer server;
  app->Socket().SetServer("127.0.0.1", server.port());
  ASSERT_EQ(app->Socket().Connect(), 0);
  // The server answers nothing: the tree's reload after a sort gives up soon.
  app->Socket().SetResponseTimeout(300);
  frame->OnCommand(ID_TREE_LABEL_NUMBER);
  // The label and address commands are checked in two places, the stored setting and the tree, as
  // one could change without the other.
  EXPECT_EQ(app->Ini().GetTreePrefix(), 2);
  EXPECT_EQ(Tree()->LabelPrefix(), 2);
  frame->OnCommand(ID_TREE_ADDRESS);
  EXPECT_EQ(app->Ini().GetTreeAddr(), 1);
  EXPECT_EQ(Tree()->LabelAddress(), 1);
  frame->OnCommand(ID_EXPAND_REDOVRA);
  EXPECT_EQ(Tree()->ExpandLevel(), 3);
  frame->OnCommand(ID_SORT_CARD_DESC);
  EXPECT_EQ(Tree()->SortKind(), 1);
  EXPECT_EQ(Tree()->SortDirection(), 1);
  // The menu mark is worked out from the application's state, so after the descending sort the
  // check must show on that command.
  CommandUi ui;
  UpdateCommand(ID_SORT_CARD_DESC, app->CommandState(), ui);
  EXPECT_EQ(ui.check, 1);
}

}  // namespace

namespace {

class FixedChargeTextTest : public MainFrameTest {};

TEST_F(FixedChargeTextTest, TheNthChargeOfTheFieldsKindFillsTheField) {
  Open();
  CFixedCharge charges;
  charges.List(2) = {3000, 4500, -1};
  const std::string image = charges.Serialize(2);
  ScriptedServer server;
  app->Socket().SetServer("127.0.0.1", server.port());
  ASSERT_EQ(app->Socket().Connect(), 0);
  QLineEdit field;
  // The field's userData names the kind of charge: 2 here matches List(2) and the last number of
  // the request, while 12 is the person.
  field.setProperty("userData", 2);
  field.setText("100");
  struct Case {
    int n;
    std::string result;
    std::string field;
  };
  // n counts from 1, so 1 gives 3000 and 2 gives 4500. 0 and 4 lie outside the three entries and 3
  // holds -1, an entry without a charge; these return an empty text. The field is not reset
  // between rows, so 4500 stays from the second row on.
  const Case cases[] = {{1, "3000", "3000"}, {2, "4500", "4500"}, {0, "", "4500"}, {4, "", "4500"},
                        {3, "", "4500"}};
  for (const Case& c : cases) {
    server.Add(clienttest::Answer(true, 0, "FIXCHRG.GET 12 2", IntToBytes(static_cast<int>(image.size())) + image));
    EXPECT_EQ(app->GetFixedChargeText(&field, 12, c.n), c.result) << c.n;
    EXPECT_EQ(field.text().toStdString(), c.field) << c.n << ": a charge that is not there leaves the field";
  }
  server.Add(clienttest::Answer(false, 17, "FIXCHRG.GET 12 2"));
  EXPECT_EQ(app->GetFixedChargeText(&field, 12, 1), "");
  // One message in all: a charge that is not there passes silently, and only the failed request is
  // reported.
  EXPECT_EQ(boxes, std::vector<std::string>{"データ検索に失敗しました。"});
}

TEST_F(MainFrameTest, TheTreeAsksToSaveBeforeLeavingAnEditedRecord) {
  Open();
  ASSERT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc& doc) { return new FieldView(doc); }));
  auto* view = dynamic_cast<FieldView*>(Split()->DataPane());
  ASSERT_TRUE(view);
  struct Case {
    const char* name;
    bool modified;
    int answer;
    bool saveWorks;
    bool leaves;
    int saves;
    bool asked;
  } cases[] = {
      {"nothing changed", false, IDCANCEL, true, true, 0, false},
      {"cancel keeps the caret", true, IDCANCEL, true, false, 0, true},
      {"no leaves without saving", true, IDNO, true, true, 0, true},
      {"yes saves, then leaves", true, IDYES, true, true, 1, true},
      {"a failed save keeps the caret", true, IDYES, false, false, 1, true},
  };
  // The first row answers Cancel, so an unwanted question would also block the leaving. In the
  // last row SaveEdits is called once and fails, and the tree must then hold its place just as
  // after Cancel.
  for (const Case& c : cases) {
    view->modified = c.modified;
    view->saveWorks = c.saveWorks;
    view->saves = 0;
    answer = c.answer;
    boxes.clear();
    EXPECT_EQ(Tree()->LeavePaneAllowed(), c.leaves) << c.name;
    EXPECT_EQ(view->saves, c.saves) << c.name;
    EXPECT_EQ(boxes, c.asked ? std::vector<std::string>{"保存しますか？"} : std::vector<std::string>()) << c.name;
  }
}

// A record in the data pane has its own 保存(&S) button while the menu bar
// has 設定(&S): Alt+S opens the menu every time and never saves.
TEST_F(MainFrameTest, AltSOpensTheSettingsMenuEveryTimeBesideASaveButton) {
  Open();
  ASSERT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc& doc) { return new FieldView(doc); }));
  auto* view = dynamic_cast<FieldView*>(Split()->DataPane());
  ASSERT_TRUE(view);
  // Qt treats a key shared by two widgets as ambiguous and passes it to them in turn, so a single
  // round could succeed by chance.
  for (int round = 1; round <= 3; ++round) {
    view->field.setFocus();
    Pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    Pump();
    QAction* active = frame->menuBar()->activeAction();
    ASSERT_NE(active, nullptr) << "round " << round;
    EXPECT_EQ(active->text().toStdString(), "設定(&S)") << "round " << round;
    ASSERT_NE(active->menu(), nullptr);
    EXPECT_TRUE(active->menu()->isVisible()) << "round " << round;
    active->menu()->close();
    Pump();
    EXPECT_EQ(view->saveClicks, 0) << "round " << round;
  }
}

// Tab stays inside a record in the data pane: past its last control it comes
// round to the first, and Shift+Tab the other way; F5 is what leaves.
TEST_F(MainFrameTest, TabCyclesInsideTheRecordInTheDataPane) {
  Open();
  ASSERT_TRUE(Split()->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(FieldView),
                                            [](CDovraDoc& doc) { return new FieldView(doc); }));
  auto* view = dynamic_cast<FieldView*>(Split()->DataPane());
  ASSERT_TRUE(view);
  // Starting on the last control, the focus goes save, field, save, field: one step round the end
  // in each direction, then one plain step back inside the form.
  view->save.setFocus();
  Pump();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), &view->field) << "Tab from the last control";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), &view->save) << "Shift+Tab from the first control";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), &view->field) << "Shift+Tab inside the form";
  EXPECT_EQ(view->saveClicks, 0);
}

}  // namespace
