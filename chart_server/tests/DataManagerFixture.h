// The chart server's data manager in the test process, without sockets: its
// own folder and settings file, the print formats of the build, and a
// database the test makes. Requests go straight to the dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ChartTestDb.h"
#include "DOV_SvrDataManager.h"
#include "DovraSvrIniFile.h"
#include "PrintFmtFile.h"
#include "TestSupport.h"

class DataManagerFixture : public ::testing::Test {
 protected:
  struct Answer {
    std::string head;  // "OK 0000" / "NG 0011"
    std::string body;
  };

  // Makes the folder and the database (with makeDatabase) and connects.
  void StartManager(const char* folderName, bool (*makeDatabase)(const std::string&)) {
    dir = testsupport::makeTempDir(folderName);
    ini.SetFilePath(dir + "/DovraServer4.ini");
    printFormats.SetFolder(ProgramFolder() + "/data/PRINTFMT");
    ChartServerContext context;
    context.settings = &ini;
    context.printFormats = &printFormats;
    context.serverState = [] { return 2; };
    context.version = "4.0.0.0";
    manager = std::make_unique<DOV_SvrDataManager>(2000, context);
    ASSERT_TRUE(makeDatabase(dir + "/chart.dov"));
    ASSERT_TRUE(manager->ConnectTo(dir + "/chart.dov"));
  }
  Answer Ask(const std::string& text, const std::string* block = nullptr, bool admin = true) {
    const std::string answer = manager->BuildResponse(nullptr, admin, text, block);
    return {answer.substr(0, 7), answer.substr(32)};
  }
  Answer Ask(const std::string& text, const std::string& block, bool admin = true) { return Ask(text, &block, admin); }

  std::string dir;
  CDovraSvrIniFile ini;
  CPrintFmtFile printFormats;
  std::unique_ptr<DOV_SvrDataManager> manager;
};
