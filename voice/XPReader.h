// Driver of XP Reader (process "XPRD.exe", speech library libSOUNDP.so).
#pragma once

#include "SoundLibraryReader.h"

class CXPReader : public CSoundLibraryReader {
 public:
  CXPReader();
  ~CXPReader() override;

  static constexpr const char* kProcessName = "XPRD.exe";
  static constexpr const char* kLibraryFile = "libSOUNDP.so";
};
