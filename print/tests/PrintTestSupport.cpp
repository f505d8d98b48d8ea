/*
 * Registers the GUI application with gtest during static initialization, before any test runs, and
 * lets tests ask whether the running application object is a GUI one.
 */
#include "PrintTestSupport.h"

#include "QtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace printtest {
namespace {

[[maybe_unused]] ::testing::Environment* const g_guiEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtTestApplication<QApplication>("print_tests"));  // gtest owns it

}  // namespace

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace printtest
