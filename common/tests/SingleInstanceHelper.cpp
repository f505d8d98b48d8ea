// A tiny program for the single-instance tests: it starts as the suite's
// programs do and notes in a result file what happened.
//   single_instance_helper <result file> <run ms> <ms before marking> [wait limit ms]
// Exit code 3: another instance was asked to raise itself and this one ended.
#include "ZvSingleProccess.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {
void note(const char* path, const char* what) {
  std::ofstream out(path, std::ios::app);
  out << what << "\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  QCoreApplication app(argc, argv);
  const char* result = argv[1];
  const int runMs = std::atoi(argv[2]);
  const int markDelayMs = std::atoi(argv[3]);

  CZvSingleProccess single;
  if (argc > 4) single.SetWaitLimit(std::atoi(argv[4]));
  if (single.Check("テスト Ver4", "single_instance_helper", "")) {
    if (single.ActivatePrevious()) {
      note(result, "handed-over");
      return 3;
    }
    note(result, "took-over");
  }
  note(result, "started");
  // A program is busy before its main window exists.
  std::this_thread::sleep_for(std::chrono::milliseconds(markDelayMs));
  if (!single.Mark([result] { note(result, "raised"); })) return 4;
  note(result, "ready");
  QTimer::singleShot(runMs, &app, &QCoreApplication::quit);
  return app.exec();
}
