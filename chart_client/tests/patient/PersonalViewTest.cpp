// The patient form in the main window against a scripted server: a selected
// patient fills the data pane, a new patient saved twice is added once, the
// checks stop a save before anything is sent, mail goes to the address the
// form holds now, and a patient's own window brings its own menu bar.
#include "../../records/tests/ScriptedServer.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

#include "ClientTestSupport.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "PersonalView.h"
#include "SplitFrame.h"

using namespace dovra;
using clienttest::Answer;
using clienttest::ScriptedServer;

namespace {

OleDateTime Day(int y, int m, int d) {
  OleDateTime date;
  date.SetDate(y, m, d);
  return date;
}

// The sample values are picked for their conversions: the number 12 is shown with leading zeros,
// the sex is stored as a number, the blood type holds two values around a slash, and the history
// holds a tab.
CPerson Patient() {
  CPerson p;
  p["ID"].SetValue(kKindLong, 12);
  p["名前"].SetValueFromText(kKindText, "山田太郎");
  p["フリガナ"].SetValueFromText(kKindText, "ヤマダタロウ");
  p["生年月日"].SetDate(Day(1980, 5, 3));
  p["性別"].SetValue(kKindShort, 2);
  p["血液型"].SetValueFromText(kKindText, "AB/マイナス");
  p["Ｅメール"].SetValueFromText(kKindText, "taro@example.jp");
  DataItemMap t;
  for (const char* name : {"ID", "親ID", "既往歴"}) {
    // The name is turned into a std::string first because comparing two char pointers would
    // compare addresses, not text. Only 既往歴 becomes a long text; the two IDs are numbers.
    t.items[name] = DataItem(name, std::string(name) == "既往歴" ? kKindLongText : kKindLong, "", 0);
    t.nameList.push_back(name);
  }
  p.SetTemplate("P\\標準", t);
  p.templateItems["既往歴"].SetValueFromText(kKindLongText, "高血圧\t糖尿病");
  return p;
}

// Each test gets a whole application with its main window, connected to a scripted server in the
// same process. The box handler answers every message box with OK and keeps its text, so a test
// reads from boxes what the user would have been told.
class PersonalViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testsupport::makeTempDir("personal");
    app = std::make_unique<CDovraApp>(&CMainFrame::Make);
    app->Ini().SetFilePath(m_dir + "/Dovra4.ini");
    app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
    // Modal dialogs are answered with Cancel without being run; one that was really shown would
    // wait for a user and hang the test.
    app->MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
    ASSERT_TRUE(app->CreateMainWindow());
    app->m_bStarting = false;
    Frame()->show();
    app->Socket().SetServer("127.0.0.1", server.port());
    app->Socket().SetResponseTimeout(3000);
    ASSERT_EQ(app->Socket().Connect(), 0);
    // The recorder joins the document as one more view, so it sees the hints that go out to all
    // views.
    app->Document()->AddView(&hints);
  }
  void TearDown() override {
    // The document belongs to the application, so the recorder has to leave it before the reset on
    // the next line. The last Pump then works off events that the closing left in the queue.
    app->Document()->RemoveView(&hints);
    app.reset();
    Pump();
  }
  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->MainFrame()); }
  // Five short rounds rather than one, so that events posted while handling others get their turn
  // too. A round ends early when nothing is pending, so this is no fixed delay of 100 ms.
  static void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // The verbs the server received, in order.
  std::vector<std::string> Verbs() const {
    std::vector<std::string> verbs;
    for (const std::string& frame : server.frames()) {
      // A frame starts with 8 bytes of header, and the number at offset 4 is the length of the
      // text behind it. The verb runs to the first space; a text without one is taken whole,
      // because find then gives npos.
      const std::string text = frame.substr(8, static_cast<std::size_t>(BytesToInt(frame, 4)));
      verbs.push_back(text.substr(0, text.find(' ')));
    }
    return verbs;
  }
  // The result repeats the same code once for each hint seen, so only its size tells anything.
  std::vector<int> Hints(int code) const {
    std::vector<int> seen;
    for (const auto& h : hints.hints)
      if (h.code == code) seen.push_back(h.code);
    return seen;
  }
  // What the tree does for a selected patient.
  void ShowPatient(CPerson& patient) {
    // The pane is asked for before the hint goes out, so the form is there to receive it. The hint
    // carries a plain pointer to the caller's object, which is why the tests keep the patient in a
    // local variable.
    Frame()->GetTreePane()->onShowRecordPane(kKindPerson);
    app->Document()->UpdateAllViews(nullptr, ID_PERSON_SELECTED, static_cast<Serializable*>(&patient));
  }
  // A new patient in its own frame, from a template-less start.
  CPersonalView* NewPatientView() {
    auto* view = new CPersonalView(*app, *app->Document());
    Frame()->OpenViewFrame(view, true);
    view->StartNewRecord(0);
    Pump();
    return view;
  }
  // The cast is unchecked, so this is for line edits only. The text is set in one step and
  // replaces what was there; no key events are sent.
  static void Type(QWidget* box, const char* text) { static_cast<QLineEdit*>(box)->setText(QString::fromUtf8(text)); }
  // The popup titles the main window's menu bar shows now.
  std::vector<std::string> MenuBarTitles() const {
    std::vector<std::string> titles;
    for (QAction* action : Frame()->menuBar()->actions()) titles.push_back(action->text().toStdString());
    return titles;
  }
  // Runs the entry of that command from the menu bar shown now, as a click
  // on it after the menu opened; false when the bar has no such entry.
  bool RunFromMenuBar(unsigned id) {
    // The menus are brought up to date first, as they would be when a user opens one.
    Frame()->UpdateMenus();
    std::vector<QMenu*> menus;
    for (QAction* action : Frame()->menuBar()->actions())
      if (action->menu()) menus.push_back(action->menu());
    // Walked by index because submenus are appended while the loop runs; iterators into the vector
    // could become invalid. Entries are recognised by their object name, which is the command's
    // number in decimal.
    for (std::size_t i = 0; i < menus.size(); ++i) {
      for (QAction* action : menus[i]->actions()) {
        if (action->menu()) menus.push_back(action->menu());
        if (action->objectName() == QString::number(id)) {
          action->trigger();
          Pump();
          // Leaves at once after the trigger: a command such as closing the window swaps the menu
          // bar, and the menu pointers collected above may then point to deleted menus.
          return true;
        }
      }
    }
    return false;
  }

  // Declared before the application and so destroyed after it, which keeps the server there for as
  // long as the client's socket exists.
  ScriptedServer server;
  std::string m_dir;
  std::unique_ptr<CDovraApp> app;
  clienttest::HintRecorder hints;
  std::vector<std::string> boxes;
};

TEST_F(PersonalViewTest, ASelectedPatientFillsTheDataPane) {
  CPerson selected = Patient();
  ShowPatient(selected);
  Pump();
  auto* view = dynamic_cast<CPersonalView*>(Frame()->GetDataPane());
  ASSERT_NE(view, nullptr) << "the patient form took the data pane";
  // What the stored values turn into: 12 is padded to eight digits, sex 2 reads 女性, and "AB/マイナス"
  // is split at the slash into a full-width ＡＢ for one box and マイナス for the other.
  const struct {
    int id;
    const char* text;
  } fields[] = {
      {CPersonalView::kIdCardNumber, "00000012"}, {CPersonalView::kIdName, "山田太郎"},
      {CPersonalView::kIdYear, "1980"},           {CPersonalView::kIdMonth, "5"},
      {CPersonalView::kIdSex, "女性"},            {CPersonalView::kIdBlood, "ＡＢ"},
      {CPersonalView::kIdRh, "マイナス"},
  };
  for (const auto& f : fields) {
    QWidget* control = view->Control(f.id);
    ASSERT_NE(control, nullptr) << f.id;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    else if (auto* line = qobject_cast<QLineEdit*>(control)) text = line->text();
    else if (auto* box = qobject_cast<QComboBox*>(control)) text = box->currentText();
    EXPECT_EQ(text.toStdString(), f.text) << f.id;
  }
  // The template has three items, but ID and 親ID get no box of their own; only 既往歴 does. Its
  // stored tab is shown as a line break.
  ASSERT_EQ(view->OptionalEdits().size(), 1u);
  EXPECT_EQ(view->OptionalEdits()[0]->toPlainText().toStdString(), "高血圧\n糖尿病");
  EXPECT_FALSE(view->Control(CPersonalView::kIdClose)->isVisible()) << "the close button is the own frame's";
  // The values are collected before the question is asked, so the conversions have to work
  // backwards as well: a line break that did not return to a tab would count as a change.
  view->CollectValues();
  EXPECT_FALSE(view->IsModified()) << "showing a patient changes nothing";
}

TEST_F(PersonalViewTest, ANewPatientSavedTwiceIsAddedOnceThenUpdated) {
  // The view's own requests only: the tree's answer to the new patient is
  // the tree's tests' matter.
  app->Document()->RemoveView(Frame()->GetTreePane());
  // Answers in the order of the expected requests. The one to the add carries the new patient's
  // number, 31, which the card number label must then show as 00000031.
  server.Add(Answer(true, 0, "PERSON.ADD", IntToBytes(31)));
  server.Add(Answer(true, 0, "PERSON.UPD"));
  CPersonalView* view = NewPatientView();
  EXPECT_EQ(view->windowTitle().toStdString(), "個人情報 - 新規");
  EXPECT_EQ(QApplication::focusWidget(), view) << "a new form has the focus";
  Type(view->Control(CPersonalView::kIdName), "佐藤花子");
  // Typed in hiragana on purpose; the record is expected to hold it in katakana at the end.
  Type(view->Control(CPersonalView::kIdFurigana), "さとうはなこ");
  app->Document()->UpdateAllViews(nullptr, ID_SAVE_PERSON_HINT);
  Pump();
  EXPECT_EQ(view->windowTitle().toStdString(), "個人情報 - 佐藤花子");
  EXPECT_EQ(static_cast<QLabel*>(view->Control(CPersonalView::kIdCardNumber))->text().toStdString(), "00000031");
  Type(view->Control(CPersonalView::kIdNote), "二度目");
  app->Document()->UpdateAllViews(nullptr, ID_SAVE_PERSON_HINT);
  Pump();
  // The second save must be an update: the view has to remember the number from the first answer,
  // or the patient would be added twice.
  EXPECT_EQ(Verbs(), (std::vector<std::string>{"PERSON.ADD", "PERSON.UPD"}));
  EXPECT_EQ(Hints(ID_NEW_PERSON_ADDED).size(), 1u);
  EXPECT_EQ(Hints(ID_PERSON_CHANGED).size(), 1u);
  EXPECT_EQ(view->Model().record.ItemText("フリガナ"), "サトウハナコ");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
}

TEST_F(PersonalViewTest, TheChecksStopASaveBeforeAnythingIsSent) {
  // The first name is a single space, which counts as empty even though the furigana is filled. 30
  // February does not exist, while 31 December 1899 is a real date that is still refused, with a
  // message of its own.
  struct Case {
    const char *name, *year, *month, *day, *message;
  } cases[] = {
      {" ", "", "", "", "名前とフリガナは必ず入力してください。"},
      {"佐藤", "2001", "2", "30", "生年月日の入力に誤りがあります。"},
      {"佐藤", "1899", "12", "31", "この日付は入力できません。"},
  };
  CPersonalView* view = NewPatientView();
  // One form serves all cases. Each case overwrites all five boxes and starts with an empty
  // message list, so nothing carries over from the case before.
  for (const Case& c : cases) {
    boxes.clear();
    Type(view->Control(CPersonalView::kIdName), c.name);
    Type(view->Control(CPersonalView::kIdFurigana), "サトウ");
    Type(view->Control(CPersonalView::kIdYear), c.year);
    Type(view->Control(CPersonalView::kIdMonth), c.month);
    Type(view->Control(CPersonalView::kIdDay), c.day);
    EXPECT_FALSE(view->DoSave()) << c.message;
    EXPECT_EQ(boxes, std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(server.frames().empty());
}

TEST_F(PersonalViewTest, MailGoesToTheAddressTheFormHoldsNow) {
  const std::string record = m_dir + "/mailer-args.txt";
  const std::string mailer = m_dir + "/mailer.sh";
  // The mailer is a script that writes each of its arguments on a line of its own, so the file
  // shows exactly what the client passed.
  ASSERT_TRUE(testsupport::writeFile(mailer, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n"));
  // The script needs the execute permission to be started as a program.
  std::filesystem::permissions(mailer, std::filesystem::perms::owner_all);
  app->Ini().SetMailer(mailer);
  const std::string clinic = "clinic@example.jp";
  // The text is sent with its length in front, counting the closing zero: 17 characters and the
  // zero make 18.
  server.Add(Answer(true, 0, "CLINIC.GETVAL Ｅメール", IntToBytes(static_cast<int>(clinic.size() + 1)) + clinic + '\0'));
  CPerson selected = Patient();
  ShowPatient(selected);
  Pump();
  auto* view = dynamic_cast<CPersonalView*>(Frame()->GetDataPane());
  ASSERT_NE(view, nullptr);
  Type(view->Control(CPersonalView::kIdEmail), "hanako@example.jp");
  view->OnSendMail();
  // The mailer runs as a process of its own, so its file is waited for, for at most five seconds.
  // After that the comparison below fails with whatever was read.
  QElapsedTimer timer;
  timer.start();
  // The shell makes the file before it writes the line.
  while (testsupport::readFile(record).empty() && timer.elapsed() < 5000) Pump();
  EXPECT_EQ(testsupport::readFile(record), "mailto:hanako@example.jp\n");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
}

TEST_F(PersonalViewTest, APatientsOwnWindowHasItsOwnMenuBarWhoseEntriesRunTheViewsCommands) {
  // Taken before the patient's window opens, to compare with once it has closed.
  const std::vector<std::string> mainTitles = MenuBarTitles();
  CPersonalView* view = NewPatientView();
  EXPECT_EQ(MenuBarTitles(),
            (std::vector<std::string>{"データ(&D)", "編集(&E)", "ガイド(&G)", "オプション(&O)", "ヘルプ(&H)"}));
  auto* name = static_cast<QLineEdit*>(view->Control(CPersonalView::kIdName));
  auto* postal = static_cast<QLineEdit*>(view->Control(CPersonalView::kIdPostalCode));

  // オプション: a postal code too short for a lookup is refused before
  // anything is sent.
  Type(postal, "10");
  // Two digits are typed, one fewer than the three the message asks for.
  ASSERT_TRUE(RunFromMenuBar(ID_YUBIN_TO_ADDRESS));
  EXPECT_EQ(boxes, std::vector<std::string>{"郵便番号は３桁以上指定してください。"});
  EXPECT_TRUE(server.frames().empty());

  // 編集: copy and paste work on the box that has the focus.
  name->setFocus();
  Type(name, "佐藤");
  name->selectAll();
  ASSERT_TRUE(RunFromMenuBar(ID_EDIT_COPY));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "佐藤");
  // The box is emptied so that the text found after the paste can only come from the clipboard.
  // One undo then leads back to this empty state, not to the text before it.
  name->clear();
  ASSERT_TRUE(RunFromMenuBar(ID_EDIT_PASTE));
  EXPECT_EQ(name->text().toStdString(), "佐藤");
  ASSERT_TRUE(RunFromMenuBar(ID_EDIT_UNDO));
  EXPECT_EQ(name->text().toStdString(), "") << "undo takes the paste back";

  // データ > 閉じる: the edited form asks first; an answer other than Yes
  // or Cancel closes without saving, and the main menu comes back.
  Type(name, "佐藤");
  boxes.clear();
  // A QPointer turns null when its object is deleted, so it can be asked about the window after
  // the close without touching freed memory.
  QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_TRUE(RunFromMenuBar(ID_CLOSE_PERSON));
  // The fixture's handler answers OK here, which is neither Yes nor Cancel.
  EXPECT_EQ(boxes, std::vector<std::string>{"保存しますか？"});
  Pump();
  // processEvents does not carry out deleteLater, so the deferred deletions are sent by hand;
  // otherwise the window would still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull()) << "the window closed";
  EXPECT_EQ(MenuBarTitles(), mainTitles);
  EXPECT_FALSE(RunFromMenuBar(ID_CLOSE_PERSON)) << "the main menu has no close entry";
  EXPECT_TRUE(server.frames().empty()) << "nothing was saved";
}

}  // namespace
