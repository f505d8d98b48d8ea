// A download in a program with screens shows the application's wait cursor
// for its whole length and puts it back, whatever the outcome.
#include "WebFile.h"

#include "tests/CannedHttpServer.h"
#include "ScreenAppContext.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using testsupport::CannedServer;
using testsupport::makeTempDir;
using testsupport::ok;

// The context is a member of the fixture, so TearDown takes the global pointer to it back to null
// before the member is destroyed.
class WebFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UnsetProxies();
    SetAppContext(&m_context);
  }
  void TearDown() override { SetAppContext(nullptr); }
  CScreenAppContext m_context;
};
}  // namespace

TEST_F(WebFileTest, WaitCursorShowsForTheWholeDownloadOnly) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no screen application";
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  CannedServer server({{"/a.txt", ok("a")}});
  // The second path is not among those given to the server, so the cursor is checked for a
  // download that finds nothing too.
  for (const std::string path : {"/a.txt", "/none.txt"}) {
    CWebFile web;
    std::vector<bool> waiting;
    // The cursor is sampled at each progress call, while the download is still running.
    web.m_pfnProgress = [&](std::uint32_t, const std::string&) {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      waiting.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    };
    std::string local;
    web.Download(server.url(path), makeTempDir("dl4"), local);
    // Without a single progress call the count of false samples below would be zero and prove
    // nothing.
    ASSERT_FALSE(waiting.empty()) << path;
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), false), 0) << path;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << path << ": put back afterwards";
  }
}

