// What the substitute screen-reader speech libraries and the Orca driver
// share: speech through speech-dispatcher when it runs, a busy state, and a
// record of what they were asked to say. Each library that holds it has one
// engine, with one speech-dispatcher connection.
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

// How speech-dispatcher weighs a text against what other programs say:
// Text gives way to any later speech; Message waits its turn and is cut by
// no other program's speech.
enum class Priority { Text, Message };

// Speaks a UTF-8 text after the speech already queued.
void Speak(const char* text, Priority priority = Priority::Text);
// Stops and drops all speech of this connection; other programs' speech
// goes on.
void Stop();
void SetPaused(bool paused);
bool IsBusy();

}  // namespace speechengine
