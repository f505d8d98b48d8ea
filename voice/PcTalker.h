// Driver of PC-Talker (process "PCTalker.exe", speech library
// libPCTKUSR.so). The version the library reports tells XP, Vista and 7 apart.
#pragma once

#include "DynamicLibrary.h"
#include "ScrReader.h"

class CPcTalker : public CScrReader {
 public:
  CPcTalker();
  ~CPcTalker() override;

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

  // Lets the program handle its pending events; TRUE when a key was pressed
  // or the left mouse button clicked meanwhile (the user wants to go on).
  // The input still reaches the program.
  int CheckEvents();

  static constexpr const char* kProcessName = "PCTalker.exe";
  static constexpr const char* kLibraryFile = "libPCTKUSR.so";
  static constexpr unsigned int kVersionVista = 0x08000000;
  static constexpr unsigned int kVersion7 = 0x09000000;
  static constexpr int kStatusReading = 0x20003;

 private:
  int WaitFor(bool untilBusy, int milliseconds);

  void (*PCTKSetStatus)(int code, int value, int reserved) = nullptr;
  void (*PCTKPRead)(const char* text, int kind, int flag) = nullptr;
  void (*PCTKVReset)() = nullptr;
  int (*PCTKGetVStatus)() = nullptr;
  int (*PCTKStatus)(int code) = nullptr;
  unsigned int (*PCTKGetVersion)() = nullptr;
  int (*SoundMessage)(const char* text, int option) = nullptr;
  DynamicLibrary m_hModule;
};
