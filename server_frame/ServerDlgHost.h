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

  // Exit statuses of a start that did not become a running server.
  static constexpr int kExitSetupFailed = 2;    // the settings file cannot be prepared
  static constexpr int kExitOtherServer = 3;    // another server of this kind runs in the network
  static constexpr int kExitNoDatabase = 4;     // no database file, or it cannot be opened
  static constexpr int kExitListenFailed = 5;   // the TCP port cannot be listened on
  static constexpr int kExitLoginImpossible = 6;  // a start-up password and no screen to enter it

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
  // Whether message boxes and dialogs can be seen.
  virtual bool HasDisplay() const = 0;
  // A stop signal came: the dialog ends every wait.
  virtual bool Ending() const = 0;
  // Says why the start ends, in the trace and on standard error; the status.
  virtual int FailStart(int status, const std::string& reason) = 0;
  // The settings file names a database file ([Setup] DBFilePath is there,
  // empty after the user closed the file).
  virtual bool SettingsNameADatabase() const = 0;

  std::string m_strDBFilePath;
  bool m_bListenStart = false;
  bool m_bBusy = false;
  int m_nServerState = kStopped;
  bool m_bStartup = false;
};
