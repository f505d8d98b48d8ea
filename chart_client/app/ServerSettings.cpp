/*
 * Decides which server the client connects to and whether it runs as the admin client. With the
 * server installed here the answer comes from this computer; otherwise the address file names the
 * server and the network lookup resolves it. Lookups go through NetworkLookup's functions, so a
 * caller can supply others. A failure returns early with a message for the user.
 */
#include "ServerSettings.h"

#include "FileHelpers.h"
#include "NetworkNames.h"
#include "Trace.h"

NetworkLookup NetworkLookup::System() {
  return NetworkLookup{[](const std::string& name) { return GetHostIPAddress(name); },
                       [] { return GetFullComputerName(); },
                       [](const std::string& address) { return IsOwnAddress(address); }};
}

ServerSettingsResult DecideServerSettings(bool serverInstalledHere, const std::string& addressFile,
                                          const NetworkLookup& net) {
  ServerSettingsResult r;
  if (serverInstalledHere) {
    r.admin = true;
    r.info.ComputerName = net.fullComputerName();
    r.info.IPAddr = net.hostAddress("");
    if (r.info.IPAddr.empty()) r.info.IPAddr = kLoopbackAddress;
    r.info.Port = kChartServerPort;
    r.ok = true;
    return r;
  }
  if (!FileExists(addressFile)) {
    r.message = "次のサーバー設定ファイルが見つかりません。\n" + addressFile;
    return r;
  }
  CServerIniFile file(addressFile);
  r.info = file.ReadServerInfo();
  if (r.info.ComputerName.empty()) {
    r.message = "サーバーのコンピュータ名が設定されていません。";
    return r;
  }
  // A resolved address replaces the file's, which serves only when the lookup gives nothing.
  const std::string resolved = net.hostAddress(r.info.ComputerName);
  if (!resolved.empty()) {
    r.info.IPAddr = resolved;
  } else if (!r.info.IPAddr.empty()) {
    WriteTrace("[CDovraApp::ReadServerSettings] ▲ コンピュータ名 <%s> の IP アドレスが取得できないため、設定ファイルの IP アドレス <%s> を使用\n",
               r.info.ComputerName.c_str(), r.info.IPAddr.c_str());
  }
  if (r.info.IPAddr.empty()) {
    r.message = "サーバーのIPアドレスが取得できませんでした。";
    return r;
  }
  // A client on the server's own computer counts as admin even without the installed flag.
  r.admin = net.isOwnAddress(r.info.IPAddr);
  r.ok = true;
  return r;
}
