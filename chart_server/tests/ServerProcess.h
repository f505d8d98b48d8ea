// The chart server program (DovraServer4) started for a test or a timing
// run: on a free port, with its own home, data, config and runtime folders
// under one root and no screen, and waited for until it accepts a connection.
#pragma once

#include <QProcess>
#include <chrono>
#include <functional>
#include <string>

class QCoreApplication;

namespace servertest {

// The application object of a test program that has none of its own.
QCoreApplication& App();

// A TCP port whose neighbour is free for datagrams too; 0 when none is found.
int FreePortPair();

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Makes root's home/Documents, data, config and run (private) folders.
  static void MakeFolders(const std::string& root);
  // Starts the program with "/i start" on the port (named by the program's
  // port variable), with HOME and the XDG folders under root and, when one
  // is given, its shipped data folder; its error output goes to ours. False
  // when it has not started within 10 s.
  bool Start(const std::string& exe, const std::string& root, int port, const std::string& shippedData,
             const std::string& portVariable = "ORLO_CHART_PORT");
  // Tries connects every pause until it gives true: "" then, else what went
  // wrong (the program ended, or it did not listen within the limit).
  std::string WaitUntilListening(const std::function<bool()>& connects, std::chrono::milliseconds pause,
                                 std::chrono::seconds limit);
  // Ends a running program.
  void Stop();
  QProcess& Process() { return m_process; }

 private:
  QProcess m_process;
};

}  // namespace servertest
