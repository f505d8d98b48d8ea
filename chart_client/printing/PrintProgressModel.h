// What a print run says while it prints: the page it is at, of how many,
// and that it stopped. Speech keeps up with a fast printer by saying the
// first and the last page and otherwise at most one page every interval;
// the window shows the page the same way at a shorter interval, so that a
// run of a few hundred quick pages is not slowed by redrawing its count.
#pragma once

#include <cstdint>
#include <string>

class CPrintProgressModel {
 public:
  static constexpr std::int64_t kSpeakIntervalMs = 2000;
  static constexpr std::int64_t kShowIntervalMs = 100;
  static constexpr const char* kTitle = "印刷中";
  static constexpr const char* kStoppedText = "印刷を中止しました。";

  // "全%dページ中%dページ目を印刷しています。"
  static std::string PageText(int page, int pageCount);
  // Whether the page is said, at nowMs on a steady clock.
  bool ShouldSpeak(int page, int pageCount, std::int64_t nowMs);
  // Whether the page is shown, at nowMs on a steady clock.
  bool ShouldShow(int page, int pageCount, std::int64_t nowMs);

 private:
  // One announcement of the page, by speech or on the screen.
  struct Pacer {
    std::int64_t lastMs = 0;
    bool done = false;
    bool Due(int page, int pageCount, std::int64_t nowMs, std::int64_t intervalMs);
  };
  Pacer m_speech;
  Pacer m_screen;
};
