/*
 * Builds a program context for each screen test and takes it down again. SetUp points the speech
 * log into a fresh directory, starts the reader process before the voice is initialised, and
 * installs the context last, when settings and zoom table are ready. Speech comes back through the
 * log file, and keys go as events straight to the focused widget. TearDown runs queued calls while
 * the context still stands, then lets go of context, voice and reader in that order.
 */
#include "ScreenTestSupport.h"

#include "QtTestApplication.h"
#include "ScreenLook.h"
#include "TestSupport.h"

#include <QTest>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace screentest {
namespace {
[[maybe_unused]] ::testing::Environment* const g_appEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtTestApplication<QApplication>("widgets_tests"));  // gtest owns it
}  // namespace

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void ScreenFixture::SetUp() {
  // A skip here keeps the test body from running, but gtest still calls TearDown, which therefore
  // has to cope with a reader that was never made.
  if (!HaveWidgets()) GTEST_SKIP() << "no widget application in this test program";
  // The screens look as they do in the programs.
  InstallScreenLook();
  m_dir = testsupport::makeTempDir("screens");
  m_log = m_dir + "/spoken.txt";
  setenv("ORLO_SPEECH_LOG", m_log.c_str(), 1);
  setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
  unsetenv("ORLO_PCTALKER_VERSION");
  // An empty reader name leaves the context's voice null.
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
  // The answer is read at each call, so a test can change m_answer between two boxes.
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
  // Removing the log makes the next call return only what is said from now on.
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
  // Several rounds, so that calls queued by one round's handlers can run in the next.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool ScreenFixture::ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window, 3000);
}

}  // namespace screentest
