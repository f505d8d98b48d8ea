// What the foundation asks of the program it runs in. Each program sets one
// context at start-up and keeps it for its whole life; libraries never include
// a program's header, they ask this interface instead.
#pragma once

#include <string>

class CLogFile;

class IAppContext {
 public:
  virtual ~IAppContext() = default;
  // The program's trace log, or null while tracing is off.
  virtual CLogFile* TraceLog() { return nullptr; }
  // The program's fixed message for a result code ("" for 0).
  virtual std::string GetErrorText(int code);
  // The product name spoken and shown in titles.
  virtual std::string ProductName() { return std::string(); }
};

// The context of this process; a default one (no log) until a program sets its own.
IAppContext& AppContext();
// Sets the process's context; the object must outlive every later call.
// Passing null restores the default.
void SetAppContext(IAppContext* context);
