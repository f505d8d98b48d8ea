#include "ProcessList.h"

#include "Cp932.h"
#include "KnownFolders.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s;
  std::getline(in, s, '\0');
  return s;
}

// The process's real user. The owner of /proc/<pid> is root for a process
// that is not dumpable (one that changed its user, say), whoever runs it.
uid_t realUid(const std::string& base, uid_t fallback) {
  std::ifstream in(base + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Uid:", 0) != 0) continue;
    char* end = nullptr;
    const unsigned long uid = std::strtoul(line.c_str() + 4, &end, 10);
    return end != line.c_str() + 4 ? static_cast<uid_t>(uid) : fallback;
  }
  return fallback;
}

thread_local const ProcessSnapshot* t_snapshot = nullptr;

const std::vector<ProcessInfo>* CurrentSnapshot() { return t_snapshot ? &t_snapshot->Processes() : nullptr; }

}  // namespace

ProcessSnapshot::ProcessSnapshot() : m_processes(ReadProcesses()), m_previous(t_snapshot) { t_snapshot = this; }

ProcessSnapshot::~ProcessSnapshot() { t_snapshot = m_previous; }

std::string BaseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<ProcessInfo> ListProcesses() {
  if (const std::vector<ProcessInfo>* snapshot = CurrentSnapshot()) return *snapshot;
  return ReadProcesses();
}

std::vector<ProcessInfo> ReadProcesses() {
  std::vector<ProcessInfo> result;
  DIR* dir = ::opendir("/proc");
  if (!dir) return result;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string base = "/proc/" + name;
    struct stat st {};
    if (::stat(base.c_str(), &st) != 0) continue;
    ProcessInfo info;
    info.pid = static_cast<pid_t>(std::stol(name));
    info.uid = realUid(base, st.st_uid);
    info.name = readSmallFile(base + "/comm");
    while (!info.name.empty() && (info.name.back() == '\n' || info.name.back() == '\r')) info.name.pop_back();
    char buf[4096];
    const ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) info.exe.assign(buf, static_cast<std::size_t>(n));
    info.arg0 = readSmallFile(base + "/cmdline");
    result.push_back(std::move(info));
  }
  ::closedir(dir);
  return result;
}

namespace {
bool isNamed(const ProcessInfo& p, std::string_view name) {
  if (cp932::equalsNoCase(p.name, name)) return true;
  // comm is cut at 15 bytes; the exe and the first argument keep the whole name.
  if (!p.exe.empty() && cp932::equalsNoCase(BaseName(p.exe), name)) return true;
  return !p.arg0.empty() && cp932::equalsNoCase(BaseName(p.arg0), name);
}

// The value of a variable in the process's environment ("" when it has none
// such); false when the environment cannot be read.
bool environmentValue(pid_t pid, std::string_view name, std::string& value) {
  value.clear();
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  if (!in) return false;
  std::string entry;
  while (std::getline(in, entry, '\0')) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
      value = entry.substr(name.size() + 1);
      break;
    }
  }
  return true;
}

// A process with ORLO_READER_SCOPE in its environment sees only the
// processes that carry the same value: tests that run side by side, each
// with stand-in screen readers of its own, never see each other's readers.
bool inScope(const ProcessInfo& p) {
  const char* scope = std::getenv("ORLO_READER_SCOPE");
  // Stand-ins are started by the tests' own user: another user's process
  // counts as it would without a scope.
  if (!scope || !*scope || p.uid != ::getuid()) return true;
  std::string value;
  return environmentValue(p.pid, "ORLO_READER_SCOPE", value) && value == scope;
}
}  // namespace

bool IsInThisSession(const ProcessInfo& p) {
  if (p.uid != ::getuid()) return false;
  std::string value;
  if (!environmentValue(p.pid, "XDG_RUNTIME_DIR", value)) return false;
  const std::string own = RuntimeFolder();
  return !own.empty() && RuntimeFolderOf(value, p.uid) == own;
}

bool IsProcessRunning(std::string_view name) {
  const std::vector<ProcessInfo>* snapshot = CurrentSnapshot();
  const std::vector<ProcessInfo> read = snapshot ? std::vector<ProcessInfo>() : ListProcesses();
  for (const auto& p : snapshot ? *snapshot : read)
    if (isNamed(p, name) && inScope(p)) return true;
  return false;
}

bool IsProcessRunning(std::string_view name, uid_t owner) {
  const std::vector<ProcessInfo>* snapshot = CurrentSnapshot();
  const std::vector<ProcessInfo> read = snapshot ? std::vector<ProcessInfo>() : ListProcesses();
  for (const auto& p : snapshot ? *snapshot : read)
    if (p.uid == owner && isNamed(p, name) && inScope(p)) return true;
  return false;
}
