/*
 * Works out which button a message box would answer by default, and lets a service without a
 * window trace the message and give that answer.
 */
#include "MessageService.h"

#include "Trace.h"

int IMessageService::DefaultButton(unsigned flags) {
  static constexpr int kButtons[][3] = {
      {kIdOk, kIdOk, kIdOk},              // OK
      {kIdOk, kIdCancel, kIdCancel},      // OK, Cancel
      {kIdAbort, kIdRetry, kIdIgnore},    // Abort, Retry, Ignore
      {kIdYes, kIdNo, kIdCancel},         // Yes, No, Cancel
      {kIdYes, kIdNo, kIdNo},             // Yes, No
      {kIdRetry, kIdCancel, kIdCancel},   // Retry, Cancel
  };
  const unsigned type = flags & kTypeMask;
  if (type >= sizeof kButtons / sizeof kButtons[0]) return kIdOk;
  // Flags 0x103 give type 3 and def 1, so No is answered; 0x204 falls on the repeated last button,
  // also No, and a def of 3 or more takes the first.
  const unsigned def = (flags & kDefMask) >> 8;
  return kButtons[type][def < 3 ? def : 0];
}

int CTraceMessageService::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  const int answer = DefaultButton(flags);
  WriteTrace("[CTraceMessageService::MessageBox] <%s> %s (%d)\n", caption.c_str(), text.c_str(), answer);
  return answer;
}
