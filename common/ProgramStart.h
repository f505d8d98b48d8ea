// Starting another program of the suite and waiting until it is ready;
// version comparison; dotted outline numbers (1., 1.2., 1.2.3.).
//
// A program is ready once it listens on the local socket named after its mark
// (SayProgramReady, or the single-instance mark, which uses the same socket).
// A starter that wants the program in front sends "RAISE\n" there and gets
// "OK\n" back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class QLocalServer;

// How long StartProgram looks for the started program: rounds x interval.
struct StartWait {
  int rounds = 500;
  int intervalMs = 20;
};

// A file of this session in the runtime folder: "orlo-<kind>-<digest of
// name><suffix>"; "" when there is no usable runtime folder.
std::string RuntimeFileFor(const std::string& kind, const std::string& name, const std::string& suffix);
// The socket on which the program marked `mark` says it is ready; "" when
// there is no usable runtime folder.
std::string ProgramMarkSocketPath(const std::string& mark);

// Called by a started program once its main window is up: listens on its
// mark's socket and calls raise (on this thread's event loop) when a starter
// asks. Keep the result for the program's life; null when it cannot listen
// or another live program already holds the mark. A socket file left by a
// dead program is cleared.
std::unique_ptr<QLocalServer> SayProgramReady(const std::string& mark, std::function<void()> raise = {});

// Asks the program marked `mark` to raise its window; true when it answered.
bool AskProgramToRaise(const std::string& mark);

// When a process of that executable runs: with activate, asks the program
// announced under mark to raise its window; true either way. Otherwise
// starts it as RunProgram does.
bool StartOrActivateProgram(const std::string& mark, const std::string& exePath, const std::string& workingFolder,
                            const std::vector<std::string>& args, pid_t* pid, bool activate);

// Starts exePath with args in workingFolder unless a process of that
// executable (file name, letter case ignored) already runs (then
// *alreadyRunning is set), and waits until the program marked `mark` is
// ready, at most wait.rounds times wait.intervalMs. With activate, the ready
// program is asked to come to the front. False when the program cannot be
// started or does not get ready in time; a started program keeps running.
bool StartProgram(const std::string& mark, const std::string& exePath, const std::string& workingFolder,
                  const std::vector<std::string>& args, bool activate, bool* alreadyRunning, pid_t* pid = nullptr,
                  const StartWait& wait = StartWait());

// Compares dotted versions part by part, at most maxParts parts when
// maxParts > 0 and no more than the shorter has; a's number minus b's at the
// first difference, else 0.
int CompareVersion(const std::string& a, const std::string& b, int maxParts);

// Where the chart server's installation records its version for this user.
constexpr const char* kServerVersionKey = "SOFTWARE\\Orlo\\DovraServer4";
constexpr const char* kServerVersionValue = "Version";
// True when the recorded server version (a text of at most 19 characters)
// agrees with ownVersion in its first two numbers.
bool IsServerVersionMatch(const std::string& ownVersion);
// The same for this program's own product version.
bool IsServerVersionMatch();

// Outline codes: one trailing "." is dropped first, the result always ends
// with ".". Next: 1.2. gives 1.3., 3 gives 4.; Previous: never below 1;
// FirstChild: 1.2. gives 1.2.1. (not normalised first).
std::string NextSiblingNumber(const std::string& code);
std::string PreviousSiblingNumber(const std::string& code);
std::string FirstChildNumber(const std::string& code);
