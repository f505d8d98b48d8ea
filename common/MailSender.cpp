/*
 * Hands a message to a mail program in one of two ways. With a mailer chosen, SendMail starts it
 * with just the recipient, joined to the switch that the map from MakeMaitoMap holds for it. With
 * none chosen, it looks for xdg-email on PATH, passes the copies, subject and body as well, and
 * polls for the exit code up to a time limit. The texts for the user go back in the MailOutcome;
 * nothing is shown here.
 */
#include "MailSender.h"

#include "Cp932.h"
#include "FileHelpers.h"
#include "ProgramHelpers.h"
#include "TextHelpers.h"
#include "Trace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

const char* const kMailtoTable =
    "MyMail3.exe,\"/mailto:\"\r\n"
    "WinBiff.exe,\"/m \"\r\n";

namespace {
// xdg-email encodes a plain address itself, but takes an argument that
// starts with "mailto:" as a finished URI whose "?" part could add headers
// and recipients; such a prefix is dropped so the address stays one address.
std::string plainAddress(std::string to) {
  while (to.rfind("mailto:", 0) == 0) to.erase(0, 7);
  return to;
}

// Runs the program and waits for its exit status: 0 and up is the exit
// code, -1 not started, -2 still running after waitMs (it is reaped later).
int runAndWait(const std::string& program, const std::vector<std::string>& args, int waitMs) {
  // The pointers borrow from program and args, which outlive the spawn call; the list must end
  // with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int status = 0;
    // WNOHANG returns at once while the program still runs, which leaves the loop free to watch
    // the deadline.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      // posix_spawn can succeed and the child still fail to load the program; it then exits with
      // 127, so that code counts as not started.
      if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
      // Ended by a signal, so there is no exit code; 255 makes SendMail report a failure.
      return 255;
    }
    if (r < 0 && errno != EINTR) return 255;
    if (std::chrono::steady_clock::now() >= deadline) {
      // A mail program that stays open with its window is fine.
      std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
}  // namespace

bool MakeMaitoMap(const std::string& table, MailtoMap& map) {
  map.clear();
  std::vector<std::string> lines;
  SplitStdString(table, "\n", lines);
  for (std::string line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks stand in as "." through the trimming split, so a switch keeps
    // its trailing blank.
    std::replace(line.begin(), line.end(), ' ', '.');
    std::vector<std::string> parts;
    SplitToArray(",", line, parts);
    // A line without a comma names no switch and is left out.
    if (parts.size() < 2) continue;
    std::string value;
    // For WinBiff.exe the part is now "/m." in quotes; dropping the quotes and turning the dot
    // back gives "/m " with its blank. The dots in the executable's name are left as they are.
    for (const char c : parts[1]) {
      if (c == '"') continue;
      value += c == '.' ? ' ' : c;
    }
    const std::string key = cp932::upperAscii(parts[0]);
    // Upper-case keys let MailerArguments find a mailer whatever the case of its path; a repeated
    // name keeps its last switch.
    map[key] = value;
    WriteTrace("[MakeMaitoMap] %s = <%s>\n", key.c_str(), value.c_str());
  }
  return true;
}

std::string GetDefaultMailCommand() {
  const char* path = std::getenv("PATH");
  std::vector<std::string> dirs;
  SplitStdString(path ? path : "/usr/bin:/bin", ":", dirs);
  for (const auto& d : dirs) {
    // An empty PATH element would otherwise make the candidate "/xdg-email" in the root folder.
    if (d.empty()) continue;
    const std::string candidate = d + "/xdg-email";
    struct stat st {};
    // The regular-file test is needed because a folder can pass X_OK too.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::string();
}

std::vector<std::string> MailerArguments(const std::string& mailerPath, const MailtoMap& map,
                                         const std::string& to) {
  const auto it = map.find(cp932::upperAscii(GetFileNameFromPath(mailerPath)));
  const std::string sw = it == map.end() ? "mailto:" : it->second;
  // "/m " gives two arguments, "/m" and the address; "/mailto:" gives one, with the address joined
  // on.
  if (!sw.empty() && sw.back() == ' ') {
    std::string trimmed = sw;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    return {trimmed, to};
  }
  return {sw + to};
}

std::vector<std::string> DefaultMailArguments(const MailMessage& m) {
  std::vector<std::string> args{"--utf8"};
  if (!m.cc.empty()) args.insert(args.end(), {"--cc", plainAddress(m.cc)});
  if (!m.bcc.empty()) args.insert(args.end(), {"--bcc", plainAddress(m.bcc)});
  if (!m.subject.empty()) args.insert(args.end(), {"--subject", m.subject});
  if (!m.body.empty()) args.insert(args.end(), {"--body", m.body});
  args.push_back(plainAddress(m.to));
  return args;
}

MailOutcome SendMail(const MailMessage& message, const std::string& mailerPath, const MailtoMap& map, int waitMs) {
  MailOutcome out;
  if (message.to.empty()) return out;

  // A chosen mailer that fails to start is reported as such; xdg-email is not tried in its place.
  if (!mailerPath.empty()) {
    if (RunProgram(mailerPath, std::string(), MailerArguments(mailerPath, map, message.to))) {
      out.sent = true;
      out.speech = "メーラを起動しています。";
    } else {
      WriteTrace("[CDovraApp::SendMail] メーラ起動エラー(%s)\n", mailerPath.c_str());
      out.message = "指定されているメーラを起動できませんでした。";
    }
    return out;
  }

  const std::string command = GetDefaultMailCommand();
  if (command.empty()) {
    out.message = "メーラが登録されていません。";
    return out;
  }
  const int rc = runAndWait(command, DefaultMailArguments(message), waitMs);
  if (rc == -1) WriteTrace("[CDovraApp::SendMail] メール送信　起動失敗\n");
  // -2 means the program was still open at the deadline, which counts as sent; -1 and other exit
  // codes go to the failure message.
  if (rc == 0 || rc == -2) {
    out.sent = true;
  } else {
    out.message = "メーラ起動に失敗しました。";
  }
  return out;
}
