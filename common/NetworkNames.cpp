/*
 * Resolves host names to IPv4 text through getaddrinfo, and reads this computer's addresses and
 * netmasks from the getifaddrs list. A broadcast address takes two steps: the address picks the
 * interface, whose mask is then combined with it. The string lookups report failure as "", so
 * callers test for an empty result. The test for an own address goes through Qt instead, because
 * it has to cover IPv6 as well.
 */
#include "NetworkNames.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include <QHostAddress>
#include <QNetworkInterface>

namespace {

std::string addressText(const in_addr& addr) {
  char buf[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &addr, buf, sizeof buf)) return {};
  return buf;
}

struct IfAddrsFree {
  void operator()(ifaddrs* p) const { ::freeifaddrs(p); }
};

std::unique_ptr<ifaddrs, IfAddrsFree> interfaces() {
  ifaddrs* list = nullptr;
  // A null list makes the callers' loops run zero times, so a failed query ends in the same "" as
  // no match.
  if (::getifaddrs(&list) != 0) return nullptr;
  return std::unique_ptr<ifaddrs, IfAddrsFree>(list);
}

std::string thisComputerAddress() {
  const auto list = interfaces();
  for (const ifaddrs* i = list.get(); i; i = i->ifa_next) {
    // An interface can have no address at all, so the pointer is tested before the family; the
    // cast to sockaddr_in below is valid for AF_INET alone.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    return addressText(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr);
  }
  return {};
}

}  // namespace

std::string GetHostIPAddress(const std::string& hostName) {
  // Resolving our own name often gives a loopback address (127.0.1.1 on
  // Debian), which no other computer can reach; the interfaces know better.
  if (hostName.empty()) return thisComputerAddress();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* result = nullptr;
  if (::getaddrinfo(hostName.c_str(), nullptr, &hints, &result) != 0 || !result) return {};
  std::string text;
  if (result->ai_addr && result->ai_family == AF_INET)
    text = addressText(reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr);
  ::freeaddrinfo(result);
  return text;
}

std::string GetFullComputerName() {
  // One byte is held back from gethostname, so a name cut to fit still ends with the zero the
  // array was filled with.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* result = nullptr;
  // The plain name is set first and stands unless DNS gives a non-empty canonical one.
  std::string name = host;
  if (::getaddrinfo(host, nullptr, &hints, &result) == 0 && result) {
    if (result->ai_canonname && *result->ai_canonname) name = result->ai_canonname;
    ::freeaddrinfo(result);
  }
  return name;
}

std::string GetInterfaceMask(const std::string& address) {
  const auto list = interfaces();
  for (const ifaddrs* i = list.get(); i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask) continue;
    if (addressText(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr) != address) continue;
    return addressText(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr);
  }
  return {};
}

std::string ComputeBroadcastAddress(const std::string& address, const std::string& mask) {
  in_addr a{}, m{};
  if (::inet_pton(AF_INET, address.c_str(), &a) != 1 || ::inet_pton(AF_INET, mask.c_str(), &m) != 1) return {};
  in_addr b{};
  b.s_addr = a.s_addr | ~m.s_addr;
  return addressText(b);
}

std::string GetBroadcastAddress(const std::string& address) {
  const std::string mask = GetInterfaceMask(address);
  if (mask.empty()) return {};
  return ComputeBroadcastAddress(address, mask);
}

bool GetNetworkList(std::vector<std::string>& networks) {
  networks.clear();
  return true;
}

bool GetNetworkDomainList(const std::string&, std::vector<std::string>& domains) {
  domains.clear();
  return true;
}

bool GetNetworkComputerList(const std::string&, std::vector<std::string>& computers) {
  computers.clear();
  return true;
}

bool GetNetworkServerList(std::vector<_ServerInfo>& servers) {
  servers.clear();
  return true;
}

QHostAddress PlainHostAddress(const QHostAddress& address) {
  bool ok = false;
  const quint32 v4 = address.toIPv4Address(&ok);
  return ok ? QHostAddress(v4) : address;
}

bool IsOwnAddress(const std::string& address) {
  QHostAddress peer(QString::fromStdString(address));
  if (peer.isNull()) return false;
  peer = PlainHostAddress(peer);
  if (peer.isLoopback()) return true;
  for (const QHostAddress& own : QNetworkInterface::allAddresses())
    if (PlainHostAddress(own).isEqual(peer)) return true;
  return false;
}
