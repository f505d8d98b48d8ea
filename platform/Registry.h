// The per-user registry values the suite keeps, and the per-user start list.
// A key path such as "SOFTWARE\Orlo\<product>" maps to one ini file under
// $XDG_CONFIG_HOME/Orlo/; its values keep their names and their type (text or
// 32-bit number). Key and value names compare without regard to ASCII case,
// as the registry's do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegistryKey {
 public:
  explicit RegistryKey(std::string_view keyPath);

  // The file that holds the key; "" when the key path is not usable (empty,
  // or too long for a file name).
  const std::string& FilePath() const { return path_; }
  bool Exists() const;
  // Makes the key (its file and folder) when missing; true when it exists afterwards.
  bool Create();

  // A text value; none when missing or of another type.
  std::optional<std::string> GetString(std::string_view name) const;
  // A number value; none when missing or of another type (a number stored as
  // text does not count).
  std::optional<std::uint32_t> GetDword(std::string_view name) const;
  // Writers make the key when missing; false when the value cannot be stored
  // (also for names or texts that hold a line break).
  bool SetString(std::string_view name, std::string_view value);
  bool SetDword(std::string_view name, std::uint32_t value);
  bool DeleteValue(std::string_view name);

 private:
  std::string path_;
};

// The file name that stands for a key path: the path's parts joined by "\",
// ASCII letters in lower case, "%", "/", control and other unsafe characters
// and a leading "." written as %XX; "" when nothing usable is left.
std::string RegistryFileName(std::string_view keyPath);

// Starting a program with the user's session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/<name>.desktop whose Exec line runs argv.
bool SetAutostart(std::string_view name, const std::vector<std::string>& argv);
bool RemoveAutostart(std::string_view name);
bool IsAutostart(std::string_view name);
// The Exec value for argv, quoted and escaped as desktop entries require.
std::string DesktopExecLine(const std::vector<std::string>& argv);
// The autostart file of a name; "" when the name cannot be a file name.
std::string AutostartFilePath(std::string_view name);
