/*
 * Fills the inherited call pointers with local functions that forward to speechengine, so Init
 * loads no library and always succeeds. Whether the reader runs is decided by the user's own
 * process list.
 */
#include "Orca.h"

#include "ProcessList.h"
#include "substitutes/SpeechEngine.h"

#include <unistd.h>

namespace {
int speak(const char* text, int /*option*/) {
  speechengine::Speak(text, speechengine::Priority::Message);
  return 1;
}
int busy() { return speechengine::IsBusy() ? 1 : 0; }
int stop() {
  speechengine::Stop();
  return 1;
}
void pause(int on) { speechengine::SetPaused(on != 0); }
// Accepts any mode and changes nothing.
int mode(int /*mode*/) { return 1; }
}  // namespace

COrca::COrca() : CSoundLibraryReader(kReaderOrca, kProcessName, nullptr, "Orca", {}) {}

COrca::~COrca() = default;

int COrca::Init() {
  m_speak = speak;
  m_busy = busy;
  m_stop = stop;
  m_pause = pause;
  m_mode = mode;
  return 1;
}

int COrca::IsExecuting() { return IsProcessRunning(kProcessName, getuid()) ? 1 : 0; }
