// Starting programs and finding running ones. Every start passes an argument
// vector straight to the new process: no shell, no command line to split.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The first process of this user's session (IsInThisSession) whose
// executable file name equals exeName (letter case ignored); 0 when none.
pid_t FindProcessId(const std::string& exeName);
// The system's message for an error number.
std::string GetSystemErrorText(int code);

// Starts the program in workingFolder (the caller's when empty) with the
// arguments; the new process is not a child that needs reaping. Its id goes
// to *pid when given. False when it cannot be started.
bool RunProgram(const std::string& exePath, const std::string& workingFolder, const std::vector<std::string>& args,
                pid_t* pid = nullptr);

// Opens a file as the desktop does: a program file is started with the
// parameters, any other file is handed to xdg-open. On failure
// "<display name>が見つかりません。" is shown, or handed to *message when given
// for the caller to show.
bool ShellExecuteProgram(const std::string& displayName, const std::string& file, const std::string& folder,
                         const std::vector<std::string>& parameters, pid_t* pid = nullptr,
                         std::string* message = nullptr);

// Adds (add) or removes the entry that starts a program with the user's session.
void SetAutoStart(bool add, const std::string& valueName, const std::vector<std::string>& commandLine);
