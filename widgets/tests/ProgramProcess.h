// One of the suite's programs started by a test on the offscreen platform and
// driven through its key feed (one key a line on its standard input); what it
// says goes to the speech log the test's screen fixture set. Killed at the end
// if still running.
#pragma once

#include "KeyFeed.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace screentest {

class ProgramProcess {
 public:
  // speechBusyMs: how long each text counts as being spoken (0: ends at
  // once, so no reader's speech holds the program up).
  explicit ProgramProcess(const std::string& program, const QStringList& arguments = {}, int speechBusyMs = 0) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(CKeyFeed::kVariable, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Readers that other tests pretend to run never hold up its speech.
    env.insert("ORLO_SPEECH_BUSY_MS", QString::number(speechBusyMs));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QString::fromStdString(testsupport::binDir() + "/" + program), arguments);
    m_started = m_process.waitForStarted(10000);
  }
  ~ProgramProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return m_started; }
  bool Running() { return m_process.state() == QProcess::Running; }
  // One key line for the feed: a key name or one character.
  void Type(const std::string& key) {
    m_process.write((key + "\n").c_str());
    m_process.waitForBytesWritten(2000);
  }
  // Ends it as the system does at log-out; its exit code, or -1 when it
  // did not end in time.
  int Terminate() {
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
  }
  bool WaitEnded(int ms) { return m_process.waitForFinished(ms); }
  int ExitCode() const { return m_process.exitCode(); }
  bool EndedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }

 private:
  QProcess m_process;
  bool m_started = false;
};

// Waits (without running this process's events) until the condition holds;
// false after the limit.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace screentest
