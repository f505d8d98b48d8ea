// The chart server program (DovraServer4) started for a test or a timing
// run: on a free port, with its own home, data, config and runtime folders
// under one root and no screen, and waited for until it accepts a connection.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <functional>
#include <string>

class CClientSocket;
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
  // This environment with HOME and the XDG folders under root, the shipped
  // data folder (when one is given), the port and the offscreen platform:
  // the surroundings of a program of the suite started by a test.
  static QProcessEnvironment Environment(const std::string& root, int port, const std::string& shippedData,
                                         const std::string& portVariable = "ORLO_CHART_PORT");
  // Starts the program with "/i start" on the port, with HOME and the XDG
  // folders under root and, when one is given, its shipped data folder; its
  // error output goes to ours unless kept. False when it has not started
  // within 10 s.
  // The port is handed over in the program's port variable.
  bool Start(const std::string& exe, const std::string& root, int port, const std::string& shippedData,
             const std::string& portVariable = "ORLO_CHART_PORT");
  // Before Start: the error output is kept for Errors() instead.
  void KeepErrors() { m_keepErrors = true; }
  // Before Start: the program's limit of open files (soft and hard).
  void LimitOpenFiles(long long soft, long long hard) {
    m_softFiles = soft;
    m_hardFiles = hard;
  }
  // The error output kept so far.
  std::string Errors();
  // Waits for the program to end; its exit status, or -1 when it did not end
  // within the time or crashed.
  int WaitForExit(std::chrono::milliseconds limit);
  // Tries connects every pause until it gives true: "" then, else what went
  // wrong (the program ended, or it did not listen within the limit).
  std::string WaitUntilListening(const std::function<bool()>& connects, std::chrono::milliseconds pause,
                                 std::chrono::seconds limit);
  // Points the socket at the program on port (connect 500 ms, answers 20 s)
  // and connects it once the program listens: "" then, else as above.
  std::string ConnectWhenListening(CClientSocket& socket, int port);
  // Ends a running program.
  void Stop();
  QProcess& Process() { return m_process; }

 private:
  QProcess m_process;
  bool m_keepErrors = false;
  long long m_softFiles = 0;
  long long m_hardFiles = 0;
  std::string m_errors;
};

}  // namespace servertest
