// What a server's main dialog asks of the program that runs it: its names,
// folders, settings, speech and result-code texts, and the server state the
// dialog shows and changes. The server application implements it, so the
// dialog does not depend on the application that creates and runs it.
#pragma once

#include <string>

class CVoiceReader;
class CZvInifileBase;

struct ServerAppConfig {
  std::string productName;      // "ソラベルサーバー Ver4"
  std::string exeName;          // "DovraServer4.exe"
  std::string iniName;          // "DovraServer4.ini"
  std::string iniTemplate;      // "DEFAULT_DovraServer4.ini"
  std::string logName;          // "RERODUVADARAZA.txt"
  std::string registryKey;      // user key of the password
  std::string traceName;        // "CDovraServerApp"
  int tcpPort = 2000;
  // An environment variable that, when set to a port number, replaces the
  // TCP port (tests run servers on free ports).
  std::string portVariable;
  // Backlogs below this give 1.
  int minBackLog = 1;
};

class IServerDlgHost {
 public:
  // Server states.
  static constexpr int kStopped = 1;
  static constexpr int kListening = 2;

  virtual ~IServerDlgHost() = default;

  virtual const ServerAppConfig& Config() const = 0;
  // The program's settings file.
  virtual CZvInifileBase& IniFile() = 0;
  virtual CVoiceReader& Voice() = 0;
  // The program's text for a result code ("" for 0).
  virtual std::string GetErrorMessage(int code) = 0;
  // Saves the database path into the program's settings.
  virtual void SaveDBFileName(const std::string& path) = 0;
  virtual int TcpPort() const = 0;
  virtual int BackLog() const = 0;
  virtual const std::string& ProgramFolder() const = 0;
  virtual const std::string& DocumentsFolder() const = 0;
  virtual const std::string& HelpProgram() const = 0;

  std::string m_strDBFilePath;
  bool m_bListenStart = false;
  bool m_bBusy = false;
  int m_nServerState = kStopped;
  bool m_bStartup = false;
};
