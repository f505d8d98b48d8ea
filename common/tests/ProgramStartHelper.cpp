// A small program for the program-start tests.
//   program_start_helper <mark> <ms before ready> <ms to run> <log file> [more args]
// Logs its arguments and working folder, says ready under the mark after the
// delay, logs "raised" when a starter asks it to come to the front.
#include "ProgramStart.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  QCoreApplication app(argc, argv);
  const std::string mark = argv[1];
  const std::string log = argv[4];
  auto note = [log](const std::string& line) {
    std::ofstream out(log, std::ios::app);
    out << line << "\n";
  };
  for (int i = 1; i < argc; ++i) note(std::string("arg:") + argv[i]);
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd)) note(std::string("cwd:") + cwd);

  std::unique_ptr<QLocalServer> ready;
  QTimer::singleShot(std::atoi(argv[2]), [&] {
    ready = SayProgramReady(mark, [note] { note("raised"); });
    note(ready ? "ready" : "not ready");
  });
  QTimer::singleShot(std::atoi(argv[3]), &app, &QCoreApplication::quit);
  return app.exec();
}
