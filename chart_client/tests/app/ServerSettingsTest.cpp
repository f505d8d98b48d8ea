// Where the client finds its server: this computer when the server is
// installed here, else the address file, whose name is looked up.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ServerSettings.h"
#include "TestSupport.h"

namespace {

// A network with a few names; this computer is "own-pc" at 192.168.1.5.
NetworkLookup FakeNetwork() {
  // The map is static because the lambdas below use it without capturing it and run after this
  // function has returned.
  static const std::map<std::string, std::string> names = {
      {"", "192.168.1.5"}, {"own-pc", "192.168.1.5"}, {"server-pc", "192.168.1.20"}, {"localhost", "127.0.0.1"}};
  return NetworkLookup{[](const std::string& name) {
                         const auto it = names.find(name);
                         // A name missing from the map gives an empty string, not an error; the
                         // WINPC01 cases below rely on this as a failed look-up.
                         return it == names.end() ? std::string() : it->second;
                       },
                       [] { return std::string("own-pc.example.lan"); },
                       [](const std::string& address) { return address == "192.168.1.5" || address == "127.0.0.1"; }};
}

TEST(ServerSettings, TheComputerWithTheServerInstalledUsesItselfWithoutTheFile) {
  const std::string dir = testsupport::makeTempDir("address");
  // No file is written at this path, so an ok result shows that the first argument, true, makes
  // the file unnecessary.
  const ServerSettingsResult r = DecideServerSettings(true, dir + "/DOVServer.ini", FakeNetwork());
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.admin);
  EXPECT_EQ(r.info.ComputerName, "own-pc.example.lan");
  EXPECT_EQ(r.info.IPAddr, "192.168.1.5");
  EXPECT_EQ(r.info.Port, 2000);
}

TEST(ServerSettings, TheAddressFileDecidesElsewhere) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    bool ok;
    const char* message;
    const char* address;
    int port;
    bool admin;
  };
  const Case cases[] = {
      {"no file", nullptr, false, "次のサーバー設定ファイルが見つかりません。\n@", "", 0, false},
      {"no computer name", "[ServerInfo]\nIPAddr=192.168.1.20\n", false, "サーバーのコンピュータ名が設定されていません。",
       "", 0, false},
      {"the name is looked up", "[ServerInfo]\nComputerName=server-pc\nIPAddr=10.0.0.9\n", true, "", "192.168.1.20",
       2000, false},
      {"the port is the file's", "[ServerInfo]\nComputerName=server-pc\nPort=2100\n", true, "", "192.168.1.20", 2100,
       false},
      {"a name that does not resolve keeps the file's address",
       "[ServerInfo]\nComputerName=WINPC01\nIPAddr=192.168.1.30\n", true, "", "192.168.1.30", 2000, false},
      {"neither resolves nor has an address", "[ServerInfo]\nComputerName=WINPC01\n", false,
       "サーバーのIPアドレスが取得できませんでした。", "", 0, false},
      {"a server at this computer's own address is this computer's",
       "[ServerInfo]\nComputerName=own-pc\n", true, "", "192.168.1.5", 2000, true},
      {"loopback is this computer", "[ServerInfo]\nComputerName=localhost\n", true, "", "127.0.0.1", 2000, true},
  };
  for (const Case& c : cases) {
    const std::string path = testsupport::makeTempDir("address") + "/DOVServer.ini";
    if (c.file) {
      ASSERT_TRUE(testsupport::writeFile(path, c.file));
    }
    // False means the server is not installed here, so each case goes through the file.
    const ServerSettingsResult r = DecideServerSettings(false, path, FakeNetwork());
    EXPECT_EQ(r.ok, c.ok) << c.name;
    std::string message = c.message;
    // The path is known only at run time, so the table marks its place with @; messages without
    // the mark are compared unchanged.
    if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, path);
    EXPECT_EQ(r.message, message) << c.name;
    // The address, port and admin values in failing rows are only placeholders and are not
    // compared.
    if (!c.ok) continue;
    EXPECT_EQ(r.info.IPAddr, c.address) << c.name;
    EXPECT_EQ(r.info.Port, c.port) << c.name;
    EXPECT_EQ(r.admin, c.admin) << c.name;
  }
}

}  // namespace
