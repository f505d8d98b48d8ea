// Shared by the appointment client's tests: the widget application for the
// test program, and a settings file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "QtTestApplication.h"
#include "TestSupport.h"
#include "ZezidiruIniFile.h"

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

}  // namespace appttest
