// Substitute of FocusTalk's speech library (libFocusTalkExt.so).
#include "SpeechEngine.h"

extern "C" {

int FT_OutputVoiceText(const char* text, int /*option*/) {
  speechengine::Speak(text);
  return 1;
}

int FT_IsSoundBusy() { return speechengine::IsBusy() ? 1 : 0; }

int FT_StopSound() {
  speechengine::Stop();
  return 1;
}

void FT_PauseSound(int pause) { speechengine::SetPaused(pause != 0); }

int FT_ChangeSoundMode(int /*mode*/) { return 1; }

}  // extern "C"
