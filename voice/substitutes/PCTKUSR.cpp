// Substitute of PC-Talker's speech library (libPCTKUSR.so).
#include "SpeechEngine.h"

#include <cstdlib>

namespace {
// Reported when ORLO_PCTALKER_VERSION does not say otherwise: PC-Talker 7.
constexpr unsigned int kDefaultVersion = 0x09000000;
// PCTKSetStatus code that switches the reader's own reading off (1) and on (0).
constexpr int kStatusReading = 0x20003;
int g_readingOff = 0;
}  // namespace

extern "C" {

void PCTKSetStatus(int code, int value, int /*reserved*/) {
  if (code == kStatusReading) g_readingOff = value;
}

void PCTKPRead(const char* text, int /*kind*/, int /*flag*/) { speechengine::Speak(text); }

void PCTKVReset() { speechengine::Stop(); }

int PCTKGetVStatus() { return speechengine::IsBusy() ? 1 : 0; }

int PCTKStatus(int code) { return code == kStatusReading ? g_readingOff : 0; }

unsigned int PCTKGetVersion() {
  const char* v = std::getenv("ORLO_PCTALKER_VERSION");
  if (!v || !*v) return kDefaultVersion;
  char* end = nullptr;
  const unsigned long version = std::strtoul(v, &end, 0);
  return end && *end == '\0' ? static_cast<unsigned int>(version) : kDefaultVersion;
}

int SoundMessage(const char* text, int /*option*/) {
  speechengine::Speak(text);
  return 1;
}

}  // extern "C"
