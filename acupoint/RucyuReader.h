// The flow window's reader: one worker thread that speaks a text piece by
// piece (a piece ends at a blank or a line feed) and reports, after each
// piece, the position the caret moves to. Ended through an atomic stop flag
// together with the speech under way, so that ending it never waits for a
// whole piece to be spoken.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CRucyuReader {
 public:
  struct Voice {
    // Speaks a text after the speech under way and returns once it has been
    // spoken or speech was stopped.
    std::function<void(const std::string&)> speakAndWait;
    // Stops the speech under way at once.
    std::function<void()> stop;
  };
  // Called on the worker with the caret's new position; it must hand the
  // move to the window's thread without waiting for it.
  using CaretMove = std::function<void(int)>;

  CRucyuReader(Voice voice, CaretMove caretMove);
  ~CRucyuReader();
  CRucyuReader(const CRucyuReader&) = delete;
  CRucyuReader& operator=(const CRucyuReader&) = delete;

  // Ends a running worker, then reads text; offset: its position in the
  // window's text (positions count UTF-16 units, as the edit field does).
  void Start(const QString& text, int offset);
  // Sets the stop flag and stops the speech under way; the worker ends after
  // its current step. Does not wait.
  void RequestStop();
  // RequestStop, then waits until the worker has ended.
  void Stop();
  bool IsRunning() const { return m_running; }

  // The piece at the start of text: up to the first blank or line feed (the
  // whole text without one).
  static QString FirstPiece(const QString& text, bool* hasSeparator = nullptr);

 private:
  void Work(QString text, int offset);

  Voice m_voice;
  CaretMove m_caretMove;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_running{false};
  std::mutex m_joinLock;  // one thread starts or ends the worker at a time
  std::thread m_thread;
};
