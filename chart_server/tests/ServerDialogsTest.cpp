// The chart server's dialogs on screen, in the test process: the main dialog
// started on a free port with the recording speech library and a process that
// passes for PC-Talker; every message box and modal dialog answered here.
// The shared screen-test support of the foundation.
#include "tests/LookCheck.h"
#include "tests/ScreenTestSupport.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/DbTestSupport.h"
#include "ChartTestDb.h"
#include "DovraServerApp.h"
#include "PasswordStore.h"
#include "Registry.h"
#include "ScreenLook.h"
#include "ScreenSupport.h"
#include "ServerDlgBase.h"
#include "ServerProcess.h"
#include "SavedEnvironment.h"
#include "ServerScreensLook.h"
#include "StartupSettingsDialog.h"
#include "FileInfoDialog.h"
#include "IniFile.h"
#include "TestSupport.h"
#include "ZvColorSettingDlg.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"
#include "ZvVLoginDlg.h"
#include "ZvVPasswordSettingDlg.h"

namespace fs = std::filesystem;

namespace {

using screentest::ScreenFixture;
using Texts = std::vector<std::string>;

// Pumps events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  // The condition is tested before the clock, so one that already holds returns true at once, even
  // with a wait of 0. The pumping matters as much as the waiting: the server, its dialog and the
  // test's sockets live in this one thread and make no progress unless events are processed here.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Compares whole lines: a search for "停止" is not satisfied by a spoken "停止中".
bool Contains(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// SetUp prepares folders, a database and a port but starts nothing. A test calls StartServer, or
// MakeApp alone when it needs no main dialog, and steers the answers through two values read at
// the moment a question comes up: m_answer for message boxes and onModal for modal dialogs. The
// boxes asked are collected in m_boxes, which is kept until a test clears it.
class ServerDialogs : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A skip or a fatal failure in the base SetUp merely returns to this point, so it has to be
    // checked before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // Must come before the setenv calls below, and lists the same five variables; a variable set
    // here but not listed would leak into later tests.
    m_savedEnv = std::make_unique<testsupport::SavedEnvironment>(
        std::initializer_list<const char*>{"XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "ORLO_DATA_DIR", "ORLO_CHART_PORT"});
    root = testsupport::makeTempDir("svrdlg");
    for (const char* sub : {"/docs", "/data", "/config", "/shipped"}) fs::create_directories(root + sub);
    setenv("XDG_DOCUMENTS_DIR", (root + "/docs").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("ORLO_DATA_DIR", (root + "/shipped").c_str(), 1);
    // The built template has every table (export needs them all); the
    // small test database does where the build has none.
    const std::string built = ProgramFolder() + "/data/DEFAULT_DOVRADB.dov";
    if (fs::exists(built))
      fs::copy_file(built, root + "/shipped/DEFAULT_DOVRADB.dov");
    else
      ASSERT_TRUE(MakeChartTestDatabase(root + "/shipped/DEFAULT_DOVRADB.dov"));
    // The test works on a copy, so it can delete or change its database while the template stays
    // as it was.
    db = root + "/chart.dov";
    fs::copy_file(root + "/shipped/DEFAULT_DOVRADB.dov", db);
    // 0 means no port was found. The port goes into the environment here, before an application
    // exists that could read it.
    port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
    setenv("ORLO_CHART_PORT", std::to_string(port).c_str(), 1);
  }

  void TearDown() override {
    // The server is ended while the environment still names the test's folders and port; restoring
    // the variables first would let its closing work see the real ones.
    StopServer();
    m_savedEnv.reset();
    ScreenFixture::TearDown();
  }

  // The application as the program builds it, its boxes and dialogs answered here.
  void MakeApp() {
    app = std::make_unique<CDovraServerApp>();
    app->Voice().Init();
    // The request is recorded before the answer is given, so m_answer must be set before the
    // command that raises the box. Nothing is shown and nothing blocks.
    app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      m_boxes.push_back(request);
      return m_answer;
    });
    // onModal is looked up at each call and not copied, so a test may replace it while the server
    // runs. With none set, a dialog is answered as cancelled.
    app->MessageBoxes().SetModalHandler([this](QDialog& dialog) { return onModal ? onModal(dialog) : IDCANCEL; });
  }

  // Starts the server's main dialog, with "/i start" when listen, on the
  // test database when withDb; returns once its start step has run.
  void StartServer(bool listen, bool withDb = true) {
    MakeApp();
    char name[] = "DovraServer4", i[] = "/i", start[] = "start";
    // The argument list is the same either way; the count passed below decides how much of it is
    // seen. With 3 the program gets "/i start", with 1 just its name.
    char* argv[] = {name, i, start, nullptr};
    std::string error;
    ASSERT_TRUE(app->InitialSetup(error, listen ? 3 : 1, argv)) << error;
    // Set between InitialSetup and CreateMainDialog: late enough that the setup cannot overwrite
    // it, early enough for the dialog's start step to open this file.
    if (withDb) app->m_strDBFilePath = db;
    dialog = app->CreateMainDialog();
    // The wait has to be shortened before the dialog is shown, since its start step runs after
    // that.
    dialog->Config().sameServerWaitMs = 200;
    ASSERT_TRUE(ShowActive(*dialog));
    // A failed ASSERT leaves only this helper, not the test that called it; a caller that must not
    // go on checks HasFatalFailure itself.
    ASSERT_TRUE(WaitFor([this] { return dialog->Started(); })) << "the start step did not run";
  }

  void StopServer() {
    // The dialog goes before the application that created it. The members are declared in the
    // order that gives the same sequence when the fixture is destroyed.
    dialog.reset();
    app.reset();
  }

  // Answers the next file or folder chooser with the path.
  void ChooseNext(const std::string& path) {
    // The path is captured by value because the handler outlives this call. It stays installed
    // until onModal is set again, so further choosers get the same path, while a dialog that is
    // not a file chooser is cancelled.
    onModal = [path](QDialog& d) {
      auto* chooser = dynamic_cast<QFileDialog*>(&d);
      if (!chooser) return IDCANCEL;
      chooser->selectFile(QString::fromStdString(path));
      // The chooser is never executed; the selection and this result stand for the user's choice.
      // The cast gives both returns the type int, which a lambda without a declared return type
      // requires.
      return static_cast<int>(QDialog::Accepted);
    };
  }

  void Run(int id) {
    QAction* action = dialog->Action(id);
    ASSERT_NE(action, nullptr) << id;
    // The enabled state is brought up to date first. Qt ignores trigger() on a disabled action, so
    // without the check below a command that did nothing would show up only as a confusing later
    // failure.
    dialog->UpdateMenuState();
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }

  // Gives an empty string when no box was asked, so a comparison with an expected text fails
  // cleanly instead of reading from an empty list.
  std::string LastMessage() const { return m_boxes.empty() ? std::string() : m_boxes.back().text; }

  std::string root;
  std::string db;
  int port = 0;
  std::function<int(QDialog&)> onModal;
  std::unique_ptr<CDovraServerApp> app;
  std::unique_ptr<CServerDlgBase> dialog;

 private:
  // The folders and port a server run uses, the test's own for each test.
  std::unique_ptr<testsupport::SavedEnvironment> m_savedEnv;
};

TEST_F(ServerDialogs, MainDialogShowsAndSpeaksItsState) {
  StartServer(true);
  CServerDlgBase& d = *dialog;
  EXPECT_EQ(d.FileEdit().Text(), db);
  EXPECT_EQ(d.StatusEdit().Text(), "動作中");
  EXPECT_EQ(d.StartStopButton().text().toStdString(), "停止(&H)");
  EXPECT_TRUE(d.StartStopButton().isEnabled());
  EXPECT_EQ(d.windowTitle().toStdString(), "ソラベルサーバー Ver4");
  // The start ends with the focus on the file field, which reads itself.
  EXPECT_TRUE(d.FileEdit().hasFocus());
  EXPECT_TRUE(Contains(Spoken(), "ファイル " + db));

  // While listening the database file cannot be changed.
  d.UpdateMenuState();
  const ServerMenuIds ids;
  for (int id : {ids.fileNew, ids.fileOpen, ids.fileClose, ids.fileImport, ids.fileExport})
    EXPECT_FALSE(d.Action(id)->isEnabled()) << id;
  EXPECT_TRUE(d.Action(ids.fileInfo)->isEnabled());

  // The steps build on one another: two Tabs lead from the file field over the status field to the
  // button, and Enter then works on that button. The last step expects the focus to stay there
  // while the caption changes from "停止" to "開始".
  struct Step {
    const char* name;
    int key;
    QWidget* focus;
    const char* spoken;
  } steps[] = {
      {"status field", Qt::Key_Tab, &d.StatusEdit(), "状態 動作中"},
      {"start/stop button under PC-Talker", Qt::Key_Tab, &d.StartStopButton(), "停止"},
      {"Enter stops listening; the button says its new caption", Qt::Key_Return, &d.StartStopButton(), "開始"},
  };
  for (const Step& s : steps) {
    Key(s.key);
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), s.focus) << s.name;
    EXPECT_TRUE(Contains(Spoken(), s.spoken)) << s.name;
  }
  EXPECT_EQ(d.StatusEdit().Text(), "停止中");
  EXPECT_FALSE(app->DataManager().IsListening());
  // The same five commands that were disabled while listening must now be enabled, once the menu
  // state has been worked out again.
  d.UpdateMenuState();
  for (int id : {ids.fileNew, ids.fileOpen, ids.fileClose, ids.fileImport, ids.fileExport})
    EXPECT_TRUE(d.Action(id)->isEnabled()) << id;

  // Escape never ends the server.
  Key(Qt::Key_Escape);
  Pump();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(m_boxes.empty());

  // Runs only when the variable names a folder, and after the checks, so that the change of size
  // and window state cannot affect them.
  if (const char* dir = std::getenv("ORLO_SCREENSHOT_DIR")) {
    d.setWindowState(Qt::WindowNoState);
    d.resize(640, 420);
    Pump();
    d.grab().save(QString::fromStdString(std::string(dir) + "/server_dialog.png"));
  }
}

TEST_F(ServerDialogs, ExitAsksOnlyWhileClientsAreConnected) {
  // The first case answers Cancel although no question is expected: if one were asked after all,
  // the server would keep running and the case would fail on "ends" as well as on the count.
  struct Case {
    const char* name;
    bool client;
    int answer;
    bool asked;
    bool ends;
  } cases[] = {
      {"no client: ends without a question", false, IDCANCEL, false, true},
      {"client, Cancel: keeps running", true, IDCANCEL, true, false},
      {"client, OK: ends and the client is closed", true, IDOK, true, true},
  };
  const ServerMenuIds ids;
  for (const Case& c : cases) {
    // Each case gets a new application on the same port, which is why the loop closes its client
    // and stops the server at the end. It is also why both client cases can expect the client
    // number 1.
    StartServer(true);
    ASSERT_FALSE(HasFatalFailure()) << c.name;
    QTcpSocket client;
    if (c.client) {
      client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
      // connectToHost only begins the connection. The row in the list shows that the server has
      // accepted the client, which must be so before Exit is chosen.
      ASSERT_TRUE(WaitFor([&] { return dialog->ClientList().GetItemCount() == 1; })) << c.name;
      EXPECT_EQ(dialog->ClientList().GetItemText(0, 0), "1") << c.name;
      EXPECT_EQ(dialog->ClientList().GetItemText(0, 2), "127.0.0.1") << c.name;
    }
    // Drops earlier boxes so that the count below covers the exit command alone.
    m_boxes.clear();
    m_answer = c.answer;
    dialog->Action(ids.appExit)->trigger();
    Pump();
    EXPECT_EQ(m_boxes.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked && !m_boxes.empty()) {
      EXPECT_EQ(m_boxes[0].text, "接続しているクライアントがあります。サーバーを停止してよろしいですか？") << c.name;
      // The type is masked because it can carry other flags besides the set of buttons.
      EXPECT_EQ(m_boxes[0].type & mb::kButtonMask, mb::kOkCancel) << c.name;
    }
    EXPECT_EQ(dialog->isVisible(), !c.ends) << c.name;
    if (c.ends) {
      // What the program does once the dialog has ended.
      app->ExitInstance();
      EXPECT_FALSE(app->DataManager().IsListening()) << c.name;
      if (c.client) {
        // The client learns of the closing through its own socket events, so the state has to be
        // waited for and cannot be read straight away.
        EXPECT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000)) << c.name;
      }
    } else {
      EXPECT_TRUE(app->DataManager().IsListening()) << c.name;
      EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState) << c.name;
    }
    client.abort();
    StopServer();
  }
}

TEST_F(ServerDialogs, FileCommandsReachTheDataManager) {
  StartServer(false);
  CServerDlgBase& d = *dialog;
  const ServerMenuIds ids;
  EXPECT_EQ(d.StatusEdit().Text(), "停止中");

  // The steps that follow form one sequence on a single server: no file, a file that fails to
  // open, the good file again, a new file and its export. Each starts from the state the one
  // before it left.
  Run(ids.fileClose);
  EXPECT_EQ(d.FileEdit().Text(), "");
  EXPECT_EQ(d.StatusEdit().Text(), "停止中（データファイルなし）");
  EXPECT_FALSE(app->DataManager().IsConnected());
  EXPECT_FALSE(d.StartStopButton().isEnabled());

  d.UpdateMenuState();
  for (int id : {ids.fileClose, ids.fileSaveAs, ids.fileImport, ids.fileExport, ids.fileInfo})
    EXPECT_FALSE(d.Action(id)->isEnabled()) << id;

  // A file that does not open is still remembered; import then asks for an
  // open database and nothing else.
  const std::string missing = root + "/missing.dov";
  ChooseNext(missing);
  Run(ids.fileOpen);
  EXPECT_FALSE(app->DataManager().IsConnected());
  EXPECT_EQ(d.FileEdit().Text(), missing);
  EXPECT_EQ(LastMessage(), app->GetErrorMessage(5));
  // Clears the message of the failed open, so that the import is seen to give exactly one box.
  m_boxes.clear();
  Run(ids.fileImport);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "インポート先のデータファイルを新規作成するか、読み込んでから行ってください。");

  ChooseNext(db);
  Run(ids.fileOpen);
  EXPECT_TRUE(app->DataManager().IsConnected());
  EXPECT_EQ(d.FileEdit().Text(), db);
  EXPECT_EQ(d.StatusEdit().Text(), "停止中");
  // The opened path is kept in the settings file as well as shown in the field.
  EXPECT_EQ(app->IniFile().GetString("Setup", "DBFilePath", ""), db);

  // The help program is not built beside the tests.
  onModal = nullptr;
  Run(ids.help);
  EXPECT_EQ(LastMessage(), "Orloヘルプ Ver4が見つかりません。");

  const std::string made = root + "/made.dov";
  ChooseNext(made);
  Run(ids.fileNew);
  EXPECT_TRUE(fs::exists(made));
  EXPECT_EQ(app->m_strDBFilePath, made);
  EXPECT_EQ(d.FileEdit().Text(), made);

  if (!fs::exists(ProgramFolder() + "/data/DEFAULT_DOVRADB.dov")) return;  // the small database cannot be exported
  fs::create_directories(root + "/out");
  m_boxes.clear();
  ChooseNext(root + "/out");
  Run(ids.fileExport);
  // The export makes a folder named after the database file inside the chosen one: made.dov
  // exported to "/out" gives "/out/made".
  EXPECT_TRUE(fs::is_directory(root + "/out/made"));
  EXPECT_EQ(LastMessage(), "エクスポートが完了しました。保存先は" + root + "/out/madeフォルダです。");

}

TEST_F(ServerDialogs, ReadOnlyFileIsNamedSoWhenOpened) {
  StartServer(false);
  const ServerMenuIds ids;
  Run(ids.fileClose);
  const std::string locked = root + "/locked.dov";
  fs::copy_file(db, locked);
  // Replaces the whole mode, leaving read permission for the owner and nothing else. A separate
  // copy is used so that db keeps its normal mode.
  fs::permissions(locked, fs::perms::owner_read, fs::perm_options::replace);
  m_boxes.clear();
  ChooseNext(locked);
  {
    // The object lives just for the open; the braces end it before the results are checked.
    dbtest::FileModesObeyed modes;
    Run(ids.fileOpen);
  }
  EXPECT_FALSE(app->DataManager().IsConnected());
  EXPECT_EQ(app->DataManager().m_nLastResult, 37);
  // Exactly one box, with the text of result 37: the general message of a failed open must not be
  // added to it.
  ASSERT_EQ(m_boxes.size(), 1u) << "one message, the reason";
  EXPECT_EQ(m_boxes[0].text, app->GetErrorMessage(37));
  EXPECT_NE(app->GetErrorMessage(37).find("読み取り専用"), std::string::npos);
}

TEST_F(ServerDialogs, StatusSaysSoWhenTheOpenFileIsGone) {
  StartServer(true);
  CServerDlgBase& d = *dialog;
  ASSERT_EQ(d.StatusEdit().Text(), "動作中");
  CServerDataManager& manager = app->DataManager();
  // A first write succeeds, which shows that the failure of the next one comes from the missing
  // file and not from the request.
  EXPECT_EQ(manager.BuildResponse(nullptr, true, "TEMPL.DEL 1", nullptr).substr(0, 7), "OK 0000");
  // On Linux a removed file stays usable through a handle that is already open, so the server has
  // to notice by itself that the name is gone. Otherwise the next write would succeed into a file
  // nobody can find again.
  fs::remove(db);
  EXPECT_EQ(manager.BuildResponse(nullptr, true, "TEMPL.DEL 2", nullptr).substr(0, 7), "NG 0001");
  Pump();
  EXPECT_EQ(d.StatusEdit().Text(), app->GetErrorMessage(38));
  EXPECT_EQ(d.FileEdit().Text(), db) << "the file field names the file";
  // A client coming and going does not hide it.
  QTcpSocket client;
  // Connecting and leaving are both waited for in the client list, so the status is read after the
  // server has dealt with each of them.
  client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  ASSERT_TRUE(WaitFor([&] { return d.ClientList().GetItemCount() == 1; }));
  client.abort();
  ASSERT_TRUE(WaitFor([&] { return d.ClientList().GetItemCount() == 0; }));
  EXPECT_EQ(d.StatusEdit().Text(), app->GetErrorMessage(38));
  EXPECT_TRUE(m_boxes.empty()) << "no box stops the server";
}

TEST_F(ServerDialogs, PasswordAndColourCommandsUseTheSharedDialogs) {
  StartServer(false);
  const ServerMenuIds ids;
  ASSERT_FALSE(app->IsPasswordSet());
  const std::string typed = "abcd";
  onModal = [&](QDialog& d) {
    auto* setting = dynamic_cast<CZvVPasswordSettingDlg*>(&d);
    if (!setting) return IDCANCEL;
    // The dialog is shown but not executed: the handler fills the field, presses OK by a direct
    // call and hands back the result that a modal run would have returned.
    setting->show();
    Pump();
    setting->m_editPassword.SetText(typed);
    setting->OnOK();
    return setting->result();
  };
  Run(ids.passwordSetting);
  EXPECT_TRUE(app->IsPasswordSet());
  EXPECT_EQ(LastMessage(), "パスワードが設定されました。");
  dialog->UpdateMenuState();
  // One command serves both purposes. With a password set its caption offers removal, and the
  // second Run of the same id below therefore opens the login dialog instead of the setting
  // dialog.
  EXPECT_EQ(dialog->Action(ids.passwordSetting)->text().toStdString(), "パスワード解除(&P)...");
  EXPECT_TRUE(dialog->Action(ids.passwordChange)->isEnabled());

  // Removing it asks for the current one first.
  onModal = [&](QDialog& d) {
    auto* login = dynamic_cast<CZvVLoginDlg*>(&d);
    if (!login) return IDCANCEL;
    EXPECT_EQ(login->m_strTitle, "パスワード解除");
    login->show();
    Pump();
    login->m_editPassword.SetText(typed);
    login->OnOK();
    return login->result();
  };
  Run(ids.passwordSetting);
  EXPECT_FALSE(app->IsPasswordSet());
  EXPECT_EQ(LastMessage(), "パスワードが解除されました。");
  dialog->UpdateMenuState();
  EXPECT_EQ(dialog->Action(ids.passwordSetting)->text().toStdString(), "パスワード設定(&P)...");

  onModal = [&](QDialog& d) {
    auto* colours = dynamic_cast<CZvColorSettingDlg*>(&d);
    if (!colours) return IDCANCEL;
    colours->show();
    Pump();
    colours->m_comboText.setCurrentIndex(colours->m_comboText.findText("黄色"));
    colours->m_comboBack.setCurrentIndex(colours->m_comboBack.findText("紺"));
    colours->OnOK();
    return colours->result();
  };
  Run(ids.colorSetting);
  // These values hold blue, green and red from the high byte to the low one, as a Windows COLORREF
  // does. 0x00FFFF is full green and red, which is the yellow chosen above; 0x800000 is half blue
  // alone, the navy.
  EXPECT_EQ(AppFontColor(), 0x00FFFF);
  EXPECT_EQ(AppBackColor(), 0x800000);
  // The list, the dialog and the menu bar are checked separately, with different palette roles,
  // since colours that reach one of them need not reach the others.
  const QPalette list = dialog->ClientList().palette();
  EXPECT_EQ(list.color(QPalette::Text), ColorFromRef(0x00FFFF));
  EXPECT_EQ(list.color(QPalette::Base), ColorFromRef(0x800000));
  EXPECT_EQ(dialog->palette().color(QPalette::Window), ColorFromRef(0x800000));
  EXPECT_EQ(dialog->MenuBar()->palette().color(QPalette::ButtonText), ColorFromRef(0x00FFFF)) << "menu readable";
}

TEST_F(ServerDialogs, FileInformationReadsTheValuesWithTheirLabels) {
  StartServer(false);
  std::string fileName;
  Texts spoken;
  onModal = [&](QDialog& d) {
    auto* info = dynamic_cast<CFileInfoDialog*>(&d);
    if (!info) return IDCANCEL;
    // Taking the spoken lines also empties the record, so what is collected below begins with this
    // dialog.
    Spoken();
    info->show();
    // The condition never holds, so this just pumps events for 200 ms and gives the reading time
    // to finish. The false it returns is expected.
    WaitFor([] { return false; }, 200);
    // Copied out while the dialog is still in use, because the checks run after the command has
    // returned.
    fileName = info->ValueField(1318)->Text();
    spoken = Spoken();
    return IDCANCEL;
  };
  Run(ServerMenuIds().fileInfo);
  EXPECT_EQ(fileName, db);
  // Under PC-Talker every value is read, from the file name on, in order.
  const char* labels[] = {"ファイル名", "データ開始日", "データ終了日", "個人情報件数", "初診カルテ件数",
                          "再診カルテ件数", "個人情報雛型数", "初診カルテ雛型数", "再診カルテ雛型数"};
  auto at = std::find(spoken.begin(), spoken.end(), "ファイル名 " + db);
  ASSERT_NE(at, spoken.end());
  for (const char* label : labels) {
    ASSERT_NE(at, spoken.end()) << label;
    // rfind with position 0 is a test for the beginning of the line: the label must come first and
    // the value may be anything. As the position moves by one per label, a line spoken in between
    // would also fail.
    EXPECT_EQ(at->rfind(label, 0), 0u) << label << ": " << *at;
    ++at;
  }
}

TEST_F(ServerDialogs, LoginOnlyWhenAPasswordIsSetAndAWrongOneIsRefused) {
  // The application alone is enough here; no main dialog is created and no port is opened.
  MakeApp();
  const std::string key = kChartServerRegistryKey;
  int shown = 0;
  onModal = [&](QDialog&) {
    ++shown;
    return IDCANCEL;
  };
  EXPECT_TRUE(app->Login());
  EXPECT_EQ(shown, 0) << "no password: no dialog";

  IsPasswordON(key);
  // The stored password and the switch that turns it on are separate, and both are set so that
  // Login has to ask.
  ASSERT_TRUE(SetPersonKey(key, "abcd"));
  ASSERT_TRUE(SetPasswordON(key, 1));
  struct Case {
    const char* name;
    const char* typed;
    bool cancelAfterwards;
    bool loggedIn;
  } cases[] = {
      {"wrong then right", "abce", false, true},
      {"wrong then cancel", "zzzz", true, false},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    Spoken();
    onModal = [&](QDialog& d) {
      auto* login = dynamic_cast<CZvVLoginDlg*>(&d);
      if (!login) return IDCANCEL;
      login->show();
      Pump();
      login->m_editPassword.SetText(c.typed);
      login->OnOK();
      EXPECT_EQ(LastMessage(), "パスワードが違います。") << c.name;
      EXPECT_TRUE(login->isVisible()) << c.name << ": a wrong password keeps the dialog open";
      if (c.cancelAfterwards) {
        login->OnCancel();
      } else {
        login->m_editPassword.SetText("abcd");
        login->OnOK();
      }
      return login->result();
    };
    EXPECT_EQ(app->Login(), c.loggedIn) << c.name;
    // Neither the wrong text nor the real password may occur in a spoken line, not even as part of
    // a longer one.
    for (const auto& line : Spoken()) {
      EXPECT_EQ(line.find(c.typed), std::string::npos) << c.name << ": " << line;
      EXPECT_EQ(line.find("abcd"), std::string::npos) << c.name << ": " << line;
    }
  }
}

TEST_F(ServerDialogs, StartupSettingsSaveBothKeysAndTheAutostartEntry) {
  const std::string autostart = AutostartFilePath("ソラベルサーバー Ver4");
  // The order matters, because settings and autostart entry carry over. The second case opens with
  // launch ticked from the first, unticks it and leaves with Escape, so "1", "1" and the entry
  // must remain. The third finds it ticked again, unticks it and saves with OK, which writes "0"
  // twice and removes the entry.
  struct Case {
    const char* name;
    bool launch;
    bool minimised;
    bool ok;
    const char* launchKey;
    const char* taskIconKey;
    bool entry;
  } cases[] = {
      {"tick both, OK", true, true, true, "1", "1", true},
      {"untick launch, Cancel: nothing changes", false, true, false, "1", "1", true},
      {"untick launch, OK", false, false, true, "0", "0", false},
  };
  for (const Case& c : cases) {
    CStartupSettingsDialog dlg(m_settings, "ソラベルサーバー Ver4", "/opt/orlo/DovraServer4");
    ASSERT_TRUE(ShowActive(dlg)) << c.name;
    Pump();
    // The first box has the focus and says its caption and state.
    EXPECT_TRUE(dlg.LaunchBox()->hasFocus()) << c.name;
    const std::string state = dlg.LaunchBox()->isChecked() ? " チェックあり" : " チェックなし";
    EXPECT_TRUE(Contains(Spoken(), "パソコン起動時に本アプリケーションを自動起動する" + state)) << c.name;
    // Space toggles the box, so it is pressed only when the state differs from the wanted one. The
    // key is used instead of setChecked because the spoken confirmation is checked too.
    if (dlg.LaunchBox()->isChecked() != c.launch) {
      Key(Qt::Key_Space);
      EXPECT_TRUE(Contains(Spoken(), c.launch ? "チェックをつけました。" : "チェックをはずしました。")) << c.name;
    }
    EXPECT_EQ(dlg.LaunchBox()->isChecked(), c.launch) << c.name;
    dlg.TaskIconBox()->setChecked(c.minimised);
    if (c.ok)
      dlg.OnOK();
    else
      Key(Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), c.ok ? IDOK : IDCANCEL) << c.name;
    EXPECT_EQ(m_settings.GetString("Startup", "Launch", ""), c.launchKey) << c.name;
    EXPECT_EQ(m_settings.GetString("Startup", "TaskIcon", ""), c.taskIconKey) << c.name;
    EXPECT_EQ(fs::exists(autostart), c.entry) << c.name;
    if (c.entry) {
      const std::string text = testsupport::readFile(autostart);
      // The entry starts the program with "/i start", the same arguments StartServer passes for a
      // server that listens at once.
      EXPECT_NE(text.find("/opt/orlo/DovraServer4 /i start"), std::string::npos) << text;
    }
  }
}

// A field that hides its text says only its label when it gets the focus.
class FieldDialog : public CZvVDialogBase {
 public:
  FieldDialog() : CZvVDialogBase(300) {
    SetTemplateSize(150, 50);
    // The label is a control of its own placed before the field. The field itself is given no
    // name, so the word spoken for it has to come from this text.
    AddControl(new QLabel("暗証番号"), kStaticId, 7, 9, 40, 10);
    AddControl(&field, 1001, 50, 7, 90, 12);
    AddControl(&m_btnOK, kIdOk, 90, 30, 50, 14);
  }
  CZvEdit field;
};

TEST_F(ServerDialogs, HiddenTextFieldSpeaksOnlyItsLabel) {
  struct Case {
    const char* name;
    QLineEdit::EchoMode mode;
    const char* spoken;
  } cases[] = {
      {"normal", QLineEdit::Normal, "暗証番号 secret"},
      {"password", QLineEdit::Password, "暗証番号"},
      {"no echo", QLineEdit::NoEcho, "暗証番号"},
      {"password echo on edit", QLineEdit::PasswordEchoOnEdit, "暗証番号"},
  };
  for (const Case& c : cases) {
    FieldDialog dlg;
    dlg.field.setEchoMode(c.mode);
    dlg.field.SetText("secret");
    ASSERT_TRUE(ShowActive(dlg)) << c.name;
    Pump();
    // Moves the focus away first: setFocus on a field that already has it causes no focus event,
    // and nothing would be spoken.
    dlg.m_btnOK.setFocus();
    Spoken();
    dlg.field.setFocus();
    Pump();
    // Compares the complete list, so one extra line fails as well as a spoken "secret".
    EXPECT_EQ(Spoken(), Texts{c.spoken}) << c.name;
    dlg.OnCancel();
  }
}

}  // namespace

namespace {
// The chart server as the program runs it, with a same-server check of the
// given length.
class CheckedApp : public CDovraServerApp {
 public:
  explicit CheckedApp(int checkMs) : m_checkMs(checkMs) {}
  // Run creates the main dialog itself and leaves a test no moment to change its configuration.
  // Overriding the creation puts the wait in place after the dialog exists and before it is used.
  std::unique_ptr<CServerDlgBase> CreateMainDialog() override {
    auto dialog = CDovraServerApp::CreateMainDialog();
    dialog->Config().sameServerWaitMs = m_checkMs;
    return dialog;
  }

 private:
  int m_checkMs;
};
}  // namespace

TEST_F(ServerDialogs, AStopSignalEndsTheProgramFromAnyBoxDialogOrWait) {
  // A box or dialog left open stands for nobody at the screen; it closes by
  // itself only after this.
  constexpr int kUnanswered = 10000;
  // Lies under the documents folder set in SetUp. The database path is passed through this file
  // because Run does setup and dialog creation in one go, so it cannot be set in between as
  // StartServer does.
  const std::string settings = root + "/docs/Orlo/ソラベルサーバー Ver4/DovraServer4.ini";
  struct Case {
    const char* name;
    int checkMs;
    std::string dbPath;
    bool password;
  } cases[] = {
      {"during the same-server check", 8000, db, false},
      {"under the box saying the database cannot be opened", 200, root + "/gone/chart.dov", false},
      {"under the start-up password dialog", 200, db, true},
  };
  for (const Case& c : cases) {
    ini::WriteProfileString(settings, "Setup", "DBFilePath", c.dbPath);
    // Nothing switches the password off before the loop has ended, so this case has to stay the
    // last; one placed after it would meet the password dialog too.
    if (c.password) {
      IsPasswordON(kChartServerRegistryKey);
      ASSERT_TRUE(SetPersonKey(kChartServerRegistryKey, "abcd"));
      ASSERT_TRUE(SetPasswordON(kChartServerRegistryKey, 1));
    }
    auto checked = std::make_unique<CheckedApp>(c.checkMs);
    checked->SetHasDisplay(true);
    int opened = 0;
    // A signal sent while the box or dialog is open.
    auto stopWhileOpen = [&](QObject* open) {
      ++opened;
      // The box or dialog is the timer's context object, so a timer still pending when it is
      // destroyed does not fire. The delay lets exec start its event loop before the signal
      // arrives.
      QTimer::singleShot(100, open, [] { ::raise(SIGTERM); });
      QTimer::singleShot(kUnanswered, open, [open] { static_cast<QDialog*>(open)->done(0); });
    };
    checked->MessageBoxes().SetHandler([&](const MessageBoxRequest& request) {
      // Unlike the fixture's handlers, these really execute the box or dialog, since leaving such
      // a nested event loop on a signal is what is being tested.
      QMessageBox box;
      box.setText(QString::fromStdString(request.text));
      stopWhileOpen(&box);
      return box.exec();
    });
    checked->MessageBoxes().SetModalHandler([&](QDialog& dialog) {
      stopWhileOpen(&dialog);
      return dialog.exec();
    });
    QObject during;
    // In the first case no box opens that could send the signal, so it is sent 500 ms into the
    // 8000 ms check. The local object cancels the timer if Run returns before that.
    if (!c.password && c.checkMs > 1000) QTimer::singleShot(500, &during, [] { ::raise(SIGTERM); });
    char name[] = "DovraServer4", i[] = "/i", start[] = "start";
    char* argv[] = {name, i, start, nullptr};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(checked->Run(3, argv), 0) << c.name;
    // The limit lies below both ways of ending without the signal, the 8000 ms check and the 10000
    // ms after which an open box closes itself. A signal that has no effect therefore gives a
    // failure here and not a hang.
    EXPECT_LT(clock.elapsed(), 4000) << c.name << ": the program did not end on the signal";
    EXPECT_EQ(opened, c.checkMs > 1000 ? 0 : 1) << c.name;
    checked.reset();
    Pump();
  }
  // Undoes the switch set by the last case.
  SetPasswordON(kChartServerRegistryKey, 0);
}

// The main dialog and the dialogs of its menus as a user who sees a little
// sees them: every text whole and every field framed, at the program's zoom
// and at the largest.
TEST_F(ServerDialogs, EveryScreenShowsItsTextsAndFramesAtEveryZoom) {
  // Installed before the server starts, so that the main dialog is created with this look already
  // in place.
  InstallScreenLook();
  StartServer(false);
  // The faults are collected as text and listed together, so one run reports them all instead of
  // stopping at the first.
  const std::vector<std::string> faults = servertest::ServerScreensLookFaults(*app, *dialog, "chart-server");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}
