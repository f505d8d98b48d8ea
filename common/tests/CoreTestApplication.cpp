// The application object of the foundation's tests: the signal notifier and
// the program-start and single-instance servers run on its event loop.
#include "QtTestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {
[[maybe_unused]] ::testing::Environment* const g_appEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtTestApplication<QCoreApplication>("common_tests"));  // gtest owns it
}  // namespace
