// The folders a test gives the chart server program (DovraServer4): its own
// home, data, config and runtime folders under one root, the shipped data
// with the small test database as template, and a free port pair.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/RawClient.h"
#include "ChartTestDb.h"
#include "ServerProcess.h"
#include "TestSupport.h"

class ServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    servertest::App();
    exe = ProgramFolder() + "/DovraServer4";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    NewRoot();
  }

  // A fresh root with its folders and shipped data, and a free port pair.
  void NewRoot() {
    root = MakeRoot();
    port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
  }
  // Another root beside, for a second server.
  static std::string MakeRoot() {
    namespace fs = std::filesystem;
    const std::string dir = testsupport::makeTempDir("server");
    servertest::ServerProcess::MakeFolders(dir);
    fs::create_directories(dir + "/shipped");
    fs::copy(ProgramFolder() + "/data", dir + "/shipped", fs::copy_options::recursive);
    // The test's own small template, whatever the build ships.
    fs::remove(dir + "/shipped/DEFAULT_DOVRADB.dov");
    EXPECT_TRUE(MakeChartTestDatabase(dir + "/shipped/DEFAULT_DOVRADB.dov"));
    return dir;
  }

  std::string Shipped(const std::string& dir = {}) const { return (dir.empty() ? root : dir) + "/shipped"; }
  // The server's documents folder: its settings, first database and trace.
  std::string DocumentsFolder(const std::string& dir = {}) const {
    return (dir.empty() ? root : dir) + "/home/Documents/Orlo/ソラベルサーバー Ver4";
  }
  std::string SettingsFile() const { return DocumentsFolder() + "/DovraServer4.ini"; }
  std::string TraceText() const { return testsupport::readFile(DocumentsFolder() + "/RERODUVADARAZA.txt"); }
  // Writes the settings file before the first start.
  void WriteSettings(const std::string& text) const {
    std::filesystem::create_directories(DocumentsFolder());
    testsupport::writeFile(SettingsFile(), text);
  }
  // Starts a server on the folders of dir (root when empty).
  bool Start(servertest::ServerProcess& server, const std::string& dir = {}) {
    return server.Start(exe, dir.empty() ? root : dir, port, Shipped(dir));
  }
  // Starts the server on root's folders; "" once it listens, else what went
  // wrong. The start includes the 5-second same-server check.
  std::string StartListening(servertest::ServerProcess& server) {
    if (!Start(server)) return "the server did not start";
    return server.WaitUntilListening([this] { return testsupport::RawClient(port).Connected(); },
                                     std::chrono::milliseconds(100), std::chrono::seconds(25));
  }

  std::string exe;
  std::string root;
  int port = 0;
};
