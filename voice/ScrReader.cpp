#include "ScrReader.h"

#include "DynamicLibrary.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <thread>

CScrReader::~CScrReader() = default;

void CScrReader::DoEvents(int /*remove*/) {
  // Events belong to the thread of the application object; a wait on any
  // other thread only polls.
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CScrReader::OnError(const ScrFault* /*fault*/) {}

std::string CScrReader::LibraryPath(const std::string& fileName) {
  static const int anchor = 0;
  std::string folder = DynamicLibrary::FolderOf(&anchor);
  if (folder.empty()) {
    // Without the library's own folder, the program's folder is where the
    // build puts every library.
    std::error_code ec;
    folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
  }
  if (folder.empty()) return {};
  return folder + "/" + fileName;
}

unsigned long long CScrReader::NowMs() {
  using namespace std::chrono;
  return static_cast<unsigned long long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CScrReader::Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
