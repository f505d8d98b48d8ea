/*
 * Adds no behaviour of its own: it only gives CSoundLibraryReader the ID, process, library and
 * function names.
 */
#include "FocusTalk.h"

CFocusTalk::CFocusTalk()
    : CSoundLibraryReader(kReaderFocusTalk, kProcessName, kLibraryFile, "FocusTalk",
                          {"FT_OutputVoiceText", "FT_IsSoundBusy", "FT_StopSound", "FT_PauseSound",
                           "FT_ChangeSoundMode"}) {}

CFocusTalk::~CFocusTalk() = default;
