// Shared by the appointment client's tests: the widget application for the
// test program, and a settings file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "KeyFeed.h"

#include "QtTestApplication.h"
#include "TestSupport.h"
#include "ZezidiruIniFile.h"
#include "ZvVDialogBase.h"

namespace appttest {

// One widget application for the whole test program (registered once).
inline void UseWidgetApplication() {
  static ::testing::Environment* const environment =
      ::testing::AddGlobalTestEnvironment(new testsupport::QtTestApplication<QApplication>("appointment_client_tests"));
  (void)environment;
  if (!QCoreApplication::instance()) environment->SetUp();
}

// A settings file in a folder of its own, empty until written.
struct SettingsFile {
  explicit SettingsFile(const char* hint) : dir(testsupport::makeTempDir(hint)), ini(dir + "/Ruriveda4.ini") {}
  std::string Text() const { return testsupport::readFile(dir + "/Ruriveda4.ini"); }
  std::string dir;
  CZezidiruIniFile ini;
};

// Types each character, or presses each named key, at the focused control.
inline void Keys(const QString& text) {
  for (const QChar c : text) EXPECT_TRUE(CKeyFeed::Type(QString(c))) << static_cast<int>(c.unicode());
}
inline void Key(const char* name) { EXPECT_TRUE(CKeyFeed::Type(QString::fromUtf8(name))) << name; }

// Runs a dialog modally; the keys are typed once it is up and active.
inline int RunWithKeys(CZvVDialogBase& dialog, const std::function<void()>& keys) {
  // Polled, not waited for: the dialog's own start may run a request,
  // whose wait runs these timers before the dialog is up.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&dialog, &poll, keys] {
    if (!dialog.isVisible() || !dialog.isActiveWindow()) return;
    poll.stop();
    keys();
  });
  poll.start(20);
  QTimer::singleShot(15000, &dialog, [&dialog] { dialog.EndDialog(-1); });  // never waits for nobody
  return dialog.DoModal();
}

// The look check's faults less those of the date fields' labels, which are
// given in English ("Year(&Y)" and so on) and stay as given.
inline void DropGivenEnglish(std::vector<std::string>& faults) {
  std::erase_if(faults, [](const std::string& f) {
    for (const char* given : {"\"Year(Y)\"", "\"Month(M)\"", "\"Day(D)\""})
      if (f.find(given) != std::string::npos && f.find("text in English") != std::string::npos) return true;
    return false;
  });
}

}  // namespace appttest
