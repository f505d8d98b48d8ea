// What the substitute screen-reader speech libraries share: speech through
// speech-dispatcher when it runs, a busy state, and a record of what they
// were asked to say.
//
// Environment:
//   ORLO_SPEECH_LOG      file to which every spoken text and every stop
//                        ("[STOP]") is appended, one line each
//   ORLO_SPEECH_BUSY_MS  how long each speech counts as under way, instead
//                        of asking speech-dispatcher
//   ORLO_SPEECH_CRASH    "1": the next speak call raises SIGSEGV;
//                        "throw": it throws a C++ exception
//   ORLO_PCTALKER_VERSION  the version the PC-Talker library reports
//                        (hex with 0x, or decimal)
#pragma once

namespace speechengine {

// Speaks a UTF-8 text after the speech already queued.
void Speak(const char* text);
// Stops and drops all speech.
void Stop();
void SetPaused(bool paused);
bool IsBusy();

}  // namespace speechengine
