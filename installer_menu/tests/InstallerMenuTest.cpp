// The installer menu: which packages it installs, in which order, and what it
// says, with a launcher that records and with a stand-in installer program
// that records its arguments, order and exit status; and the dialog's keys.
#include "InstallerMenuDlg.h"
#include "InstallerMenuModel.h"
#include "InstallerProcess.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "QtTestApplication.h"
#include "ScreenLook.h"
#include "TestSupport.h"
#include "tests/LookCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using Model = CInstallerMenuModel;

namespace {

const auto* const kQtApp =
    ::testing::AddGlobalTestEnvironment(new testsupport::QtTestApplication<QApplication>("installer_menu_tests"));

const Model::Packages kPackages = {"server_%s.deb", "1.0.14", "client_%s.deb", "1.0.14", "common_%s.deb"};

// Answers the confirmation with the given button and every other box with
// OK, keeping each box's text and caption.
class AnsweredBoxes {
 public:
  explicit AnsweredBoxes(int confirmAnswer) {
    m_previous = AppContext().MessageBoxes().SetHandler([this, confirmAnswer](const MessageBoxRequest& request) {
      shown.push_back(request.caption + "|" + request.text);
      return (request.type & mb::kButtonMask) == mb::kOkCancel ? confirmAnswer : IDOK;
    });
  }
  ~AnsweredBoxes() { AppContext().MessageBoxes().SetHandler(std::move(m_previous)); }
  AnsweredBoxes(const AnsweredBoxes&) = delete;
  AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

  std::vector<std::string> shown;

 private:
  CZvMessageBoxService::Handler m_previous;
};

// An installation medium: the package folder with the package files.
std::string MakeMedium(const std::vector<std::string>& leaveOut = {}) {
  const std::string folder = testsupport::makeTempDir("medium") + "/packages";
  fs::create_directories(folder);
  for (const char* name : {"server_1.0.14.deb", "client_1.0.14.deb", "common_1.0.14.deb"}) {
    if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end())
      testsupport::writeFile(folder + "/" + name, "!<arch>\n");
  }
  return folder;
}

// Records what it is asked to start: "run" (waited for) or "start", and the
// last argument (the package).
class RecordingLauncher : public IInstallerLauncher {
 public:
  bool Start(const std::vector<std::string>& argv) override {
    calls.push_back("start " + fs::path(argv.back()).filename().string());
    return startWorks;
  }
  bool Run(const std::vector<std::string>& argv, int& status) override {
    calls.push_back("run " + fs::path(argv.back()).filename().string());
    status = runStatus;
    return runWorks;
  }
  std::vector<std::string> calls;
  bool startWorks = true;
  bool runWorks = true;
  int runStatus = 0;
};

const std::string kFailed = std::string(Model::kStartFailedCaption) + "|" + Model::kStartFailed;

TEST(InstallerMenuModelTest, InstallsTheChosenPackagesServerFirstAndTheClientOnlyAfterAGoodServerInstall) {
  struct Case {
    const char* name;
    int radio;
    int confirm;
    bool runWorks;
    int runStatus;
    bool startWorks;
    std::vector<std::string> missing;
    bool ended;
    std::vector<std::string> calls;
    std::string confirmText;
    bool failedShown;
  };
  const Case cases[] = {
      {"both", Model::kIdRadioBoth, IDOK, true, 0, true, {}, true,
       {"run server_1.0.14.deb", "start client_1.0.14.deb"}, Model::kConfirmBoth, false},
      {"server only: not waited for", Model::kIdRadioServer, IDOK, true, 0, true, {}, true,
       {"start server_1.0.14.deb"}, Model::kConfirmServer, false},
      {"client only: one start", Model::kIdRadioClient, IDOK, true, 0, true, {}, true,
       {"start client_1.0.14.deb"}, Model::kConfirmClient, false},
      {"cancel: nothing starts", Model::kIdRadioBoth, IDCANCEL, true, 0, true, {}, false, {}, Model::kConfirmBoth,
       false},
      {"server install fails: no client", Model::kIdRadioBoth, IDOK, true, 100, true, {}, false,
       {"run server_1.0.14.deb"}, Model::kConfirmBoth, true},
      {"server installer cannot start: no client", Model::kIdRadioBoth, IDOK, false, 0, true, {}, false,
       {"run server_1.0.14.deb"}, Model::kConfirmBoth, true},
      {"client installer cannot start", Model::kIdRadioClient, IDOK, true, 0, false, {}, false,
       {"start client_1.0.14.deb"}, Model::kConfirmClient, true},
      {"server package missing: nothing starts", Model::kIdRadioBoth, IDOK, true, 0, true, {"server_1.0.14.deb"},
       false, {}, Model::kConfirmBoth, true},
      {"common part missing: nothing starts", Model::kIdRadioClient, IDOK, true, 0, true, {"common_1.0.14.deb"},
       false, {}, Model::kConfirmClient, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLauncher launcher;
    launcher.runWorks = c.runWorks;
    launcher.runStatus = c.runStatus;
    launcher.startWorks = c.startWorks;
    Model model(MakeMedium(c.missing), {"installer"}, kPackages, launcher);
    model.OnRadio(c.radio);
    AnsweredBoxes boxes(c.confirm);
    EXPECT_EQ(model.LaunchSelectedInstallers(), c.ended);
    EXPECT_EQ(launcher.calls, c.calls);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.front(), "|" + c.confirmText);
    EXPECT_EQ(boxes.shown.size() == 2 && boxes.shown.back() == kFailed, c.failedShown);
    EXPECT_EQ(model.SelectedRadio(), c.radio) << "the selection stays";
    EXPECT_FALSE(model.Running());
  }
}

TEST(InstallerMenuModelTest, FormsTheInstallerCommandFromTheSettingAndThePackagesBesideTheProgram) {
  RecordingLauncher launcher;
  const std::string folder = MakeMedium();
  Model model(folder, Model::SplitWords("  pkexec\tapt-get install -y "), kPackages, launcher);
  EXPECT_EQ(model.InstallCommand(model.PackageFile(kPackages.serverPattern, kPackages.serverVersion)),
            (std::vector<std::string>{"pkexec", "apt-get", "install", "-y", folder + "/common_1.0.14.deb",
                                      folder + "/server_1.0.14.deb"}));
  // Empty versions or patterns end the run silently, as missing settings.
  for (Model::Packages empty : {Model::Packages{"server_%s.deb", "", "client_%s.deb", "1.0.14", "common_%s.deb"},
                                Model::Packages{"", "1.0.14", "client_%s.deb", "1.0.14", "common_%s.deb"}}) {
    Model silent(folder, {"installer"}, empty, launcher);
    AnsweredBoxes boxes(IDOK);
    EXPECT_FALSE(silent.LaunchSelectedInstallers());
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
  EXPECT_TRUE(launcher.calls.empty());

  ::unsetenv(Model::kInstallerVariable);
  EXPECT_EQ(Model::InstallerFromEnvironment(), Model::SplitWords(Model::kDefaultInstaller));
  ::setenv(Model::kInstallerVariable, "/opt/x/install --yes", 1);
  EXPECT_EQ(Model::InstallerFromEnvironment(), (std::vector<std::string>{"/opt/x/install", "--yes"}));
  ::unsetenv(Model::kInstallerVariable);
}

// A stand-in installer: records "begin" and "end <status>" with its
// arguments in the log named by its first argument; the server package's
// install ends with the status given as the second argument.
std::string MakeStandIn(const std::string& folder) {
  const std::string script = folder + "/installer";
  testsupport::writeFile(script,
                         "#!/bin/sh\n"
                         "log=\"$1\"; serverStatus=\"$2\"; shift 2\n"
                         "echo \"begin $*\" >> \"$log\"\n"
                         "sleep 0.3\n"
                         "status=0\n"
                         "case \"$*\" in *server_*) status=\"$serverStatus\" ;; esac\n"
                         "echo \"end $status $*\" >> \"$log\"\n"
                         "exit \"$status\"\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::string text = testsupport::readFile(log);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Waits (at most 10 s) until the log has the lines.
std::vector<std::string> WaitForLines(const std::string& log, std::size_t count) {
  QElapsedTimer timer;
  timer.start();
  while (LogLines(log).size() < count && timer.elapsed() < 10000) QThread::msleep(20);
  return LogLines(log);
}

TEST(InstallerMenuProcessTest, TheInstallerProgramRunsWithItsArgumentsInOrderAndItsStatusDecides) {
  struct Case {
    const char* name;
    int radio;
    int confirm;
    const char* serverStatus;
    bool ended;
    std::vector<std::string> log;  // with "@" for the package folder
  };
  const Case cases[] = {
      {"both: the client begins after the server ended well", Model::kIdRadioBoth, IDOK, "0", true,
       {"begin @/common_1.0.14.deb @/server_1.0.14.deb", "end 0 @/common_1.0.14.deb @/server_1.0.14.deb",
        "begin @/common_1.0.14.deb @/client_1.0.14.deb", "end 0 @/common_1.0.14.deb @/client_1.0.14.deb"}},
      {"client only", Model::kIdRadioClient, IDOK, "0", true,
       {"begin @/common_1.0.14.deb @/client_1.0.14.deb", "end 0 @/common_1.0.14.deb @/client_1.0.14.deb"}},
      {"the server install fails: no client", Model::kIdRadioBoth, IDOK, "100", false,
       {"begin @/common_1.0.14.deb @/server_1.0.14.deb", "end 100 @/common_1.0.14.deb @/server_1.0.14.deb"}},
      {"cancel", Model::kIdRadioBoth, IDCANCEL, "0", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = MakeMedium();
    const std::string log = folder + "/../installer.log";
    CInstallerProcess launcher;
    Model model(folder, {MakeStandIn(folder + "/.."), log, c.serverStatus}, kPackages, launcher);
    model.OnRadio(c.radio);
    AnsweredBoxes boxes(c.confirm);
    EXPECT_EQ(model.LaunchSelectedInstallers(), c.ended);
    std::vector<std::string> expected;
    for (std::string line : c.log) {
      for (std::size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, folder);
      expected.push_back(line);
    }
    // The client's install runs on its own: waited for here only.
    EXPECT_EQ(WaitForLines(log, expected.size()), expected);
    QThread::msleep(400);
    EXPECT_EQ(LogLines(log).size(), expected.size()) << "nothing more started";
    EXPECT_EQ(boxes.shown.size(), c.ended || c.confirm == IDCANCEL ? 1u : 2u);
  }
}

TEST(InstallerMenuProcessTest, AnInstallerThatIsNotThereIsAFailedStart) {
  const std::string folder = MakeMedium();
  CInstallerProcess launcher;
  for (int radio : {Model::kIdRadioBoth, Model::kIdRadioClient}) {
    Model model(folder, {folder + "/no-such-installer"}, kPackages, launcher);
    model.OnRadio(radio);
    AnsweredBoxes boxes(IDOK);
    EXPECT_FALSE(model.LaunchSelectedInstallers());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown.back(), kFailed);
  }
}

// The program itself on an installation medium: a copy of it with the package
// folder beside it, started from another folder, driven by keys: 実行 and OK
// in the confirmation install the server, then the client, with the installer
// command from the environment, and the menu ends.
TEST(InstallerMenuProcessTest, TheProgramInstallsThePackagesBesideItWithTheConfiguredInstallerAndEnds) {
  const std::string medium = testsupport::makeTempDir("program-medium");
  const std::string packages = medium + "/" + Model::kPackageFolder;
  fs::create_directories(packages);
  const Model::Packages built = Model::BuiltPackages();
  const std::vector<std::pair<std::string, std::string>> files = {
      {built.commonPattern, built.serverVersion},
      {built.serverPattern, built.serverVersion},
      {built.clientPattern, built.clientVersion}};
  std::vector<std::string> paths;
  for (const auto& [pattern, version] : files) {
    std::string name = pattern;
    name.replace(name.find("%s"), 2, version);
    paths.push_back(packages + "/" + name);
    testsupport::writeFile(paths.back(), "!<arch>\n");
  }
  const std::string program = medium + "/" + Model::kCaption;
  fs::copy_file(testsupport::binDir() + "/" + Model::kCaption, program);
  const std::string log = medium + "/installer.log";
  const std::string script = MakeStandIn(medium);

  QProcess menu;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LD_LIBRARY_PATH", QString::fromStdString(testsupport::binDir()));
  env.insert("ORLO_KEY_FEED", "1");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert(Model::kInstallerVariable, QString::fromStdString(script + " " + log + " 0"));
  menu.setProcessEnvironment(env);
  menu.setWorkingDirectory(QString::fromStdString(testsupport::makeTempDir("elsewhere")));
  menu.start(QString::fromStdString(program), {});
  ASSERT_TRUE(menu.waitForStarted(10000));
  // Once the dialog is up the guide has the focus; two tabs reach 実行; the
  // confirmation box, opened by the first Return, takes the second, which
  // comes as input of its own (the feed reads it while the box is open).
  QThread::msleep(3000);
  menu.write("Tab\nTab\nReturn\n");
  menu.waitForBytesWritten(5000);
  QThread::msleep(1500);
  menu.write("Return\n");
  menu.waitForBytesWritten(5000);
  const bool ended = menu.waitForFinished(20000);
  if (!ended) {
    menu.kill();
    menu.waitForFinished(5000);
  }
  ASSERT_TRUE(ended) << "the menu did not end";
  EXPECT_EQ(menu.exitCode(), 0);
  EXPECT_EQ(WaitForLines(log, 4), (std::vector<std::string>{"begin " + paths[0] + " " + paths[1],
                                                           "end 0 " + paths[0] + " " + paths[1],
                                                           "begin " + paths[0] + " " + paths[2],
                                                           "end 0 " + paths[0] + " " + paths[2]}));
}

TEST(InstallerMenuDialogTest, ArrowKeysChooseAndTheGuideHasTheFocusFirst) {
  RecordingLauncher launcher;
  Model model(MakeMedium(), {"installer"}, kPackages, launcher);
  CInstallerMenuDlg dialog(model);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
  dialog.activateWindow();
  EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(Model::kIdGuide));
  EXPECT_TRUE(dialog.Radio(Model::kIdRadioBoth).isChecked());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &dialog.Radio(Model::kIdRadioBoth));
  struct Step {
    Qt::Key key;
    int selection;
  };
  for (const Step& step : {Step{Qt::Key_Down, Model::kServer}, Step{Qt::Key_Down, Model::kClient},
                           Step{Qt::Key_Up, Model::kServer}, Step{Qt::Key_Up, Model::kBoth}}) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(model.Selection(), step.selection);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(CZvVDialogBase::kIdOk));
  // Escape ends the dialog without starting anything.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), IDCANCEL);
  EXPECT_TRUE(launcher.calls.empty());
}

}  // namespace

// The menu as a user who sees a little sees it: every text whole, every
// field framed, nothing in English.
TEST(InstallerMenuDialogTest, EveryTextShowsAndEveryFieldIsFramed) {
  InstallScreenLook();
  RecordingLauncher launcher;
  Model model(MakeMedium(), {"installer"}, kPackages, launcher);
  CInstallerMenuDlg dialog(model);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
  looktest::SaveShot(dialog, "installer-menu");
  const std::vector<std::string> faults = looktest::LookFaults(dialog);
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
  dialog.OnCancel();
}
