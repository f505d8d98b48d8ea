#include "RucyuReader.h"

#include <chrono>

CRucyuReader::CRucyuReader(Voice voice, CaretMove caretMove)
    : m_voice(std::move(voice)), m_caretMove(std::move(caretMove)) {}

CRucyuReader::~CRucyuReader() { Stop(); }

QString CRucyuReader::FirstPiece(const QString& text, bool* hasSeparator) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != u' ' && text[end] != u'\n') ++end;
  if (hasSeparator) *hasSeparator = end < text.size();
  return text.left(end);
}

void CRucyuReader::Start(const QString& text, int offset) {
  Stop();
  std::lock_guard<std::mutex> guard(m_joinLock);
  // Cleared before the worker runs, so that a stop asked for right after
  // this start is never lost.
  m_stop = false;
  m_running = true;
  m_thread = std::thread(&CRucyuReader::Work, this, text, offset);
}

void CRucyuReader::RequestStop() {
  m_stop = true;
  if (m_voice.stop) m_voice.stop();
}

void CRucyuReader::Stop() {
  std::lock_guard<std::mutex> guard(m_joinLock);
  if (!m_thread.joinable()) return;
  // A piece handed to the speech just before the flag was seen is cut too:
  // speech is stopped again until the worker has gone.
  RequestStop();
  while (m_running) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (m_running && m_voice.stop) m_voice.stop();
  }
  m_thread.join();
}

void CRucyuReader::Work(QString text, int offset) {
  if (m_voice.stop) m_voice.stop();
  while (!text.isEmpty() && !m_stop) {
    bool separated = false;
    const QString piece = FirstPiece(text, &separated);
    if (!piece.isEmpty() && m_voice.speakAndWait) m_voice.speakAndWait(piece.toStdString());
    if (m_stop) break;
    text = separated ? text.mid(piece.size() + 1) : QString();
    offset += static_cast<int>(piece.size()) + 1;
    if (m_caretMove) m_caretMove(offset);
  }
  m_running = false;
}
