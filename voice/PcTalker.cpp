#include "PcTalker.h"

#include "ProcessList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QThread>

#include <unistd.h>

namespace {
// Looks at the events on their way through the application without taking
// any of them, and remembers whether one was a key press or a left click.
class InputWatch : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) seen = true;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      seen = true;
    return QObject::eventFilter(watched, event);
  }
};

// The application object, when it lives on this thread.
QCoreApplication* appOfThisThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread() ? app : nullptr;
}
}  // namespace

CPcTalker::CPcTalker() : CScrReader(kReaderPcTalkerXP) {}

CPcTalker::~CPcTalker() = default;

int CPcTalker::Init() {
  if (!m_hModule.Load(LibraryPath(kLibraryFile))) return 0;
  PCTKSetStatus = m_hModule.Function<decltype(PCTKSetStatus)>("PCTKSetStatus");
  PCTKPRead = m_hModule.Function<decltype(PCTKPRead)>("PCTKPRead");
  PCTKVReset = m_hModule.Function<decltype(PCTKVReset)>("PCTKVReset");
  PCTKGetVStatus = m_hModule.Function<decltype(PCTKGetVStatus)>("PCTKGetVStatus");
  PCTKStatus = m_hModule.Function<decltype(PCTKStatus)>("PCTKStatus");
  PCTKGetVersion = m_hModule.Function<decltype(PCTKGetVersion)>("PCTKGetVersion");
  if (PCTKGetVersion) {
    const unsigned int version = PCTKGetVersion();
    if (version < kVersionVista)
      m_nReaderID = kReaderPcTalkerXP;
    else if (version < kVersion7)
      m_nReaderID = kReaderPcTalkerVista;
    else
      m_nReaderID = kReaderPcTalker7;
  }
  SoundMessage = m_hModule.Function<decltype(SoundMessage)>("SoundMessage");
  return PCTKSetStatus && PCTKPRead && PCTKVReset && PCTKGetVStatus && PCTKStatus && PCTKGetVersion &&
         SoundMessage;
}

// Only the user's own reader counts, as for every reader.
int CPcTalker::IsExecuting() { return IsProcessRunning(kProcessName, getuid()) ? 1 : 0; }

std::string CPcTalker::GetReaderName() {
  switch (m_nReaderID) {
    case kReaderPcTalkerVista:
      return "PC-Talker Vista";
    case kReaderPcTalker7:
      return "PC-Talker 7";
    default:
      return "PC-Talker XP";
  }
}

int CPcTalker::Read(const char* text, const _ReadParm* parm) {
  if (!m_bActive || !m_bRead || !text || !*text) return 0;
  const int kind = parm ? parm->nParam1 : 4;
  const int flag = parm ? parm->nParam2 : 1;
  if (!CallLibrary([&] { PCTKPRead(text, kind, flag); })) return -1;
  return 0;
}

int CPcTalker::Stop() {
  if (!m_bActive) return 0;
  if (!CallLibrary([&] { PCTKVReset(); })) return -1;
  return 0;
}

int CPcTalker::WaitFor(bool untilBusy, int milliseconds) {
  return WaitLoop(untilBusy, milliseconds, [this] { return CheckEvents() != 0; });
}

int CPcTalker::WaitStart(int milliseconds) { return WaitFor(true, milliseconds); }

int CPcTalker::WaitEnd(int milliseconds) { return WaitFor(false, milliseconds); }

int CPcTalker::GetStatus() {
  if (!m_bActive) return 0;
  int status = 0;
  if (!CallLibrary([&] { status = PCTKGetVStatus(); })) return 0;
  return status;
}

int CPcTalker::SetRead(int on) {
  if (!m_bActive) return 0;
  const int previous = m_bRead;
  m_bRead = on;
  if (!CallLibrary([&] { PCTKSetStatus(kStatusReading, on ? 0 : 1, 0); })) return 0;
  return previous;
}

int CPcTalker::GetRead() { return m_bRead; }

int CPcTalker::CheckEvents() {
  // A watch of its own per pass, so that a handler that speaks and waits
  // again inside this pass cannot take it away.
  QCoreApplication* app = appOfThisThread();
  InputWatch watch;
  if (app) app->installEventFilter(&watch);
  DoEvents(0);
  if (app) app->removeEventFilter(&watch);
  return watch.seen ? 1 : 0;
}
