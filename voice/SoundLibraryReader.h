// The driver of a screen reader whose speech library has the five calls XP
// Reader and FocusTalk share, under names of its own: speak a text with an
// option word, busy state, stop, pause, and speech mode. A driver whose
// speech goes out through code of this library binds the five calls itself
// instead of loading a library.
#pragma once

#include "DynamicLibrary.h"
#include "ScrReader.h"

class CSoundLibraryReader : public CScrReader {
 public:
  // The library's names of the five calls.
  struct EntryNames {
    const char* speak;
    const char* busy;
    const char* stop;
    const char* pause;
    const char* mode;
  };

  ~CSoundLibraryReader() override;

  int Init() override;
  int IsExecuting() override;
  std::string GetReaderName() override;
  int Read(const char* text, const _ReadParm* parm) override;
  int Stop() override;
  int WaitStart(int milliseconds) override;
  int WaitEnd(int milliseconds) override;
  int GetStatus() override;
  int SetRead(int on) override;
  int GetRead() override;

 protected:
  CSoundLibraryReader(int readerId, const char* processName, const char* libraryFile, const char* readerName,
                      const EntryNames& names);

  // The five calls, resolved by Init.
  int (*m_speak)(const char* text, int option) = nullptr;
  int (*m_busy)() = nullptr;
  int (*m_stop)() = nullptr;
  void (*m_pause)(int pause) = nullptr;
  int (*m_mode)(int mode) = nullptr;

 private:
  const char* m_processName;
  const char* m_libraryFile;
  const char* m_readerName;
  EntryNames m_names;
  DynamicLibrary m_hModule;
};
