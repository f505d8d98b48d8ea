#include "IniFile.h"

#include "Cp932.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ini {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// A value wholly enclosed in matching quotes reads without them.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

struct Line {
  enum Kind { Other, Section, Key } kind = Other;
  std::string text;                  // the line as read (UTF-8), without its end
  std::optional<std::string> raw;    // the line's bytes, for a line that did not decode
  std::string name;                  // section or key name, trimmed
  std::optional<std::string> value;  // key value, trimmed; none for a key line without "="
};

struct Document {
  std::vector<Line> lines;
  std::string eol = "\n";
  bool bom = false;
};

Line parseLine(std::string text) {
  Line line;
  std::string_view t = trim(text);
  if (!t.empty() && t.front() == '[') {
    std::string_view inner = t.substr(1);
    const auto close = inner.find(']');
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    line.kind = Line::Section;
    line.name = std::string(trim(inner));
  } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
    line.kind = Line::Key;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) {
      line.name = std::string(t);
    } else {
      line.name = std::string(trim(t.substr(0, eq)));
      line.value = std::string(trim(t.substr(eq + 1)));
    }
  }
  line.text = std::move(text);
  return line;
}

Document load(const std::string& path) {
  Document doc;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return doc;
  std::string bytes;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    doc.bom = true;
    bytes.erase(0, 3);
  }
  if (bytes.find("\r\n") != std::string::npos) doc.eol = "\r\n";
  // Line by line: one value written in code page 932 by other software
  // must not make the UTF-8 lines around it read as code page 932. Line
  // ends are single bytes that no code page 932 character holds.
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::size_t stop = end;
    if (stop > pos && bytes[stop - 1] == '\r') --stop;
    std::string raw = bytes.substr(pos, stop - pos);
    bool decoded = true;
    Line line = parseLine(cp932::isValidUtf8(raw) ? raw : cp932::toUtf8(raw, &decoded));
    if (!decoded) line.raw = std::move(raw);
    doc.lines.push_back(std::move(line));
    pos = end + 1;
  }
  return doc;
}

// Calls f(index) for every key line named key inside every block of section.
template <typename F>
void forEachKey(const Document& doc, std::string_view section, std::string_view key, F&& f) {
  bool inSection = false;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const Line& l = doc.lines[i];
    if (l.kind == Line::Section) {
      inSection = sameName(l.name, section);
    } else if (inSection && l.kind == Line::Key && sameName(l.name, key)) {
      if (!f(i)) return;
    }
  }
}

// Replaces the file with the document, so readers see either the old or
// the new file, never a half one.
bool save(const std::string& path, const Document& doc) {
  std::string out;
  if (doc.bom) out += "\xEF\xBB\xBF";
  // A line that did not decode keeps its bytes: its decoded form holds
  // replacement characters where the user's text was.
  for (const Line& l : doc.lines) {
    out += l.raw ? *l.raw : l.text;
    out += doc.eol;
  }
  return ReplaceFileContents(path, out);
}

// The file a write goes to: the target of a symbolic link, else the path.
std::string writeTarget(const std::string& path) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path target = fs::canonical(path, ec);
    if (!ec) return target.string();
  }
  return path;
}

// Holds an exclusive lock on the file's folder while a write reads, changes
// and replaces the file, so that two writers do not lose each other's keys.
class FolderLock {
 public:
  explicit FolderLock(const std::string& file) {
    std::string dir = fs::path(file).parent_path().string();
    if (dir.empty()) dir = ".";
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The replacement character is what reading leaves for bytes that did not
// decode; writing it would replace the user's bytes with it for good.
bool holdsUndecoded(std::string_view s) { return s.find("\xEF\xBF\xBD") != std::string_view::npos; }

// Names that the file could not give back as written are refused rather
// than written into a line that would read differently.
bool validSection(std::string_view s) { return !hasLineBreak(s) && s.find(']') == std::string_view::npos; }
bool validKey(std::string_view k) {
  const std::string_view t = trim(k);
  return !t.empty() && !hasLineBreak(k) && k.find('=') == std::string_view::npos && t.front() != '[' &&
         t.front() != ';' && t.front() != '#';
}

}  // namespace

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
  static std::atomic<unsigned> tempCounter{0};
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

Profile::Profile(const std::string& path) {
  const Document doc = load(path);
  Keys* current = nullptr;  // keys above the first section belong to none
  for (const Line& l : doc.lines) {
    if (l.kind == Line::Section) {
      const auto [it, added] = m_byName.emplace(lowerName(l.name), m_names.size());
      if (added) {
        m_names.push_back(l.name);
        m_sections.emplace_back();
      }
      current = &m_sections[it->second];
    } else if (l.kind == Line::Key && current) {
      // The first line of a key, in whichever block of the section, decides.
      if (current->byName.emplace(lowerName(l.name), current->inOrder.size()).second)
        current->inOrder.push_back(
            {l.name, l.value ? std::optional<std::string>(std::string(unquote(*l.value))) : std::nullopt});
    }
  }
}

const Profile::Keys* Profile::FindSection(std::string_view section) const {
  const auto it = m_byName.find(lowerName(trim(section)));
  return it == m_byName.end() ? nullptr : &m_sections[it->second];
}

const Profile::Key* Profile::FindKey(std::string_view section, std::string_view key) const {
  const Keys* keys = FindSection(section);
  if (!keys) return nullptr;
  const auto it = keys->byName.find(lowerName(trim(key)));
  return it == keys->byName.end() ? nullptr : &keys->inOrder[it->second];
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view def,
                               std::size_t bufferSize) const {
  if (bufferSize == 0) return std::string();
  const Key* k = FindKey(section, key);
  return cp932::cutToBytes(k && k->value ? std::string_view(*k->value) : def, bufferSize - 1);
}

int Profile::GetInt(std::string_view section, std::string_view key, int def) const {
  const Key* k = FindKey(section, key);
  if (!k || !k->value || k->value->empty()) return def;
  std::string_view v = *k->value;
  std::size_t i = 0;
  while (i < v.size() && isBlank(v[i])) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  // Wraps like the 32-bit conversion it stands in for rather than overflowing.
  unsigned int n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10u + static_cast<unsigned>(v[i] - '0');
  if (negative) n = 0u - n;
  return static_cast<int>(n);
}

std::vector<std::pair<std::string, std::string>> Profile::Section(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Keys* keys = FindSection(section))
    for (const Key& k : keys->inOrder) out.emplace_back(k.name, k.value.value_or(std::string()));
  return out;
}

std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view def, std::size_t bufferSize) {
  return Profile(path).GetString(section, key, def, bufferSize);
}

int GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int def) {
  return Profile(path).GetInt(section, key, def);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  if (!validSection(section) || !validKey(key) || hasLineBreak(value) || holdsUndecoded(value)) return false;
  // Names are compared as the file's lines give them: without blanks around.
  section = trim(section);
  key = trim(key);
  const std::string target = writeTarget(path);
  FolderLock lock(target);
  if (!lock.ok()) return false;
  Document doc = load(target);
  const std::string newText = std::string(key) + "=" + std::string(value);

  bool done = false;
  forEachKey(doc, section, key, [&](std::size_t i) {
    doc.lines[i] = parseLine(newText);
    done = true;
    return false;
  });
  if (!done) {
    // Add the key after the last key line of the first block of the section.
    std::optional<std::size_t> insertAt;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      const Line& l = doc.lines[i];
      if (l.kind != Line::Section || !sameName(l.name, section)) continue;
      insertAt = i + 1;
      for (std::size_t j = i + 1; j < doc.lines.size() && doc.lines[j].kind != Line::Section; ++j)
        if (doc.lines[j].kind == Line::Key) insertAt = j + 1;
      break;
    }
    if (insertAt) {
      doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), parseLine(newText));
    } else {
      doc.lines.push_back(parseLine("[" + std::string(section) + "]"));
      doc.lines.push_back(parseLine(newText));
    }
  }
  return save(target, doc);
}

bool DeleteProfileKey(const std::string& path, std::string_view section, std::string_view key) {
  const std::string target = writeTarget(path);
  FolderLock lock(target);
  Document doc = load(target);
  std::vector<std::size_t> hits;
  forEachKey(doc, trim(section), trim(key), [&](std::size_t i) {
    hits.push_back(i);
    return true;
  });
  if (hits.empty()) return true;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*it));
  return save(target, doc);
}

bool DeleteProfileSection(const std::string& path, std::string_view section) {
  section = trim(section);
  const std::string target = writeTarget(path);
  FolderLock lock(target);
  Document doc = load(target);
  std::vector<Line> kept;
  bool removing = false;
  bool changed = false;
  for (Line& l : doc.lines) {
    if (l.kind == Line::Section) removing = sameName(l.name, section);
    if (removing) changed = true;
    else kept.push_back(std::move(l));
  }
  if (!changed) return true;
  doc.lines = std::move(kept);
  return save(target, doc);
}

std::vector<std::string> GetSectionNames(const std::string& path) { return Profile(path).SectionNames(); }

std::vector<std::string> GetKeyNames(const std::string& path, std::string_view section) {
  std::vector<std::string> names;
  for (auto& kv : GetSection(path, section)) names.push_back(std::move(kv.first));
  return names;
}

std::vector<std::pair<std::string, std::string>> GetSection(const std::string& path, std::string_view section) {
  return Profile(path).Section(section);
}

}  // namespace ini
