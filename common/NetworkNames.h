// Computer names and IPv4 addresses.
#pragma once

#include "ServerIniFile.h"

#include <string>
#include <vector>

class QHostAddress;

// The first IPv4 address of a host name as dotted text; for an empty name
// this computer's address (its first non-loopback IPv4 interface that is
// up). "" when there is none.
std::string GetHostIPAddress(const std::string& hostName);
// Whether an address (dotted IPv4 or IPv6 text) belongs to this computer;
// loopback counts. A server takes such a peer for its admin client.
bool IsOwnAddress(const std::string& address);
// An IPv4-mapped IPv6 address as the IPv4 address it stands for; any other
// address as it is.
QHostAddress PlainHostAddress(const QHostAddress& address);
// This computer's fully qualified DNS name; its plain host name when DNS
// knows no other; "" on failure.
std::string GetFullComputerName();
// The netmask of the IPv4 interface that has the given address; "" when no
// interface has it.
std::string GetInterfaceMask(const std::string& address);
// The broadcast address of the interface that has the given address.
std::string GetBroadcastAddress(const std::string& address);
// Address with every bit outside the mask set; "" when either is no IPv4
// address text.
std::string ComputeBroadcastAddress(const std::string& address, const std::string& mask);

// The Windows network neighbourhood has no counterpart here: the lists are
// empty, as on a computer without a network, and the calls succeed.
bool GetNetworkList(std::vector<std::string>& networks);
bool GetNetworkDomainList(const std::string& network, std::vector<std::string>& domains);
bool GetNetworkComputerList(const std::string& domain, std::vector<std::string>& computers);
bool GetNetworkServerList(std::vector<_ServerInfo>& servers);
