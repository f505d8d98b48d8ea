/*
 * Checks the lookups between host names, addresses and netmasks, and that the network listing
 * functions succeed with empty results. The broadcast cases are plain arithmetic on texts, while
 * the name tests depend on the resolver and interfaces of the computer they run on.
 */
#include "NetworkNames.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkNames, BroadcastAddressIsFormedBitByBit) {
  struct Case { const char* address; const char* mask; const char* expect; };
  const Case cases[] = {
      {"192.168.1.20", "255.255.255.0", "192.168.1.255"},
      {"192.168.1.20", "255.255.240.0", "192.168.15.255"},
      {"10.1.2.3", "255.0.0.0", "10.255.255.255"},
      {"172.16.5.4", "255.255.255.252", "172.16.5.7"},
      {"192.168.1.20", "255.255.255.255", "192.168.1.20"},
      {"192.168.1", "255.255.255.0", ""},
      {"192.168.1.20", "", ""},
      {"host", "255.255.255.0", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComputeBroadcastAddress(c.address, c.mask), c.expect) << c.address << "/" << c.mask;
}

TEST(NetworkNames, NamesAndAddresses) {
  EXPECT_EQ(GetHostIPAddress("localhost"), "127.0.0.1");
  EXPECT_EQ(GetHostIPAddress("192.168.7.9"), "192.168.7.9");
  EXPECT_EQ(GetHostIPAddress("no-such-host.invalid"), "");
  EXPECT_EQ(GetInterfaceMask("127.0.0.1"), "255.0.0.0");
  EXPECT_EQ(GetBroadcastAddress("127.0.0.1"), "127.255.255.255");
  // This address belongs to a range reserved for documentation, so no interface should carry it.
  EXPECT_EQ(GetInterfaceMask("203.0.113.77"), "");
  // This computer's address is never a loopback one.
  EXPECT_EQ(GetHostIPAddress("").rfind("127.", 0), std::string::npos);
  EXPECT_FALSE(GetFullComputerName().empty());
}

TEST(NetworkNames, NeighbourhoodListsAreEmpty) {
  // Starts with an entry to show that the call clears the list.
  std::vector<std::string> list = {"x"};
  EXPECT_TRUE(GetNetworkList(list));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(GetNetworkDomainList("net", list));
  EXPECT_TRUE(GetNetworkComputerList("WORKGROUP", list));
  std::vector<_ServerInfo> servers(2);
  EXPECT_TRUE(GetNetworkServerList(servers));
  EXPECT_TRUE(servers.empty());
}

}  // namespace
