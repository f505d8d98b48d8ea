// One request on its way from its frame to its answer, run in steps: the
// verb's handler, then whatever the handler leaves to follow
// (CVerbContext::Then). A step that gave way to another program's lock is
// put back to where it began and run again later; the steps before it stay
// done.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "VerbTable.h"

class CSVRClientSocket;

class CRequestRun {
 public:
  // The answers' codes for a failed database operation, for memory that
  // ran out, and for a request that cannot be read.
  static constexpr int kErrDatabase = 1;
  static constexpr int kErrMemory = 2;
  static constexpr int kErrMalformedRequest = kErrDatabase;

  // text and block must outlive the run unless KeepFrame is called.
  CRequestRun(const CVerbTable& verbs, const char* traceName, CSVRClientSocket* socket, bool admin,
              const std::string& text, const std::string* block);
  ~CRequestRun();
  CRequestRun(const CRequestRun&) = delete;
  CRequestRun& operator=(const CRequestRun&) = delete;

  // Runs the next step; a failure of the step (a database error, a request
  // that cannot be read) becomes the answer as the server gives it.
  void RunStep();
  // Forgets what the step just run did to the answer: it runs again.
  void UndoStep();
  bool Done() const { return m_done; }
  // Whether the verb's own step is done (and stored): what is left are the
  // steps it left to follow.
  bool PastFirstStep() const { return !m_firstStep; }
  const std::string& Answer() const { return m_answer; }
  // Hands the answer over (a large one is not copied again to be sent) and
  // drops what the steps held to make it.
  std::string TakeAnswer();
  // False after an answer for a failure the request did not ask for.
  bool Normal() const { return m_normal; }

  // Takes copies of the text and block, for a run that goes on after the
  // frame is gone.
  void KeepFrame();
  CSVRClientSocket* Socket() const { return m_socket; }
  // The client is gone: the request is not run any more.
  void ForgetSocket() { m_socket = nullptr; }
  const std::string& Text() const { return *m_text; }

  // Until when the request waits for a lock, counted from its first step;
  // when it runs again, and how often it met the lock so far.
  std::chrono::steady_clock::time_point waitUntil{};
  std::chrono::steady_clock::time_point nextTry{};
  int tries = 0;

 private:
  void Finish(bool ok, int code, const std::string& body, bool normal);

  const CVerbTable& m_verbs;
  const char* m_traceName;
  CSVRClientSocket* m_socket;
  bool m_admin;
  const std::string* m_text;
  const std::string* m_block;
  std::string m_ownText;
  std::optional<std::string> m_ownBlock;
  std::unique_ptr<CVerbContext> m_ctx;
  // The step to run next, and the one run last (for UndoStep).
  VerbHandler m_next;
  VerbHandler m_current;
  bool m_firstStep = true;
  bool m_lastWasFirst = true;
  // The answer as it stood before the step run last.
  bool m_savedOk = true;
  int m_savedCode = 0;
  std::string m_savedBody;
  bool m_done = false;
  bool m_normal = true;
  std::string m_answer;
};
