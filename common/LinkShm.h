// The program link: one 500-byte block through which the appointment client
// hands the chart client a text, with the two events around it ("a text is
// waiting" and "the reader is ready for a text").
//
// The block holds the text in code page 932 followed by a zero byte and zero
// bytes up to its end. The reader holds the ready event (NamedEvent::Hold)
// for its life, so "ready" falls by itself when the reader ends or dies.
#pragma once

#include "Shm.h"

#include <array>
#include <string>
#include <string_view>

class CLinkShm {
 public:
  static constexpr const char* kLinkName = "Shm_Link_Dovra";
  static constexpr int kLinkSize = 500;
  // Set by the sender when a text waits in the block.
  static constexpr const char* kEventLink = "Event_Link_Dovra";
  // Set by the reader while it can take a text.
  static constexpr const char* kEventReady = "Event_Ready_Link";

  using Block = std::array<char, kLinkSize>;

  CLinkShm() = default;
  virtual ~CLinkShm();
  CLinkShm(const CLinkShm&) = delete;
  CLinkShm& operator=(const CLinkShm&) = delete;

  // Creates the block or attaches to it; either program may come first.
  bool Create();
  // Copies the 500 bytes out under the mutex; false, with the destination
  // untouched, when the block cannot be locked.
  bool Read(char* destination);
  // Copies 500 bytes in under the mutex.
  bool Write(const char* source);

  // A cleared block with the text in code page 932 and its zero byte; a text
  // of more than 499 bytes is cut between characters to fit.
  static Block MakeBlock(std::string_view utf8Text);
  // The text of a block as UTF-8: the bytes up to the first zero byte, never
  // more than the 500 bytes.
  static std::string BlockText(const char* block);

 private:
  CShm m_shm;
};
