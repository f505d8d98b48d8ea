// Driver of FocusTalk (process "FocusTalk.exe", speech library libFocusTalkExt.so).
#pragma once

#include "SoundLibraryReader.h"

class CFocusTalk : public CSoundLibraryReader {
 public:
  CFocusTalk();
  ~CFocusTalk() override;

  static constexpr const char* kProcessName = "FocusTalk.exe";
  static constexpr const char* kLibraryFile = "libFocusTalkExt.so";
};
