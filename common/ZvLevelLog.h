// A configurable log with information, error and enter/leave lines, nesting
// indentation, a maximum depth, a per-function filter and daily or hourly
// file names, all driven by an ini file. Each line opens, appends to and
// closes the file.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "OleDate.h"

class CZvLevelLog {
 public:
  // File-name types of the key Type.
  static constexpr int kTypeUndated = 0;
  static constexpr int kTypeDaily = 1;
  static constexpr int kTypeHourly = 2;
  static constexpr std::size_t kMaxText = 510;  // bytes of one formatted text

  CZvLevelLog() = default;

  // Reads the configuration when the ini file exists, then (with any flag
  // set) creates the folder and opens the log. Without an ini file nothing is
  // logged. False when the ini cannot be read or the log cannot be opened.
  bool Initialize(const std::string& undatedBaseName, const std::string& datedBaseName, const std::string& iniPath,
                  const std::string& folder, bool enableAll);
  // Section Flags and the [Functions] block of the ini file.
  bool ReadConfig();
  // Builds the file name by type and creates the file (emptied when the
  // create flag is set). True without a file when no folder is set.
  bool Open();

  void Information(const char* function, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void Enter(const char* function, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void Leave(const char* function, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void Error(const char* function, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // "YYYY/MM/DD HH:MM:SS text" while any flag is set.
  void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // An empty line, only into a file that exists.
  void WriteBlankLine();
  // All set, or the name's filter entry is not 0, or (without an entry of
  // its own) the entry of its class (the part before "::") is not 0.
  bool IsFunctionEnabled(const std::string& name) const;

  // Where "now" comes from; the local clock unless a test sets its own.
  void SetClock(std::function<LocalTimeMs()> clock) { m_clock = std::move(clock); }

  const std::string& FilePath() const { return m_filePath; }
  int Depth() const { return m_depth; }

 private:
  bool anyFlag() const { return m_bAll || m_bInformation || m_bError || m_bTrace; }
  LocalTimeMs now() const { return m_clock ? m_clock() : GetLocalTimeMs(); }
  void writeText(const std::string& text);

  std::string m_undatedBaseName;
  std::string m_datedBaseName;
  std::string m_folder;
  std::string m_filePath;
  std::string m_iniPath;
  bool m_bInformation = false;
  bool m_bError = false;
  bool m_bTrace = false;
  bool m_bAll = false;
  int m_type = kTypeUndated;
  bool m_bCreate = true;
  int m_depth = 0;
  int m_maxLevel = 10;
  std::map<std::string, int> m_functions;
  std::function<LocalTimeMs()> m_clock;
};
