// Substitute of XP Reader's speech library (libSOUNDP.so).
#include "SpeechEngine.h"

extern "C" {

int SoundMessage(const char* text, int /*option*/) {
  speechengine::Speak(text);
  return 1;
}

int SoundStatus() { return speechengine::IsBusy() ? 1 : 0; }

void SoundPause(int pause) { speechengine::SetPaused(pause != 0); }

int SoundModifyMode(int /*mode*/) { return 1; }

int SoundStop() {
  speechengine::Stop();
  return 1;
}

}  // extern "C"
