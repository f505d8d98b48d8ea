#include "XPReader.h"

#include "ProcessList.h"

CXPReader::CXPReader() : CScrReader(kReaderXPReader) {}

CXPReader::~CXPReader() = default;

int CXPReader::Init() {
  if (!m_hModule.Load(LibraryPath(kLibraryFile))) return 0;
  SoundMessage = m_hModule.Function<decltype(SoundMessage)>("SoundMessage");
  SoundStatus = m_hModule.Function<decltype(SoundStatus)>("SoundStatus");
  SoundPause = m_hModule.Function<decltype(SoundPause)>("SoundPause");
  SoundModifyMode = m_hModule.Function<decltype(SoundModifyMode)>("SoundModifyMode");
  SoundStop = m_hModule.Function<decltype(SoundStop)>("SoundStop");
  return SoundMessage && SoundStatus && SoundPause && SoundModifyMode && SoundStop;
}

int CXPReader::IsExecuting() { return IsProcessRunning(kProcessName) ? 1 : 0; }

std::string CXPReader::GetReaderName() { return "XPReader"; }

int CXPReader::Read(const char* text, const _ReadParm* parm) {
  if (!m_bActive || !m_bRead || !text || !*text) return 0;
  const int option = parm ? parm->nParam1 : 0;
  int sent = 0;
  if (!CallLibrary([&] { sent = SoundMessage(text, option); })) return -1;
  if (WaitStart(1000) != 0) return -1;
  return sent ? 0 : -1;
}

int CXPReader::Stop() {
  if (!m_bActive) return 0;
  int stopped = 0;
  if (!CallLibrary([&] { stopped = SoundStop(); })) return -1;
  return stopped ? 0 : -1;
}

int CXPReader::WaitStart(int milliseconds) {
  return WaitLoop(true, milliseconds, [this] {
    DoEvents(0);
    return false;
  });
}

int CXPReader::WaitEnd(int milliseconds) {
  return WaitLoop(false, milliseconds, [this] {
    DoEvents(0);
    return false;
  });
}

int CXPReader::GetStatus() {
  if (!m_bActive) return 0;
  int status = 0;
  if (!CallLibrary([&] { status = SoundStatus(); })) return 0;
  return status;
}

int CXPReader::SetRead(int on) {
  if (!m_bActive) return 0;
  const int previous = m_bRead;
  m_bRead = on;
  if (on) {
    if (!CallLibrary([&] { SoundPause(0); })) return 0;
  } else {
    if (!CallLibrary([&] {
          SoundPause(1);
          SoundStop();
        }))
      return 0;
  }
  return previous;
}

int CXPReader::GetRead() { return m_bRead; }
