/*
 * Creates a QApplication before the tests run and lets print tests ask whether a GUI application
 * exists.
 */
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace printtest {
namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt allows one application object per process, so an existing one is kept.
    if (!QCoreApplication::instance()) m_app = std::make_unique<QApplication>(m_argc, m_argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  // QApplication keeps references to these, so they are declared before m_app and outlive it.
  int m_argc = 1;
  char m_name[13] = "common_tests";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QApplication> m_app;
};
[[maybe_unused]] ::testing::Environment* const g_guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);  // gtest owns it

}  // namespace

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace printtest
