// Driver of XP Reader (process "XPRD.exe", speech library libSOUNDP.so).
#pragma once

#include "DynamicLibrary.h"
#include "ScrReader.h"

class CXPReader : public CScrReader {
 public:
  CXPReader();
  ~CXPReader() override;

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

  static constexpr const char* kProcessName = "XPRD.exe";
  static constexpr const char* kLibraryFile = "libSOUNDP.so";

 private:
  int (*SoundMessage)(const char* text, int option) = nullptr;
  int (*SoundStatus)() = nullptr;
  void (*SoundPause)(int pause) = nullptr;
  int (*SoundModifyMode)(int mode) = nullptr;
  int (*SoundStop)() = nullptr;
  DynamicLibrary m_hModule;
};
