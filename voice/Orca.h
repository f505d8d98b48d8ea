// Driver of Orca, the screen reader of the Linux desktop (a process "orca"
// of this user). It speaks through speech-dispatcher directly, as messages,
// so that the program's speech and Orca's own wait their turn instead of
// cutting each other off, and a stop ends only this program's speech. Orca
// reads each control that gets the focus itself, from the control's
// accessible name, role and value, so the driver leaves focus reading to it.
#pragma once

#include "SoundLibraryReader.h"

class COrca : public CSoundLibraryReader {
 public:
  COrca();
  ~COrca() override;

  // The calls go to this library's own speech-dispatcher connection.
  int Init() override;
  // Only the user's own Orca reads this program's windows.
  int IsExecuting() override;
  int ReadsFocus() override { return 1; }

  static constexpr const char* kProcessName = "orca";
};
