// The precompiled headers of the test programs: the suite's own, GoogleTest
// and, where the tests link it, Qt's test library (cmake/Precompiled.cmake).
#include "SuitePrecompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef QT_TESTLIB_LIB
#include <QTest>
#endif
