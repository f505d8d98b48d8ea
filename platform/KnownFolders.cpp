#include "KnownFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string stripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// An XDG variable counts only when it holds an absolute path.
std::string absoluteEnv(const char* name) {
  std::string v = env(name);
  return (!v.empty() && v.front() == '/') ? stripSlash(v) : std::string();
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: "$HOME/..." or an absolute
// path in double quotes.
std::string documentsFromUserDirs() {
  std::ifstream in(ConfigFolder() + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    const std::string prefix = "XDG_DOCUMENTS_DIR=";
    if (line.compare(i, prefix.size(), prefix) != 0) continue;
    std::string v = line.substr(i + prefix.size());
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
    v = v.substr(1, v.size() - 2);
    std::string out;
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (v[k] == '\\' && k + 1 < v.size()) out += v[++k];
      else out += v[k];
    }
    if (out.starts_with("$HOME")) out = HomeFolder() + out.substr(5);
    if (out.empty() || out.front() != '/') return {};
    return stripSlash(out);
  }
  return {};
}

}  // namespace

std::string HomeFolder() {
  std::string home = env("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  return stripSlash(home);
}

std::string DocumentsFolder() {
  if (std::string v = absoluteEnv("XDG_DOCUMENTS_DIR"); !v.empty()) return v;
  if (std::string v = documentsFromUserDirs(); !v.empty()) return v;
  return HomeFolder() + "/Documents";
}

std::string AppDataFolder() {
  if (std::string v = absoluteEnv("XDG_DATA_HOME"); !v.empty()) return v;
  return HomeFolder() + "/.local/share";
}

std::string ConfigFolder() {
  if (std::string v = absoluteEnv("XDG_CONFIG_HOME"); !v.empty()) return v;
  return HomeFolder() + "/.config";
}

namespace {
// XDG_RUNTIME_DIR's value when it is an absolute path to a folder, else "".
std::string xdgRuntimeFolder(const std::string& value) {
  if (value.empty() || value.front() != '/') return {};
  const std::string v = stripSlash(value);
  struct stat st {};
  return ::stat(v.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? v : std::string();
}

std::string fallbackRuntimeFolder(unsigned euid) { return "/tmp/orlo-" + std::to_string(euid); }
}  // namespace

std::string RuntimeFolderOf(const std::string& xdgRuntimeDir, unsigned euid) {
  const std::string xdg = xdgRuntimeFolder(xdgRuntimeDir);
  return xdg.empty() ? fallbackRuntimeFolder(euid) : xdg;
}

std::string RuntimeFolder() {
  if (std::string v = xdgRuntimeFolder(env("XDG_RUNTIME_DIR")); !v.empty()) return v;
  // The effective id owns what we create and is what access is checked
  // against.
  const uid_t uid = ::geteuid();
  const std::string dir = fallbackRuntimeFolder(uid);
  ::mkdir(dir.c_str(), 0700);
  // Someone else may have made the name first in the shared /tmp: use it only
  // when it is our own real folder. Only we can have opened it to others;
  // it is closed again.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid) return {};
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return {};
  return dir;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

std::string ShippedDataFolder() {
  if (std::string v = env("ORLO_DATA_DIR"); !v.empty()) return stripSlash(v);
  return ExecutableFolder() + "/data";
}
