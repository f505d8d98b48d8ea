/*
 * Drives a screen reader through function pointers that Init resolves from its speech library.
 * Read, Stop, GetStatus and SetRead reach them only while m_bActive is set and only inside
 * CallLibrary, whose false return becomes a failure or idle result. SetRead changes m_bRead, which
 * in turn silences Read.
 */
#include "SoundLibraryReader.h"

#include "ProcessList.h"

#include <unistd.h>

// The strings are kept as bare pointers, not copied, so they must outlive the object, as literals
// do.
CSoundLibraryReader::CSoundLibraryReader(int readerId, const char* processName, const char* libraryFile,
                                         const char* readerName, const EntryNames& names)
    : CScrReader(readerId),
      m_processName(processName),
      m_libraryFile(libraryFile),
      m_readerName(readerName),
      m_names(names) {}

CSoundLibraryReader::~CSoundLibraryReader() = default;

int CSoundLibraryReader::Init() {
  if (!m_hModule.Load(LibraryPath(m_libraryFile))) return 0;
  m_speak = m_hModule.Function<decltype(m_speak)>(m_names.speak);
  m_busy = m_hModule.Function<decltype(m_busy)>(m_names.busy);
  m_stop = m_hModule.Function<decltype(m_stop)>(m_names.stop);
  m_pause = m_hModule.Function<decltype(m_pause)>(m_names.pause);
  m_mode = m_hModule.Function<decltype(m_mode)>(m_names.mode);
  // One unresolved name makes the result 0, even with the other four found.
  return m_speak && m_busy && m_stop && m_pause && m_mode;
}

// A reader reads the screen of the user who runs it: another user's process
// of the same name is not this program's reader.
int CSoundLibraryReader::IsExecuting() { return IsProcessRunning(m_processName, getuid()) ? 1 : 0; }

std::string CSoundLibraryReader::GetReaderName() { return m_readerName; }

int CSoundLibraryReader::Read(const char* text, const _ReadParm* parm) {
  // Nothing to say, or speech switched off, counts as success (0), not as failure (-1).
  if (!m_bActive || !m_bRead || !text || !*text) return 0;
  const int option = parm ? parm->nParam1 : 0;
  int sent = 0;
  if (!CallLibrary([&] { sent = m_speak(text, option); })) return -1;
  if (WaitStart(1000) != 0) return -1;
  return sent ? 0 : -1;
}

int CSoundLibraryReader::Stop() {
  if (!m_bActive) return 0;
  int stopped = 0;
  if (!CallLibrary([&] { stopped = m_stop(); })) return -1;
  return stopped ? 0 : -1;
}

int CSoundLibraryReader::WaitStart(int milliseconds) {
  return WaitLoop(true, milliseconds, [this] {
    DoEvents(0);
    return false;
  });
}

int CSoundLibraryReader::WaitEnd(int milliseconds) {
  return WaitLoop(false, milliseconds, [this] {
    DoEvents(0);
    return false;
  });
}

int CSoundLibraryReader::GetStatus() {
  if (!m_bActive) return 0;
  int status = 0;
  // A failed call counts as idle, so CVoiceReader's held speech does not wait on it.
  if (!CallLibrary([&] { status = m_busy(); })) return 0;
  return status;
}

int CSoundLibraryReader::SetRead(int on) {
  if (!m_bActive) return 0;
  const int previous = m_bRead;
  // Stored before the library is called, so the switch stands even if that call fails; the return
  // is then 0, whatever the previous value.
  m_bRead = on;
  if (on) {
    if (!CallLibrary([&] { m_pause(0); })) return 0;
  } else {
    if (!CallLibrary([&] {
          m_pause(1);
          m_stop();
        }))
      return 0;
  }
  return previous;
}

int CSoundLibraryReader::GetRead() { return m_bRead; }
