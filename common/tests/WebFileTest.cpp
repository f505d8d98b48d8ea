#include "WebFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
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
// A tiny HTTP server on 127.0.0.1 that answers each path with a canned
// response, then closes the connection.
class CannedServer {
 public:
  explicit CannedServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~CannedServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<std::string> requests;

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) != 1) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string req;
      char buf[1024];
      while (req.find("\r\n\r\n") == std::string::npos) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 2000) != 1) break;
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      requests.push_back(req);
      const auto sp1 = req.find(' ');
      const auto sp2 = req.find(' ', sp1 + 1);
      const std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
      const auto it = answers_.find(path);
      const std::string answer =
          it != answers_.end() ? it->second : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
      (void)!::write(c, answer.data(), answer.size());
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    }
  }

  std::map<std::string, std::string> answers_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class WebFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(v);
  }
};
}  // namespace

TEST_F(WebFileTest, DownloadOutcomes) {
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
    int status;
    std::string file;  // expected local file name, "" for no path
    std::string body;
    std::string message;
  };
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
    EXPECT_EQ(progress.back(), "ダウンロード完了") << c.name;
  }
  ASSERT_FALSE(server.requests.empty());
  EXPECT_EQ(server.requests.front().rfind("GET /pub/ken_all.zip HTTP/1.1\r\n", 0), 0u) << server.requests.front();
}

TEST_F(WebFileTest, EachDownloaderKeepsItsOwnResult) {
  CannedServer server({{"/a.txt", ok("a")}});
  const std::string dir = makeTempDir("dl2");
  CWebFile good, bad;
  std::string p1, p2;
  EXPECT_EQ(bad.Download(server.url("/none.txt"), dir, p2), 124);
  EXPECT_EQ(good.Download(server.url("/a.txt"), dir, p1), 0);
  EXPECT_EQ(bad.GetErrorMessage(), "指定したファイルが見つかりません。");
  EXPECT_EQ(good.GetErrorMessage(), "");
}

TEST_F(WebFileTest, WaitCursorShowsForTheWholeDownloadOnly) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no screen application";
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  CannedServer server({{"/a.txt", ok("a")}});
  for (const std::string path : {"/a.txt", "/none.txt"}) {
    CWebFile web;
    std::vector<bool> waiting;
    web.m_pfnProgress = [&](std::uint32_t, const std::string&) {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      waiting.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    };
    std::string local;
    web.Download(server.url(path), makeTempDir("dl4"), local);
    ASSERT_FALSE(waiting.empty()) << path;
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), false), 0) << path;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << path << ": put back afterwards";
  }
}

TEST_F(WebFileTest, FileThatCannotBeMadeGives123) {
  CannedServer server({{"/a.txt", ok("a")}});
  CWebFile web;
  std::string path;
  EXPECT_EQ(web.Download(server.url("/a.txt"), makeTempDir("dl3") + "/no/such/folder", path), 123);
  EXPECT_EQ(web.GetErrorMessage(), "ファイル新規作成に失敗しました。");
}

TEST(WebFileExtract, DeletesTheOldListThenUnpacks) {
  const std::string dir = makeTempDir("extract");
  const std::string archive = dir + "/ken_all.zip";
  {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    static const char kData[] = "new list";
    zip_file_add(za, "KEN_ALL.CSV", zip_source_buffer(za, kData, sizeof kData - 1, 0), 0);
    ASSERT_EQ(zip_close(za), 0);
  }
  const std::string dest = dir + "/YubinData";
  fs::create_directories(dest);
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
