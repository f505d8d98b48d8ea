// The appointment client's end of the program link: hands one text at a time
// to the chart client through the 500-byte link block and its two events.
// Its waits keep the program's window working (they run the event loop).
#pragma once

#include <string>

#include "LinkShm.h"
#include "NamedEvent.h"

class CClientLinker {
 public:
  static constexpr int kReadyWaitMs = 30000;
  static constexpr int kNoWait = -1;
  static constexpr const char* kWriteFailed = "ソラベルとの通信に失敗しました。";

  CClientLinker();
  ~CClientLinker();
  CClientLinker(const CClientLinker&) = delete;
  CClientLinker& operator=(const CClientLinker&) = delete;

  // Creates or opens the two events and the block; the name is not used.
  bool Initialize(const std::string& name);
  // Whether the receiver is ready for a text, without waiting.
  bool IsReady();
  // Waits (up to the ready wait) for the receiver, writes the text (cut
  // between characters to 499 bytes of code page 932 when longer), signals
  // it, and with a wait other than kNoWait waits that long for the receiver
  // to be ready again. False when the receiver never became ready, the block
  // could not be written (with a message), or the wait ran out; false at
  // once for a send begun while another one waits.
  bool SendCommand(const std::string& text, int waitMs);
  void SetReady(bool ready);
  // How long SendCommand waits for the receiver before it writes.
  void SetReadyWait(int ms) { m_nReadyWaitMs = ms; }

 private:
  // Runs the event loop until the ready event is set or the time is up.
  bool WaitReady(int ms);

  CLinkShm m_shm;
  NamedEvent m_link;
  NamedEvent m_ready;
  int m_nReadyWaitMs = kReadyWaitMs;
  bool m_bSending = false;
};
