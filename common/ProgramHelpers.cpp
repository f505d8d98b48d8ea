/*
 * Finds running programs of this user, starts new ones detached through QProcess, and opens files
 * the way a desktop does. ShellExecuteProgram sorts its target into program, other file or folder,
 * and ends in RunProgram for each of them. A missing target and a failed start lead to the same
 * message.
 */
#include "ProgramHelpers.h"

#include "FileHelpers.h"
#include "MessageBoxService.h"
#include "ProcessList.h"
#include "Registry.h"

#include <QProcess>
#include <QStringList>

#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QStringList toQt(const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  return list;
}

bool isProgramFile(const std::string& path) {
  // The regular-file test matters because folders usually carry the execute bit too; without it a
  // folder would be started instead of opened.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
}  // namespace

pid_t FindProcessId(const std::string& exeName) {
  const uid_t uid = ::getuid();
  for (const ProcessInfo& p : ListProcesses()) {
    if (p.uid != uid) continue;
    // The executable's base name covers names over 15 bytes, which comm cuts short.
    const std::string exe = p.exe.empty() ? std::string() : BaseName(p.exe);
    // comm holds at most 15 bytes of the name.
    const bool byComm = !p.name.empty() && exeName.size() <= 15 && ::strcasecmp(p.name.c_str(), exeName.c_str()) == 0;
    if (!byComm && (exe.empty() || ::strcasecmp(exe.c_str(), exeName.c_str()) != 0)) continue;
    // A copy in another login session is out of reach: its link block, mark
    // and lock are that session's, so it can neither be raised nor linked.
    if (IsInThisSession(p)) return p.pid;
  }
  return 0;
}

std::string GetSystemErrorText(int code) {
  std::string text = std::strerror(code);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

bool RunProgram(const std::string& exePath, const std::string& workingFolder, const std::vector<std::string>& args,
                pid_t* pid) {
  qint64 id = 0;
  const bool ok = QProcess::startDetached(QString::fromStdString(exePath), toQt(args),
                                          QString::fromStdString(workingFolder), &id);
  // On failure *pid keeps its old value, so a caller that reads it regardless must set it
  // beforehand.
  if (ok && pid) *pid = static_cast<pid_t>(id);
  return ok;
}

bool ShellExecuteProgram(const std::string& displayName, const std::string& file, const std::string& folder,
                         const std::vector<std::string>& parameters, pid_t* pid, std::string* message) {
  bool ok = false;
  if (isProgramFile(file)) {
    ok = RunProgram(file, folder, parameters, pid);
  } else if (FileExists(file) || FolderExists(file)) {
    // The id handed back here is that of xdg-open, not of the application that ends up showing the
    // file.
    ok = RunProgram("xdg-open", folder, {file}, pid);
  }
  if (!ok) {
    const std::string text = displayName + "が見つかりません。";
    if (message)
      *message = text;
    else
      ZvMessageBox(nullptr, text);
  }
  return ok;
}

void SetAutoStart(bool add, const std::string& valueName, const std::vector<std::string>& commandLine) {
  if (add) {
    SetAutostart(valueName, commandLine);
  } else {
    RemoveAutostart(valueName);
  }
}
