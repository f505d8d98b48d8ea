#include "ScreenTestSupport.h"

#include "ProcessList.h"
#include "TestSupport.h"

#include <QTest>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace screentest {
namespace {

long long MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The application object lives from before the first test to after the
// last; a program that already made one keeps its own.
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QCoreApplication::instance()) m_app = std::make_unique<QApplication>(m_argc, m_argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  int m_argc = 1;
  char m_name[13] = "common_tests";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QApplication> m_app;
};
[[maybe_unused]] ::testing::Environment* const g_appEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);  // gtest owns it

}  // namespace

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

MachineLock::MachineLock() {
  m_fd = open("/tmp/orlo-voice-reader-processes.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  const auto start = std::chrono::steady_clock::now();
  while (m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    if (MsSince(start) > 50000) {
      close(m_fd);
      m_fd = -1;
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
}

MachineLock::~MachineLock() {
  if (m_fd >= 0) close(m_fd);
}

ReaderProcess::ReaderProcess(const std::string& folder, const std::string& name) : m_name(name) {
  const std::string path = folder + "/" + name;
  fs::copy_file("/bin/sleep", path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms::owner_all);
  m_pid = fork();
  if (m_pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    execl(path.c_str(), name.c_str(), "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto start = std::chrono::steady_clock::now();
  while (!IsProcessRunning(name) && MsSince(start) < 5000) std::this_thread::sleep_for(10ms);
}

ReaderProcess::~ReaderProcess() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
}

bool ReaderProcess::running() const { return m_pid > 0 && IsProcessRunning(m_name); }

void ScreenFixture::SetUp() {
  if (!HaveWidgets()) GTEST_SKIP() << "no widget application in this test program";
  ASSERT_TRUE(m_lock.held()) << "no turn at the reader processes";
  m_dir = testsupport::makeTempDir("screens");
  m_log = m_dir + "/spoken.txt";
  setenv("ORLO_SPEECH_LOG", m_log.c_str(), 1);
  setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
  unsetenv("ORLO_PCTALKER_VERSION");
  if (!m_readerName.empty()) {
    m_reader = std::make_unique<ReaderProcess>(m_dir, m_readerName);
    ASSERT_TRUE(m_reader->running()) << m_readerName;
    ASSERT_EQ(m_voice.Init(), 1);
    m_context.voice = &m_voice;
  }
  m_settings.SetFilePath(m_dir + "/Test.ini");
  m_zoom.Initialize();
  m_context.settings = &m_settings;
  m_context.zoom = &m_zoom;
  SetAppContext(&m_context);
  m_context.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
    m_boxes.push_back(request);
    return m_answer;
  });
  m_context.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
}

void ScreenFixture::TearDown() {
  Pump();
  SetAppContext(nullptr);
  m_voice.Destroy();
  m_reader.reset();
}

std::vector<std::string> ScreenFixture::SpokenLines() {
  std::vector<std::string> lines;
  std::istringstream in(testsupport::readFile(m_log));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  fs::remove(m_log);
  return lines;
}

std::vector<std::string> ScreenFixture::Spoken() {
  std::vector<std::string> texts;
  for (auto& line : SpokenLines())
    if (line != "[STOP]") texts.push_back(line);
  return texts;
}

void ScreenFixture::KeyDown(int key, Qt::KeyboardModifiers mods, bool autoRepeat, const QString& text) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  QKeyEvent event(QEvent::KeyPress, key, mods, text, autoRepeat);
  QApplication::sendEvent(target, &event);
}

void ScreenFixture::KeyUp(int key, Qt::KeyboardModifiers mods, bool autoRepeat) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  QKeyEvent event(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
  QApplication::sendEvent(target, &event);
}

void ScreenFixture::Key(int key, Qt::KeyboardModifiers mods, const QString& text) {
  KeyDown(key, mods, false, text);
  KeyUp(key, mods, false);
}

void ScreenFixture::Pump() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool ScreenFixture::ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window, 3000);
}

}  // namespace screentest
