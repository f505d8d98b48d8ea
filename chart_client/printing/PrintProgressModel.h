// What a print run says while it prints: the page it is at, of how many,
// and that it stopped. Speech keeps up with a fast printer by saying the
// first and the last page and otherwise at most one page every interval.
#pragma once

#include <cstdint>
#include <string>

class CPrintProgressModel {
 public:
  static constexpr std::int64_t kSpeakIntervalMs = 2000;
  static constexpr const char* kTitle = "印刷中";
  static constexpr const char* kStoppedText = "印刷を中止しました。";

  // "全%dページ中%dページ目を印刷しています。"
  static std::string PageText(int page, int pageCount);
  // Whether the page is said, at nowMs on a steady clock.
  bool ShouldSpeak(int page, int pageCount, std::int64_t nowMs);

 private:
  std::int64_t m_lastSpokenMs = 0;
  bool m_spoken = false;
};
