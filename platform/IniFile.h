// Ini files with the semantics the suite's settings rely on: defaults for
// missing keys, values cut to a buffer size counted in code page 932 bytes,
// section and key names compared without regard to ASCII letter case, blanks
// around names and values ignored, a value wholly enclosed in matching quotes
// read without them, and every write reaching the file at once.
//
// Files are read line by line as UTF-8, or as code page 932 for a line that
// is not valid UTF-8; they are written as UTF-8, but a line that is neither
// keeps its bytes and no value holding the replacement character is written. A write replaces the file through a temporary
// file and a rename, keeping every other line (comments included) as it was.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ini {

// The value of key in section, cut to at most bufferSize - 1 code page 932
// bytes between characters; def (cut the same way) when the file, the section
// or the key is missing.
std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view def, std::size_t bufferSize = 260);

// The leading decimal number of the value (optional blanks and sign first);
// 0 when the value does not start with a number; def when the key is missing
// or its value is empty.
int GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int def);

// Sets key in section, adding the section and the key when missing. Creates
// the file, not its folder. False when the file cannot be written, or the
// value holds U+FFFD (what reading leaves for bytes it could not decode).
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// Removes every line of key in section. True when the key is gone afterwards
// (also when it never was there).
bool DeleteProfileKey(const std::string& path, std::string_view section, std::string_view key);

// Removes the section with all its keys. True when it is gone afterwards.
bool DeleteProfileSection(const std::string& path, std::string_view section);

// Section names in file order, each once, spelt as the file has them first.
std::vector<std::string> GetSectionNames(const std::string& path);

// Key names of a section in file order, each once.
std::vector<std::string> GetKeyNames(const std::string& path, std::string_view section);

// Keys and values of a section in file order (values read as GetProfileString
// reads them, without a buffer cut); a key repeated later is left out.
std::vector<std::pair<std::string, std::string>> GetSection(const std::string& path, std::string_view section);

// A file read once, with its sections and keys indexed: the same answers as
// the functions above give on the file as it was read. The functions above
// read through it; a reader that asks many keys of one file (a print format
// of many items) holds one, so that its time grows with the file, not with
// the file times its keys.
class Profile {
 public:
  explicit Profile(const std::string& path);

  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        std::size_t bufferSize = 260) const;
  int GetInt(std::string_view section, std::string_view key, int def) const;
  const std::vector<std::string>& SectionNames() const { return m_names; }
  std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const;

 private:
  struct Key {
    std::string name;                  // as the file spells it first
    std::optional<std::string> value;  // none for a key line without "="
  };
  struct Keys {
    std::vector<Key> inOrder;
    std::map<std::string, std::size_t> byName;  // ASCII letters in lower case
  };
  const Keys* FindSection(std::string_view section) const;
  const Key* FindKey(std::string_view section, std::string_view key) const;

  std::vector<std::string> m_names;
  std::vector<Keys> m_sections;                  // parallel to m_names
  std::map<std::string, std::size_t> m_byName;  // ASCII letters in lower case
};

// Replaces the file's bytes through a temporary file in the same folder,
// flushed to disk before it takes the file's name, so that readers see the
// old or the new file, never a half one; an existing file keeps its mode.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

}  // namespace ini
