/*
 * Runs a real CLirkaApp under the test's control. SetUp remembers ORLO_DATA_DIR, MakeApp points it
 * at a data folder before building the application, and TearDown destroys the application before
 * putting the variable back. Message boxes are recorded and answered with m_answer, while modal
 * dialogs go to onModal, which can call Drive to feed keys and return the result.
 */
#include "LirkaScreenFixture.h"

#include "TestSupport.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace lirkatest {

bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit.
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool Contains(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void LirkaScreens::SetUp() {
  ScreenFixture::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  if (const char* v = std::getenv("ORLO_DATA_DIR")) {
    m_hadData = true;
    m_savedData = v;
  }
}

void LirkaScreens::TearDown() {
  app.reset();
  if (m_hadData)
    setenv("ORLO_DATA_DIR", m_savedData.c_str(), 1);
  else
    unsetenv("ORLO_DATA_DIR");
  // Tests may slow the speech down, so the next one starts at 0 again.
  setenv("ORLO_SPEECH_BUSY_MS", "0", 1);
  ScreenFixture::TearDown();
}

void LirkaScreens::MakeApp(const std::string& dataFolder) {
  setenv("ORLO_DATA_DIR", (dataFolder.empty() ? testsupport::binDir() + "/data" : dataFolder).c_str(), 1);
  app = std::make_unique<CLirkaApp>();
  app->Voice().Init();
  app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
    m_boxes.push_back(request);
    return m_answer;
  });
  app->MessageBoxes().SetModalHandler([this](QDialog& dialog) {
    modalTitles.push_back(dialog.windowTitle().toStdString());
    return onModal ? onModal(dialog) : static_cast<int>(IDCANCEL);
  });
}

int LirkaScreens::Drive(QDialog& dialog, const std::function<void()>& keys) {
  // A result left from an earlier run must not pass for this one.
  dialog.setResult(0);
  if (!ShowActive(dialog)) ADD_FAILURE() << dialog.windowTitle().toStdString() << " did not come up";
  Pump();
  keys();
  Pump();
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}

void LirkaScreens::Type(const std::string& text) {
  for (const QChar c : QString::fromStdString(text)) Key(0, Qt::NoModifier, QString(c));
  Pump();
}

void LirkaScreens::Char(char c) {
  // Qt numbers letter keys by their capitals, so c becomes Key_A + 2.
  const int key = c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : static_cast<int>(c);
  Key(key, Qt::NoModifier, QString(QChar(c)));
  Pump();
}

}  // namespace lirkatest
