#include "PrintProgressModel.h"

#include "TextHelpers.h"

std::string CPrintProgressModel::PageText(int page, int pageCount) {
  return FormatStdString("全%dページ中%dページ目を印刷しています。", pageCount, page);
}

bool CPrintProgressModel::ShouldSpeak(int page, int pageCount, std::int64_t nowMs) {
  const bool due = page <= 1 || page >= pageCount || !m_spoken || nowMs - m_lastSpokenMs >= kSpeakIntervalMs;
  if (due) {
    m_spoken = true;
    m_lastSpokenMs = nowMs;
  }
  return due;
}
