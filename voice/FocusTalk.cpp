#include "FocusTalk.h"

#include "ProcessList.h"

CFocusTalk::CFocusTalk() : CScrReader(kReaderFocusTalk) {}

CFocusTalk::~CFocusTalk() = default;

int CFocusTalk::Init() {
  if (!m_hModule.Load(LibraryPath(kLibraryFile))) return 0;
  FT_OutputVoiceText = m_hModule.Function<decltype(FT_OutputVoiceText)>("FT_OutputVoiceText");
  FT_IsSoundBusy = m_hModule.Function<decltype(FT_IsSoundBusy)>("FT_IsSoundBusy");
  FT_StopSound = m_hModule.Function<decltype(FT_StopSound)>("FT_StopSound");
  FT_PauseSound = m_hModule.Function<decltype(FT_PauseSound)>("FT_PauseSound");
  FT_ChangeSoundMode = m_hModule.Function<decltype(FT_ChangeSoundMode)>("FT_ChangeSoundMode");
  return FT_OutputVoiceText && FT_IsSoundBusy && FT_StopSound && FT_PauseSound && FT_ChangeSoundMode;
}

int CFocusTalk::IsExecuting() { return IsProcessRunning(kProcessName) ? 1 : 0; }

std::string CFocusTalk::GetReaderName() { return "FocusTalk"; }

int CFocusTalk::Read(const char* text, const _ReadParm* parm) {
  if (!m_bActive || !m_bRead || !text || !*text) return 0;
  const int option = parm ? parm->nParam1 : 0;
  int sent = 0;
  if (!CallLibrary([&] { sent = FT_OutputVoiceText(text, option); })) return -1;
  if (WaitStart(1000) != 0) return -1;
  return sent ? 0 : -1;
}

int CFocusTalk::Stop() {
  if (!m_bActive) return 0;
  int stopped = 0;
  if (!CallLibrary([&] { stopped = FT_StopSound(); })) return -1;
  return stopped ? 0 : -1;
}

int CFocusTalk::WaitStart(int milliseconds) {
  return WaitLoop(true, milliseconds, [this] {
    DoEvents(0);
    return false;
  });
}

int CFocusTalk::WaitEnd(int milliseconds) {
  return WaitLoop(false, milliseconds, [this] {
    DoEvents(0);
    return false;
  });
}

int CFocusTalk::GetStatus() {
  if (!m_bActive) return 0;
  int status = 0;
  if (!CallLibrary([&] { status = FT_IsSoundBusy(); })) return 0;
  return status;
}

int CFocusTalk::SetRead(int on) {
  if (!m_bActive) return 0;
  const int previous = m_bRead;
  m_bRead = on;
  if (on) {
    if (!CallLibrary([&] { FT_PauseSound(0); })) return 0;
  } else {
    if (!CallLibrary([&] {
          FT_PauseSound(1);
          FT_StopSound();
        }))
      return 0;
  }
  return previous;
}

int CFocusTalk::GetRead() { return m_bRead; }
