// The driver of one screen reader: loads its speech library and speaks,
// stops and waits through it. CScrFactory picks the driver of the reader
// that runs; programs reach it only through CVoiceReader.
#pragma once

#include "SpeechGuard.h"

#include <string>

// Optional parameters of Read: the first is the option word of the output
// call (XP Reader, FocusTalk) or, with the second, the kind and flag of
// PC-Talker's read call; the third is reserved.
struct _ReadParm {
  int nParam1 = 0;
  int nParam2 = 0;
  int nReserved = 0;
};

// Reader IDs, the same in every class.
enum ScrReaderId : int {
  kReaderNone = 0,
  kReaderXPReader = 1,
  kReaderPcTalkerXP = 2,
  kReaderPcTalkerVista = 3,
  kReaderPcTalker7 = 4,
  kReaderFocusTalk = 5,
  kReaderOrca = 6,
};

class CScrReader {
 public:
  virtual ~CScrReader();

  // Loads the speech library and resolves its entry points; TRUE when all
  // were found.
  virtual int Init() = 0;
  // TRUE when the screen reader's process runs.
  virtual int IsExecuting() = 0;
  virtual std::string GetReaderName() = 0;
  // Speaks a UTF-8 text; parm may be null.
  virtual int Read(const char* text, const _ReadParm* parm) = 0;
  virtual int Stop() = 0;
  // Waits until speech has begun / ended; a limit of 0 or less waits without limit.
  virtual int WaitStart(int milliseconds) = 0;
  virtual int WaitEnd(int milliseconds) = 0;
  // Non-zero while the speech library speaks.
  virtual int GetStatus() = 0;
  // Switches speech on or off; returns the previous switch.
  virtual int SetRead(int on) = 0;
  virtual int GetRead() = 0;
  // Lets the program handle what is waiting in its event queue, so that a
  // wait for speech keeps the program working.
  virtual void DoEvents(int remove);
  // Told of a fault inside a call of the speech library.
  virtual void OnError(const ScrFault* fault);
  // TRUE when the screen reader itself reads each control that gets the
  // focus, so the program must not read it a second time.
  virtual int ReadsFocus() { return 0; }

  int m_nReaderID = kReaderNone;
  int m_bActive = 0;  // may call the speech library
  int m_bRead = 1;    // speech switched on

 protected:
  explicit CScrReader(int readerId) : m_nReaderID(readerId) {}
  CScrReader(const CScrReader&) = delete;
  CScrReader& operator=(const CScrReader&) = delete;

  // Full path of a speech library that is shipped beside this library.
  static std::string LibraryPath(const std::string& fileName);

  // Runs one call into the speech library; on a fault the driver goes
  // inactive, OnError is told and false comes back.
  template <typename F>
  bool CallLibrary(F&& f) {
    ScrFault fault;
    if (speechguard::Guarded(f, fault)) return true;
    m_bActive = 0;
    OnError(&fault);
    return false;
  }

  // The wait loop shared by the drivers: polls GetStatus until it is
  // non-zero (untilBusy) or zero, the limit has passed, or stopEarly says so.
  // -1 when the speech library faulted meanwhile, else 0.
  template <typename StopEarly>
  int WaitLoop(bool untilBusy, int milliseconds, StopEarly stopEarly);
  static unsigned long long NowMs();
  static void Pause();
};

template <typename StopEarly>
int CScrReader::WaitLoop(bool untilBusy, int milliseconds, StopEarly stopEarly) {
  if (!m_bActive) return 0;
  const unsigned long long start = NowMs();
  for (;;) {
    const bool busy = GetStatus() != 0;
    if (!m_bActive) return -1;
    if (busy == untilBusy) break;
    if (milliseconds > 0 && NowMs() - start > static_cast<unsigned long long>(milliseconds)) break;
    if (stopEarly()) break;
    Pause();
  }
  return 0;
}
