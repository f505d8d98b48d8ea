// The listen backlog from "TcpipSettings.ini".
#include <gtest/gtest.h>

#include <filesystem>

#include "IniFile.h"
#include "TcpSettings.h"
#include "TestSupport.h"

// A missing key gives 512, while zero, negative and unreadable values give 1. The default is no
// ceiling: 1000 stays 1000.
TEST(TcpSettings, BacklogFromTheFileADefaultThatHoldsABurstAndOneForNonsense) {
  const std::string folder = testsupport::makeTempDir("tcp");
  struct Case {
    const char* name;
    const char* value;  // null: no key
    int backlog;
  } cases[] = {
      {"no key", nullptr, 512},  {"a number", "64", 64}, {"a large number", "1000", 1000},
      {"zero", "0", 1},          {"negative", "-3", 1},  {"no number", "abc", 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own file, so no case reads what an earlier one saved.
    const std::string path = folder + "/TcpipSettings" + std::to_string(n++) + ".ini";
    if (c.value) ini::WriteProfileString(path, "TCPIP", "MaxBackLog", c.value);
    CTcpSettings settings;
    EXPECT_EQ(settings.Load(path), c.backlog) << c.name;
    // Save writes the value in use, so "-3" becomes "1" in the file.
    settings.Save();
    EXPECT_EQ(ini::GetProfileString(path, "TCPIP", "MaxBackLog", ""), std::to_string(c.backlog)) << c.name;
  }
}
