// The real appointment server for the client's tests: started on a free
// port with folders of its own and a chart database of three patients, and
// a client socket connected to it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ClientSocket.h"
#include "IniFile.h"
#include "PlanServerApp.h"
#include "PlanTestDb.h"
#include "ServerProcess.h"
#include "TestSupport.h"

namespace appttest {

class PlanServerForClient {
 public:
  // Starts the server and connects the socket; a failed step is a fatal
  // test failure (check HasFatalFailure). Without nameChart the chart
  // database is made but the chart server's settings name it only at
  // NameChartDatabase.
  void Start(CClientSocket& socket, bool nameChart = true) {
    namespace fs = std::filesystem;
    const std::string exe = plantest::BinDir() + "/PlanServer4";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    root = testsupport::makeTempDir("appt-server");
    servertest::ServerProcess::MakeFolders(root);
    fs::create_directories(root + "/shipped");
    fs::copy(plantest::BinDir() + "/data", root + "/shipped", fs::copy_options::recursive);
    const std::string chart = root + "/chart/DovraDB.dov";
    fs::create_directories(root + "/chart");
    ASSERT_TRUE(plantest::MakeChartDatabase(chart, {{1, "山田太郎", "ヤマダタロウ"}, {2, "小山花子", "コヤマハナコ"},
                                                    {3, "山本次郎", "ヤマモトジロウ"}}));
    if (nameChart) {
      ASSERT_TRUE(NameChartDatabase());
    }
    port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(server.Start(exe, root, port, root + "/shipped", CPlanServerApp::kPortVariable));
    socket.SetServer("127.0.0.1", port);
    socket.SetConnectTimeout(500);
    socket.SetResponseTimeout(20000);
    // The start includes the same-server check of several seconds.
    ASSERT_EQ(server.WaitUntilListening([&socket] { return socket.Connect() == 0; }, std::chrono::milliseconds(200),
                                        std::chrono::seconds(30)),
              "");
  }
  void Stop() { server.Stop(); }
  // The chart server's settings name the chart database.
  bool NameChartDatabase() const {
    const std::string settings = root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
    std::filesystem::create_directories(settings);
    return ini::WriteProfileString(settings + "/DovraServer4.ini", "Setup", "DBFilePath", root + "/chart/DovraDB.dov");
  }

  std::string root;
  int port = 0;
  servertest::ServerProcess server;
};

}  // namespace appttest
