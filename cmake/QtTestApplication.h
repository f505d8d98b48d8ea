// The application object of a test program that needs Qt: made before the
// first test and gone after the last (before the program's static objects);
// a program that already has one keeps its own. Register it once per program
// part that needs it:
//   ::testing::AddGlobalTestEnvironment(new testsupport::QtTestApplication<QApplication>("x_tests"));
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace testsupport {

template <class App>
class QtTestApplication : public ::testing::Environment {
 public:
  explicit QtTestApplication(const char* programName) : m_name(programName) {}
  void SetUp() override {
    if (!QCoreApplication::instance()) m_app = std::make_unique<App>(m_argc, m_argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::string m_name;
  // Qt keeps references to both for the application's lifetime.
  int m_argc = 1;
  char* m_argv[2] = {m_name.data(), nullptr};
  std::unique_ptr<App> m_app;
};

}  // namespace testsupport
