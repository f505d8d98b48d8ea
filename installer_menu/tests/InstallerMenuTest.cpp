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
#include "tests/SpeechSequence.h"
#include "TestSupport.h"
#include "tests/LookCheck.h"

#include "ReaderProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// Records each run of the installer: the package files it was given, and
// stands in for its end.
class RecordingLauncher : public IInstallerLauncher {
 public:
  bool Run(const std::vector<std::string>& argv, int& status) override {
    std::string call = "run";
    for (std::size_t i = 1; i < argv.size(); ++i) call += " " + fs::path(argv[i]).filename().string();
    calls.push_back(call);
    if (during) during();
    status = runStatus;
    return runWorks;
  }
  std::vector<std::string> calls;
  bool runWorks = true;
  int runStatus = 0;
  // What happens while the install runs.
  std::function<void()> during;
};

const std::string kFailed = std::string(Model::kStartFailedCaption) + "|" + Model::kStartFailed;

TEST(InstallerMenuModelTest, InstallsTheChosenPackagesServerFirstInOneRunAndSaysAFailedInstall) {
  struct Case {
    const char* name;
    int radio;
    int confirm;
    bool runWorks;
    int runStatus;
    std::vector<std::string> missing;
    bool ended;
    std::vector<std::string> calls;
    std::string confirmText;
    bool failedShown;
  };
  const std::string all = "run common_1.0.14.deb server_1.0.14.deb client_1.0.14.deb";
  const std::string server = "run common_1.0.14.deb server_1.0.14.deb";
  const std::string client = "run common_1.0.14.deb client_1.0.14.deb";
  const Case cases[] = {
      {"both: one run, the server first", Model::kIdRadioBoth, IDOK, true, 0, {}, true, {all}, Model::kConfirmBoth,
       false},
      {"server only", Model::kIdRadioServer, IDOK, true, 0, {}, true, {server}, Model::kConfirmServer, false},
      {"client only", Model::kIdRadioClient, IDOK, true, 0, {}, true, {client}, Model::kConfirmClient, false},
      {"cancel: nothing runs", Model::kIdRadioBoth, IDCANCEL, true, 0, {}, false, {}, Model::kConfirmBoth, false},
      {"both: the install fails", Model::kIdRadioBoth, IDOK, true, 100, {}, false, {all}, Model::kConfirmBoth, true},
      {"server only: the install fails", Model::kIdRadioServer, IDOK, true, 100, {}, false, {server},
       Model::kConfirmServer, true},
      {"client only: the install fails", Model::kIdRadioClient, IDOK, true, 1, {}, false, {client},
       Model::kConfirmClient, true},
      {"the installer cannot start", Model::kIdRadioClient, IDOK, false, 0, {}, false, {client},
       Model::kConfirmClient, true},
      {"server package missing: nothing runs", Model::kIdRadioBoth, IDOK, true, 0, {"server_1.0.14.deb"}, false, {},
       Model::kConfirmBoth, true},
      {"common part missing: nothing runs", Model::kIdRadioClient, IDOK, true, 0, {"common_1.0.14.deb"}, false, {},
       Model::kConfirmClient, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLauncher launcher;
    launcher.runWorks = c.runWorks;
    launcher.runStatus = c.runStatus;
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
  EXPECT_EQ(model.InstallCommand({model.PackageFile(kPackages.serverPattern, kPackages.serverVersion),
                                  model.PackageFile(kPackages.clientPattern, kPackages.clientVersion)}),
            (std::vector<std::string>{"pkexec", "apt-get", "install", "-y", folder + "/common_1.0.14.deb",
                                      folder + "/server_1.0.14.deb", folder + "/client_1.0.14.deb"}));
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
// arguments in the log named by its first argument; the install ends with
// the status given as the second argument. It takes the seconds given.
std::string MakeStandIn(const std::string& folder, const char* seconds = "0.3") {
  const std::string script = folder + "/installer";
  testsupport::writeFile(script,
                         "#!/bin/sh\n"
                         "log=\"$1\"; status=\"$2\"; shift 2\n"
                         "echo \"begin $*\" >> \"$log\"\n"
                         "sleep " + std::string(seconds) + "\n"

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

TEST(InstallerMenuProcessTest, TheInstallerProgramRunsOnceWithItsArgumentsInOrderAndItsStatusDecides) {
  struct Case {
    const char* name;
    int radio;
    int confirm;
    const char* status;
    bool ended;
    std::vector<std::string> log;  // with "@" for the package folder
  };
  const Case cases[] = {
      {"both: the server before the client, in one run", Model::kIdRadioBoth, IDOK, "0", true,
       {"begin @/common_1.0.14.deb @/server_1.0.14.deb @/client_1.0.14.deb",
        "end 0 @/common_1.0.14.deb @/server_1.0.14.deb @/client_1.0.14.deb"}},
      {"client only", Model::kIdRadioClient, IDOK, "0", true,
       {"begin @/common_1.0.14.deb @/client_1.0.14.deb", "end 0 @/common_1.0.14.deb @/client_1.0.14.deb"}},
      {"server only: the install fails", Model::kIdRadioServer, IDOK, "100", false,
       {"begin @/common_1.0.14.deb @/server_1.0.14.deb", "end 100 @/common_1.0.14.deb @/server_1.0.14.deb"}},
      {"cancel", Model::kIdRadioBoth, IDCANCEL, "0", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = MakeMedium();
    const std::string log = folder + "/../installer.log";
    CInstallerProcess launcher;
    Model model(folder, {MakeStandIn(folder + "/.."), log, c.status}, kPackages, launcher);
    model.OnRadio(c.radio);
    AnsweredBoxes boxes(c.confirm);
    EXPECT_EQ(model.LaunchSelectedInstallers(), c.ended);
    std::vector<std::string> expected;
    for (std::string line : c.log) {
      for (std::size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, folder);
      expected.push_back(line);
    }
    // The install was waited for: its end is in the log already.
    EXPECT_EQ(LogLines(log), expected);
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

// The program itself on an installation medium: a copy of it with the
// package folder beside it, started from another folder, with a stand-in
// installer, speaking into a file through a stand-in screen reader, driven
// by keys.
class MenuOnMedium {
 public:
  MenuOnMedium(const char* status, const char* seconds) {
    medium = testsupport::makeTempDir("program-medium");
    const std::string packages = medium + "/" + Model::kPackageFolder;
    fs::create_directories(packages);
    const Model::Packages built = Model::BuiltPackages();
    for (const auto& [pattern, version] : {std::pair{built.commonPattern, built.serverVersion},
                                           std::pair{built.serverPattern, built.serverVersion},
                                           std::pair{built.clientPattern, built.clientVersion}}) {
      std::string name = pattern;
      name.replace(name.find("%s"), 2, version);
      paths.push_back(packages + "/" + name);
      testsupport::writeFile(paths.back(), "!<arch>\n");
    }
    const std::string program = medium + "/" + Model::kCaption;
    fs::copy_file(testsupport::binDir() + "/" + Model::kCaption, program);
    log = medium + "/installer.log";
    speech = medium + "/spoken.txt";
    reader = std::make_unique<testsupport::ReaderProcess>(medium, "PCTalker.exe");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", QString::fromStdString(testsupport::binDir()));
    env.insert("ORLO_KEY_FEED", "1");
    env.insert("ORLO_SPEECH_LOG", QString::fromStdString(speech));
    env.insert("ORLO_SPEECH_BUSY_MS", "0");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert(Model::kInstallerVariable,
               QString::fromStdString(MakeStandIn(medium, seconds) + " " + log + " " + status));
    menu.setProcessEnvironment(env);
    menu.setWorkingDirectory(QString::fromStdString(testsupport::makeTempDir("elsewhere")));
    menu.start(QString::fromStdString(program), {});
  }
  ~MenuOnMedium() {
    if (menu.state() != QProcess::NotRunning) {
      menu.kill();
      menu.waitForFinished(5000);
    }
  }
  MenuOnMedium(const MenuOnMedium&) = delete;
  MenuOnMedium& operator=(const MenuOnMedium&) = delete;

  // Types the keys, one a line; each group is read while the box the one
  // before opened is up.
  void Type(const std::vector<std::string>& groups) {
    for (const std::string& keys : groups) {
      menu.write(QByteArray::fromStdString(keys));
      menu.waitForBytesWritten(5000);
      QThread::msleep(1500);
    }
  }
  // The choice (Down presses from the first) and the confirmation answered:
  // the install begins. The guide has the focus first; the tabs reach 実行.
  void Install(int downs) {
    // Past the start, with the dialog up.
    QThread::msleep(3000);
    std::string keys = "Tab\n";
    for (int i = 0; i < downs; ++i) keys += "Down\n";
    Type({keys + "Tab\nReturn\n", "Return\n"});
  }
  bool Said(const std::string& text) const {
    const std::vector<std::string> lines = screentest::SpeechLogLines(speech);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // The install's lines with the package files it was given.
  std::vector<std::string> Installed(std::initializer_list<int> packages, const char* status) const {
    std::string files;
    for (int i : packages) files += " " + paths[static_cast<std::size_t>(i)];
    return {"begin" + files, "end " + std::string(status) + files};
  }

  std::string medium;
  std::vector<std::string> paths;  // common, server, client
  std::string log;
  std::string speech;
  testsupport::ReaderScope scope;
  std::unique_ptr<testsupport::ReaderProcess> reader;
  QProcess menu;
};

// 実行 and OK in the confirmation install the server and the client with
// the installer command from the environment, and the menu ends.
TEST(InstallerMenuProcessTest, TheProgramInstallsThePackagesBesideItWithTheConfiguredInstallerAndEnds) {
  MenuOnMedium run("0", "0.3");
  ASSERT_TRUE(run.menu.waitForStarted(10000));
  run.Install(0);
  ASSERT_TRUE(run.menu.waitForFinished(20000)) << "the menu did not end";
  EXPECT_EQ(run.menu.exitCode(), 0);
  EXPECT_EQ(LogLines(run.log), run.Installed({0, 1, 2}, "0"));
}

// An install of one package that fails is told (the box, which the screen
// reader reads, as every box); the menu stays for another try, with the
// focus back on 実行 once the box is answered.
TEST(InstallerMenuProcessTest, AFailedInstallOfOnePackageIsToldAndTheMenuStays) {
  MenuOnMedium run("100", "0.3");
  ASSERT_TRUE(run.menu.waitForStarted(10000));
  run.Install(1);
  EXPECT_EQ(WaitForLines(run.log, 2), run.Installed({0, 1}, "100"));
  EXPECT_FALSE(run.menu.waitForFinished(1000)) << "the menu ended on a failed install";
  const std::size_t before = screentest::SpeechLogLines(run.speech).size();
  run.Type({"Return\n"});
  EXPECT_EQ(run.menu.state(), QProcess::Running);
  const std::vector<std::string> after = screentest::SpeechAfterQuiet(run.speech, before);
  EXPECT_NE(std::find(after.begin(), after.end(), "実行"), after.end())
      << "the box was not answered back to the menu: " << ::testing::PrintToString(after);
}

// Told to end while the install runs (as at log-out): the window goes, the
// install runs to its end, nothing more is installed or said, and the
// program ends after it.
TEST(InstallerMenuProcessTest, EndedWhileTheInstallRunsItInstallsNothingMoreAndEnds) {
  for (const char* status : {"0", "100"}) {
    SCOPED_TRACE(std::string("install status ") + status);
    MenuOnMedium run(status, "3");
    ASSERT_TRUE(run.menu.waitForStarted(10000));
    run.Install(0);
    ASSERT_EQ(WaitForLines(run.log, 1).size(), 1u) << "the install did not begin";
    run.menu.terminate();
    ASSERT_TRUE(run.menu.waitForFinished(20000)) << "the menu did not end";
    EXPECT_EQ(run.menu.exitCode(), 0);
    QThread::msleep(1000);
    EXPECT_EQ(LogLines(run.log), run.Installed({0, 1, 2}, status));
    EXPECT_FALSE(run.Said(Model::kStartFailed));
  }
}

// The window closed (Alt+F4, the window's close button) while the install
// runs: nothing more is installed or shown, whatever the install's end.
TEST(InstallerMenuDialogTest, ClosedWhileTheInstallRunsNothingMoreIsInstalledOrShown) {
  for (int status : {0, 100}) {
    SCOPED_TRACE("install status " + std::to_string(status));
    RecordingLauncher launcher;
    launcher.runStatus = status;
    Model model(MakeMedium(), {"installer"}, kPackages, launcher);
    CInstallerMenuDlg dialog(model);
    launcher.during = [&dialog] {
      QEventLoop wait;
      QTimer::singleShot(100, &dialog, [&dialog] { dialog.close(); });
      QTimer::singleShot(400, &wait, &QEventLoop::quit);
      wait.exec();
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
    AnsweredBoxes boxes(IDOK);
    dialog.OnOK();
    EXPECT_EQ(launcher.calls, (std::vector<std::string>{"run common_1.0.14.deb server_1.0.14.deb client_1.0.14.deb"}));
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"|" + std::string(Model::kConfirmBoth)}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_FALSE(model.Running());
  }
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
