/*
 * Words the progress text and paces how often it is spoken and shown, with separate timing for
 * each.
 */
#include "PrintProgressModel.h"

#include "TextHelpers.h"

std::string CPrintProgressModel::PageText(int page, int pageCount) {
  return FormatStdString("全%dページ中%dページ目を印刷しています。", pageCount, page);
}

bool CPrintProgressModel::Pacer::Due(int page, int pageCount, std::int64_t nowMs, std::int64_t intervalMs) {
  // With an interval of 2000 and a last announcement at 1000, a middle page at 2900 is skipped and
  // one at 3000 is due.
  const bool due = page <= 1 || page >= pageCount || !done || nowMs - lastMs >= intervalMs;
  if (due) {
    done = true;
    lastMs = nowMs;
  }
  return due;
}

bool CPrintProgressModel::ShouldSpeak(int page, int pageCount, std::int64_t nowMs) {
  return m_speech.Due(page, pageCount, nowMs, kSpeakIntervalMs);
}

bool CPrintProgressModel::ShouldShow(int page, int pageCount, std::int64_t nowMs) {
  return m_screen.Due(page, pageCount, nowMs, kShowIntervalMs);
}
