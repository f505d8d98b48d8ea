/*
 * Keeps typed values in one ini file per key under the configuration folder, and manages the
 * session's autostart entries in a folder beside it. A RegistryKey works out its path once, at
 * construction; an empty path marks an unusable key, for which reads give no value and writes
 * fail. Setters check the name, make the file through Create, then store the value behind a type
 * tag, which the getters match before they decode. The object holds only the path, no values. The
 * autostart functions use the same file-name encoding, and the presence of the desktop entry is
 * the "on" state.
 */
#include "Registry.h"

#include "Cp932.h"
#include "IniFile.h"
#include "KnownFolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kValues = "Values";
constexpr std::string_view kTextTag = "sz:";
constexpr std::string_view kNumberTag = "dword:";
// Large enough for any value the registry allows in a string we keep.
constexpr std::size_t kReadBuffer = 1 << 16;

std::string percent(unsigned char c) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%%%02X", c);
  return buf;
}

// A name safe as one part of a file name, distinct for distinct names.
std::string encodeForFile(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // "%" is itself encoded, which keeps results distinct: "a/b" gives "a%2Fb", while "a%2Fb"
    // gives "a%252Fb". A dot is encoded only in first place, so ".." cannot result.
    const bool unsafe = c < 0x20 || c == 0x7F || c == '%' || c == '/' || c == '\\' || c == ':' || c == '*' ||
                        c == '?' || c == '"' || c == '<' || c == '>' || c == '|' || (i == 0 && c == '.');
    out += unsafe ? percent(c) : std::string(1, static_cast<char>(c));
  }
  return out;
}

bool validValueName(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t')
    return false;
  return name.find_first_of("=\r\n[;#") == std::string_view::npos;
}

// String values of a desktop entry escape backslashes and line breaks.
std::string escapeDesktopString(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Empty parts are skipped, so "\SOFTWARE\\Orlo\" and "SOFTWARE\Orlo" both give
// "software%5Corlo.ini". The "%5C" joint cannot come from inside a part, because parts are split
// at each backslash and a literal "%" becomes "%25".
std::string RegistryFileName(std::string_view keyPath) {
  std::string joined;
  std::size_t pos = 0;
  while (pos <= keyPath.size()) {
    std::size_t end = keyPath.find('\\', pos);
    if (end == std::string_view::npos) end = keyPath.size();
    std::string part(keyPath.substr(pos, end - pos));
    if (!part.empty()) {
      part = cp932::lowerAscii(part);
      if (!joined.empty()) joined += "%5C";
      joined += encodeForFile(part);
    }
    pos = end + 1;
  }
  // With ".ini" added the name has at most 244 bytes, below the 255 that common Linux file systems
  // allow.
  if (joined.empty() || joined.size() > 240) return {};
  return joined + ".ini";
}

RegistryKey::RegistryKey(std::string_view keyPath) {
  const std::string name = RegistryFileName(keyPath);
  if (!name.empty()) path_ = ConfigFolder() + "/Orlo/" + name;
}

bool RegistryKey::Exists() const {
  if (path_.empty()) return false;
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RegistryKey::Create() {
  if (path_.empty()) return false;
  if (Exists()) return true;
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  // Without O_TRUNC, a file that another process makes after the Exists check keeps its contents.
  // A folder that could not be made shows up here, as open then fails.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::string> RegistryKey::GetString(std::string_view name) const {
  if (path_.empty() || !validValueName(name)) return std::nullopt;
  // The stored text sits in quotes so that blanks at its ends survive.
  const std::string raw = ini::GetProfileString(path_, kValues, name, "", kReadBuffer);
  // A missing value reads as the empty default, which lacks the tag, so it gives none just as a
  // number does. A stored empty text still has its tag and quotes and gives "".
  if (!raw.starts_with(kTextTag)) return std::nullopt;
  std::string v = raw.substr(kTextTag.size());
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

std::optional<std::uint32_t> RegistryKey::GetDword(std::string_view name) const {
  if (path_.empty() || !validValueName(name)) return std::nullopt;
  const std::string raw = ini::GetProfileString(path_, kValues, name, "", kReadBuffer);
  if (!raw.starts_with(kNumberTag)) return std::nullopt;
  const std::string digits = raw.substr(kNumberTag.size());
  // Eight hex digits fill 32 bits, so v cannot overflow below. "dword:1f" gives 1 * 16 + 15 = 31.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * 16u + static_cast<std::uint32_t>(d);
  }
  return v;
}

bool RegistryKey::SetString(std::string_view name, std::string_view value) {
  // The checks run before Create, so a refused name or text leaves no new file behind.
  if (!validValueName(name) || value.find_first_of("\r\n") != std::string_view::npos || !Create()) return false;
  return ini::WriteProfileString(path_, kValues, name, std::string(kTextTag) + "\"" + std::string(value) + "\"");
}

bool RegistryKey::SetDword(std::string_view name, std::uint32_t value) {
  if (!validValueName(name) || !Create()) return false;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", value);
  return ini::WriteProfileString(path_, kValues, name, std::string(kNumberTag) + buf);
}

bool RegistryKey::DeleteValue(std::string_view name) {
  if (path_.empty() || !validValueName(name)) return false;
  // A key without a file has no value to delete; that counts as success and makes no file.
  if (!Exists()) return true;
  return ini::DeleteProfileKey(path_, kValues, name);
}

std::string DesktopExecLine(const std::vector<std::string>& argv) {
  // Exec quoting first, then the general string escapes over the whole line.
  static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += ' ';
    std::string a;
    for (char c : arg) {
      if (c == '%') a += "%%";  // field codes start with "%"
      else a += c;
    }
    // An empty argument needs the quotes too, or it would vanish from the line.
    if (a.empty() || a.find_first_of(reserved) != std::string::npos) {
      std::string q = "\"";
      for (char c : a) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        q += c;
      }
      q += '"';
      a = std::move(q);
    }
    line += a;
  }
  // Backslashes double a second time here: the argument a\b is quoted as "a\\b" and leaves as
  // "a\\\\b".
  return escapeDesktopString(line);
}

std::string AutostartFilePath(std::string_view name) {
  if (name.empty()) return {};
  const std::string file = encodeForFile(name);
  if (file.size() > 200) return {};
  return ConfigFolder() + "/autostart/" + file + ".desktop";
}

bool SetAutostart(std::string_view name, const std::vector<std::string>& argv) {
  const std::string path = AutostartFilePath(name);
  if (path.empty() || argv.empty() || argv.front().empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  // The entry shows the name as given, not its file-name form; escaping keeps a line break in it
  // from starting a new entry line.
  text += "Name=" + escapeDesktopString(name) + "\n";
  text += "Exec=" + DesktopExecLine(argv) + "\n";
  text += "Terminal=false\n";
  text += "X-GNOME-Autostart-enabled=true\n";
  return ini::ReplaceFileContents(path, text);
}

bool RemoveAutostart(std::string_view name) {
  const std::string path = AutostartFilePath(name);
  if (path.empty()) return false;
  // An entry that is already gone counts as removed, so repeated calls succeed.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool IsAutostart(std::string_view name) {
  const std::string path = AutostartFilePath(name);
  struct stat st {};
  // Only the presence of a regular file counts; the entry's contents are not read.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
