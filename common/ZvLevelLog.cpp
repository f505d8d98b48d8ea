/*
 * Formats log lines and appends them to a file whose name, flags and filter come from an ini file.
 * Initialize reads the configuration and calls Open, which sets m_filePath; until then writeText
 * drops every line. Enter and Leave share m_depth, which sets the indentation and is checked
 * against the maximum level, so each Enter needs its Leave. Errors skip both the depth limit and
 * the function filter.
 */
#include "ZvLevelLog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "Cp932.h"
#include "IniFile.h"
#include "TextHelpers.h"
#include "ZvTraceLog.h"

namespace {
constexpr char kFlags[] = "Flags";

// Two blanks per level. The depth must not be negative, as the cast would make it huge; Leave sees
// to that by stopping at 0.
std::string indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

std::string formatArgs(const char* format, va_list args) {
  return FormatLogText(CZvLevelLog::kMaxText, format, args);
}
}  // namespace

bool CZvLevelLog::Initialize(const std::string& undatedBaseName, const std::string& datedBaseName,
                             const std::string& iniPath, const std::string& folder, bool enableAll) {
  m_undatedBaseName = undatedBaseName;
  m_datedBaseName = datedBaseName;
  m_iniPath = iniPath;
  m_folder = folder;
  std::error_code ec;
  // A missing ini file counts as success: m_filePath stays empty, so nothing is logged even with
  // enableAll.
  if (!std::filesystem::is_regular_file(iniPath, ec)) return true;
  if (!ReadConfig()) return false;
  // Must follow ReadConfig, which sets these flags anew. m_bAll is left alone, so the depth limit
  // and the function filter still apply.
  if (enableAll) m_bInformation = m_bError = m_bTrace = true;
  if (!anyFlag()) return true;
  if (!m_folder.empty()) {
    // The result is judged by the is_directory test below, which also accepts a folder that was
    // there before.
    std::filesystem::create_directories(m_folder, ec);
    if (!std::filesystem::is_directory(m_folder, ec)) return false;
  }
  return Open();
}

bool CZvLevelLog::ReadConfig() {
  std::ifstream in(m_iniPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream raw;
  raw << in.rdbuf();

  m_type = ini::GetProfileInt(m_iniPath, kFlags, "Type", kTypeUndated);
  m_bCreate = ini::GetProfileInt(m_iniPath, kFlags, "Create", 1) != 0;
  m_maxLevel = ini::GetProfileInt(m_iniPath, kFlags, "MaxLevel", 10);
  m_bInformation = ini::GetProfileInt(m_iniPath, kFlags, "Information", 0) != 0;
  m_bError = ini::GetProfileInt(m_iniPath, kFlags, "Error", 0) != 0;
  m_bTrace = ini::GetProfileInt(m_iniPath, kFlags, "Trace", 0) != 0;
  m_bAll = ini::GetProfileInt(m_iniPath, kFlags, "All", 0) != 0;

  // Everything after a line "[Functions]" is name=number, one per line.
  std::istringstream lines(cp932::fileTextToUtf8(raw.str()));
  bool inFunctions = false;
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the line feed; without this a blank line of a CRLF file would not be
    // seen as empty below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inFunctions) {
      std::vector<std::string> pieces;
      SplitString("\n", line, pieces);  // one trimmed piece
      // Once set, the flag stays set, so the block has to be the last in the file: a later section
      // heading would be taken as an entry.
      inFunctions = pieces.front() == "[Functions]";
      continue;
    }
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    std::string name, number;
    SplitPair("=", line, name, number);
    // Text that atoi cannot read as a number counts as 0 and switches the name off.
    m_functions[name] = std::atoi(number.c_str());
  }
  return true;
}

bool CZvLevelLog::Open() {
  if (m_folder.empty()) return true;
  // The time is taken once, so the file name stays the same until Open is called again.
  const LocalTimeMs t = now();
  char stamp[32];
  std::string name;
  switch (m_type) {
    case kTypeUndated:
      name = m_undatedBaseName + ".log";
      break;
    case kTypeDaily:
      std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d", t.year, t.month, t.day);
      name = m_datedBaseName + stamp + ".log";
      break;
    case kTypeHourly:
      // Zero padding gives "_09" for hour 9, so the names sort by time.
      std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d", t.year, t.month, t.day, t.hour);
      name = m_datedBaseName + stamp + ".log";
      break;
    default:
      return false;
  }
  m_filePath = m_folder + "/" + name;
  // Opened only to create or empty the file and to see that it can be written; each later line
  // opens it anew.
  std::ofstream file(m_filePath, m_bCreate ? std::ios::binary | std::ios::trunc : std::ios::binary | std::ios::app);
  return static_cast<bool>(file);
}

void CZvLevelLog::Information(const char* function, const char* format, ...) {
  const std::string name = function ? function : "";
  // m_bAll overrides everything; otherwise flag, depth and filter must all agree. The limit is
  // inclusive: with a maximum of 10, depth 10 is still logged and 11 is not.
  if (!m_bAll && !(m_bInformation && m_depth <= m_maxLevel && IsFunctionEnabled(name))) return;
  va_list args;
  va_start(args, format);
  const std::string text = formatArgs(format, args);
  va_end(args);
  writeText(indent(m_depth) + "     [" + name + "] " + text);
}

void CZvLevelLog::Enter(const char* function, const char* format, ...) {
  const std::string name = function ? function : "";
  if (m_bAll || (m_bTrace && m_depth <= m_maxLevel && IsFunctionEnabled(name))) {
    va_list args;
    va_start(args, format);
    const std::string text = formatArgs(format, args);
    va_end(args);
    writeText(indent(m_depth + 1) + "---> [" + name + "] " + text);
  }
  // Counted even when no line was written, because Leave counts down without regard to the filter.
  ++m_depth;
}

void CZvLevelLog::Leave(const char* function, const char* format, ...) {
  // Going down first gives Leave the depth its Enter was tested and indented with: an Enter at
  // depth 2 indents by 6 blanks and moves to 3, and its Leave returns to 2 and indents by 6. A
  // surplus Leave stays at 0.
  if (m_depth > 0) --m_depth;
  const std::string name = function ? function : "";
  if (!m_bAll && !(m_bTrace && m_depth <= m_maxLevel && IsFunctionEnabled(name))) return;
  va_list args;
  va_start(args, format);
  const std::string text = formatArgs(format, args);
  va_end(args);
  writeText(indent(m_depth + 1) + "<--- [" + name + "] " + text);
}

void CZvLevelLog::Error(const char* function, const char* format, ...) {
  if (!m_bAll && !m_bError) return;
  va_list args;
  va_start(args, format);
  const std::string text = formatArgs(format, args);
  va_end(args);
  writeText("#### ERROR #### [" + std::string(function ? function : "") + "] " + text);
}

void CZvLevelLog::WriteLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = formatArgs(format, args);
  va_end(args);
  writeText(text);
}

void CZvLevelLog::writeText(const std::string& text) {
  if (!anyFlag() || m_filePath.empty()) return;
  const LocalTimeMs t = now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  // Cut once more because indentation, arrow and name were added after formatArgs applied the
  // limit. The time stamp comes on top of kMaxText.
  AppendLogText(m_filePath, stamp + cp932::cutToBytes(text, kMaxText) + "\r\n", true);
}

void CZvLevelLog::WriteBlankLine() {
  if (!anyFlag() || m_filePath.empty()) return;
  AppendLogText(m_filePath, "\r\n", false);
}

bool CZvLevelLog::IsFunctionEnabled(const std::string& name) const {
  if (m_bAll) return true;
  // An entry for the full name wins over that of its class, even when it is 0: with Foo=1 and
  // Foo::Bar=0 all of Foo is logged except Bar.
  if (auto it = m_functions.find(name); it != m_functions.end()) return it->second != 0;
  if (name.find("::") != std::string::npos) {
    std::string className, rest;
    SplitPair(":", name, className, rest);
    if (auto it = m_functions.find(className); it != m_functions.end()) return it->second != 0;
  }
  // Names without an entry are off, so an empty filter silences information, enter and leave lines
  // unless m_bAll is set.
  return false;
}
