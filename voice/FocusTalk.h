// Driver of FocusTalk (process "FocusTalk.exe", speech library libFocusTalkExt.so).
#pragma once

#include "DynamicLibrary.h"
#include "ScrReader.h"

class CFocusTalk : public CScrReader {
 public:
  CFocusTalk();
  ~CFocusTalk() override;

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

  static constexpr const char* kProcessName = "FocusTalk.exe";
  static constexpr const char* kLibraryFile = "libFocusTalkExt.so";

 private:
  int (*FT_OutputVoiceText)(const char* text, int option) = nullptr;
  int (*FT_IsSoundBusy)() = nullptr;
  int (*FT_StopSound)() = nullptr;
  void (*FT_PauseSound)(int pause) = nullptr;
  int (*FT_ChangeSoundMode)(int mode) = nullptr;
  DynamicLibrary m_hModule;
};
