/*
 * Runs CWebFile against a local HTTP server with canned replies, and against zip archives in
 * temporary directories. Each download test maps request paths to raw replies, passes the server's
 * URL to Download, and then compares the result code, HTTP status, message, path and saved file as
 * far as the case needs. The codes and Japanese messages are asserted literally, so changing
 * either in CWebFile means changing the tables here. The extraction test needs no server: it
 * builds its archive with libzip and hands it straight to ExtractArchive.
 */
#include "WebFile.h"

#include "AppContext.h"
#include "CannedHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;
using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {
using testsupport::CannedServer;
using testsupport::ok;

class WebFileTest : public ::testing::Test {
 protected:
  // A proxy configured in the environment could take the requests meant for the local server, so
  // it is removed before each test.
  void SetUp() override { testsupport::UnsetProxies(); }
};
}  // namespace

TEST_F(WebFileTest, DownloadOutcomes) {
  // A path missing from this map is answered with 404, which the "404" case relies on. The reply
  // for /cut/short.zip promises 100 bytes but carries 40, so the transfer ends early.
  CannedServer server({
      {"/pub/ken_all.zip", ok("PK-data")},
      {"/empty.txt", ok("")},
      {"/boom.zip", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops"},
      {"/cut/short.zip", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly forty bytes of the hundred promised"},
      {"/moved.zip", "HTTP/1.1 302 Found\r\nLocation: /pub/ken_all.zip\r\nContent-Length: 0\r\n\r\n"},
  });
  ASSERT_GT(server.port(), 0);

  struct Case {
    const char* name;
    std::string url;
    int result;
    // Stays 0 when no HTTP reply arrived, as for the unknown host.
    int status;
    std::string file;  // expected local file name, "" for no path
    std::string body;
    std::string message;
  };
  // The local name comes from the URL asked for, not from the redirect target: /moved.zip delivers
  // the content of /pub/ken_all.zip but is saved as moved.zip. A body cut short still reports 200
  // and a path, because it fails only after the header; the 404, the 500 and the unknown host
  // leave the path empty. The top-level domain .invalid is reserved, so that host never resolves.
  const Case cases[] = {
      {"200 on the port in the URL", server.url("/pub/ken_all.zip"), 0, 200, "ken_all.zip", "PK-data", ""},
      {"empty body", server.url("/empty.txt"), 0, 200, "empty.txt", "", ""},
      {"redirect followed", server.url("/moved.zip"), 0, 200, "moved.zip", "PK-data", ""},
      {"404", server.url("/nothing.zip"), 124, 404, "", "", "指定したファイルが見つかりません。"},
      {"500", server.url("/boom.zip"), 122, 500, "", "", "ステータスエラー(500)です。"},
      {"body cut short", server.url("/cut/short.zip"), 128, 200, "short.zip", "", "例外が発生しました。"},
      {"unknown host", "http://orlo-download-test.invalid/file.zip", 119, 0, "", "",
       "指定のサイトに接続できません。\nURLが違っているか、またはインターネットに接続していない可能性があります。"},
  };
  for (const auto& c : cases) {
    const std::string dir = makeTempDir("dl");
    CWebFile web;
    std::vector<std::string> progress;
    web.m_pfnProgress = [&](std::uint32_t, const std::string& s) { progress.push_back(s); };
    // The stale value shows that Download empties the path itself when it fails without a local
    // file name.
    std::string path = "stale";
    EXPECT_EQ(web.Download(c.url, dir, path), c.result) << c.name;
    EXPECT_EQ(web.GetHttpStatus(), c.status) << c.name;
    EXPECT_EQ(web.GetErrorMessage(), c.message) << c.name;
    if (c.file.empty()) {
      EXPECT_EQ(path, "") << c.name;
    } else {
      EXPECT_EQ(path, dir + "/" + c.file) << c.name;
    }
    if (c.result == 0) {
      EXPECT_EQ(readFile(path), c.body) << c.name;
    }
    ASSERT_FALSE(progress.empty()) << c.name;
    EXPECT_EQ(progress.front(), "接続中...") << c.name;
    // The closing text is the same after a failure, so it marks the end of the work and not its
    // success.
    EXPECT_EQ(progress.back(), "ダウンロード完了") << c.name;
  }
  ASSERT_FALSE(server.requests.empty());
  // rfind with position 0 can match only at the start, which makes this a prefix test on the first
  // case's request line.
  EXPECT_EQ(server.requests.front().rfind("GET /pub/ken_all.zip HTTP/1.1\r\n", 0), 0u) << server.requests.front();
}

TEST_F(WebFileTest, EachDownloaderKeepsItsOwnResult) {
  CannedServer server({{"/a.txt", ok("a")}});
  const std::string dir = makeTempDir("dl2");
  CWebFile good, bad;
  std::string p1, p2;
  // The failing download goes first. If the result were kept in shared state, the good download
  // after it would wipe the message checked below.
  EXPECT_EQ(bad.Download(server.url("/none.txt"), dir, p2), 124);
  EXPECT_EQ(good.Download(server.url("/a.txt"), dir, p1), 0);
  EXPECT_EQ(bad.GetErrorMessage(), "指定したファイルが見つかりません。");
  EXPECT_EQ(good.GetErrorMessage(), "");
}

TEST_F(WebFileTest, FileThatCannotBeMadeGives123) {
  CannedServer server({{"/a.txt", ok("a")}});
  CWebFile web;
  std::string path;
  // The server would answer 200 here; only the missing parent folders make the download fail.
  EXPECT_EQ(web.Download(server.url("/a.txt"), makeTempDir("dl3") + "/no/such/folder", path), 123);
  EXPECT_EQ(web.GetErrorMessage(), "ファイル新規作成に失敗しました。");
}

// The download asks the program for its wait cursor and gives it back on
// every way out.
TEST_F(WebFileTest, WaitCursorOfTheProgramForTheWholeDownload) {
  class CursorContext : public IAppContext {
   public:
    // Begins count up and ends count down, so a missing end leaves the counter above 0 and a
    // surplus one leaves it below.
    void BeginWaitCursor() override { ++shown; }
    void EndWaitCursor() override { --shown; }
    int shown = 0;
  } context;
  SetAppContext(&context);
  CannedServer server({{"/a.txt", ok("a")}});
  const std::string dir = makeTempDir("dl4");
  struct Case {
    const char* name;
    std::string url;
    int result;
  };
  const Case cases[] = {
      {"saved", server.url("/a.txt"), 0},
      {"404", server.url("/none.txt"), 124},
  };
  for (const auto& c : cases) {
    CWebFile web;
    std::vector<int> shownWhileReporting;
    // Samples the counter during each progress report, the only moment the test can look inside a
    // running Download.
    web.m_pfnProgress = [&](std::uint32_t, const std::string&) { shownWhileReporting.push_back(context.shown); };
    std::string path;
    EXPECT_EQ(web.Download(c.url, dir, path), c.result) << c.name;
    ASSERT_FALSE(shownWhileReporting.empty()) << c.name;
    EXPECT_EQ(shownWhileReporting.front(), 1) << c.name << ": the cursor is on while connecting";
    EXPECT_EQ(context.shown, 0) << c.name << ": the cursor is given back";
  }
  // The context is a local object, so the pointer to it has to be withdrawn before the test
  // returns.
  SetAppContext(nullptr);
}

TEST(WebFileExtract, DeletesTheOldListThenUnpacks) {
  const std::string dir = makeTempDir("extract");
  const std::string archive = dir + "/ken_all.zip";
  {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    static const char kData[] = "new list";
    // The size leaves out the terminating zero of the literal. The last 0 tells libzip not to free
    // the static buffer, which must stay valid until zip_close writes the archive.
    zip_file_add(za, "KEN_ALL.CSV", zip_source_buffer(za, kData, sizeof kData - 1, 0), 0);
    ASSERT_EQ(zip_close(za), 0);
  }
  const std::string dest = dir + "/YubinData";
  fs::create_directories(dest);
  // This name differs from the archive entry only in case. On a case-sensitive file system
  // unpacking alone would leave both files, so its absence below shows that the old list is
  // matched without regard to case.
  writeFile(dest + "/ken_ALL.csv", "old list");
  writeFile(dest + "/other.csv", "kept");

  CWebFile web;
  EXPECT_EQ(web.ExtractArchive(archive, dest, true), 0);
  EXPECT_FALSE(fs::exists(dest + "/ken_ALL.csv"));
  EXPECT_EQ(readFile(dest + "/KEN_ALL.CSV"), "new list");
  EXPECT_EQ(readFile(dest + "/other.csv"), "kept");

  writeFile(dir + "/broken.zip", "not a zip");
  EXPECT_EQ(web.ExtractArchive(dir + "/broken.zip", dest, false), 126);
  EXPECT_EQ(web.GetErrorMessage(), "ファイルの解凍に失敗しました。");
}
