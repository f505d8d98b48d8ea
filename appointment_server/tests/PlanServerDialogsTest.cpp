// The appointment server's main dialog on screen, in the test process: the
// program's own application and dialog on a free port, with its folders, the
// shipped data of the build and a chart database named by the chart
// server's settings; every message box and modal dialog answered here.
#include "tests/ScreenTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "IniFile.h"
#include "PlanServerApp.h"
#include "PlanTestDb.h"
#include "SavedEnvironment.h"
#include "ScreenLook.h"
#include "ServerDlgBase.h"
#include "ServerProcess.h"
#include "ServerScreensLook.h"
#include "TestSupport.h"
#include "tests/LookCheck.h"

namespace fs = std::filesystem;

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class PlanServerDialogs : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_savedEnv = std::make_unique<testsupport::SavedEnvironment>(
        std::initializer_list<const char*>{"XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "ORLO_DATA_DIR", CPlanServerApp::kPortVariable});
    root = testsupport::makeTempDir("plandlg");
    for (const char* sub : {"/docs", "/data", "/config", "/chart"}) fs::create_directories(root + sub);
    fs::copy(plantest::BinDir() + "/data", root + "/shipped", fs::copy_options::recursive);
    setenv("XDG_DOCUMENTS_DIR", (root + "/docs").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("ORLO_DATA_DIR", (root + "/shipped").c_str(), 1);
    // The chart server's settings name a chart database with a patient.
    const std::string chart = root + "/chart/DovraDB.dov";
    ASSERT_TRUE(plantest::MakeChartDatabase(chart, {{1, "山田太郎", "ヤマダタロウ"}}));
    const std::string chartSettings = root + "/docs/Orlo/ソラベルサーバー Ver4";
    fs::create_directories(chartSettings);
    ASSERT_TRUE(ini::WriteProfileString(chartSettings + "/DovraServer4.ini", "Setup", "DBFilePath", chart));
    const int port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
    setenv(CPlanServerApp::kPortVariable, std::to_string(port).c_str(), 1);
  }

  void TearDown() override {
    dialog.reset();
    app.reset();
    m_savedEnv.reset();
    ScreenFixture::TearDown();
  }

  // The program's application and main dialog, started without listening;
  // returns once the start step has run.
  void StartServer() {
    app = std::make_unique<CPlanServerApp>();
    app->Voice().Init();
    app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      m_boxes.push_back(request);
      return IDOK;
    });
    app->MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
    char name[] = "PlanServer4";
    char* argv[] = {name, nullptr};
    std::string error;
    ASSERT_TRUE(app->InitialSetup(error, 1, argv)) << error;
    dialog = app->CreateMainDialog();
    dialog->Config().sameServerWaitMs = 200;
    ASSERT_TRUE(ShowActive(*dialog));
    ASSERT_TRUE(WaitFor([this] { return dialog->Started(); })) << "the start step did not run";
  }

  std::string root;
  std::unique_ptr<CPlanServerApp> app;
  std::unique_ptr<CServerDlgBase> dialog;

 private:
  // The folders and port a server run uses, the test's own for each test.
  std::unique_ptr<testsupport::SavedEnvironment> m_savedEnv;
};

// The main dialog and the dialogs of its menus as a user who sees a little
// sees them: every text whole and every field framed, at the program's zoom
// and at the largest.
TEST_F(PlanServerDialogs, EveryScreenShowsItsTextsAndFramesAtEveryZoom) {
  InstallScreenLook();
  StartServer();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(dialog->windowTitle().toStdString(), CPlanServerApp::kProductName);
  const std::vector<std::string> faults = servertest::ServerScreensLookFaults(*app, *dialog, "plan-server");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front().text;
}

}  // namespace
