// What one key made the program say, read from the speech log, and the
// faults a blind user would hear in it: a text said twice, an access-key
// mark or a data separator read out, a text cut off by the program's own
// speech before the next key.
#pragma once

#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace screentest {

// The lines of a speech log (texts and "[STOP]").
inline std::vector<std::string> SpeechLogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(testsupport::readFile(log));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits until the log has had no new line for quietMs, at most limitMs;
// gives the lines after the first `from`.
inline std::vector<std::string> SpeechAfterQuiet(const std::string& log, std::size_t from, int quietMs = 400,
                                                 int limitMs = 8000) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::size_t count = SpeechLogLines(log).size();
  auto changed = Clock::now();
  while (Clock::now() - start < std::chrono::milliseconds(limitMs)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::size_t now = SpeechLogLines(log).size();
    if (now != count) {
      count = now;
      changed = Clock::now();
    } else if (Clock::now() - changed >= std::chrono::milliseconds(quietMs)) {
      break;
    }
  }
  std::vector<std::string> lines = SpeechLogLines(log);
  return from < lines.size() ? std::vector<std::string>(lines.begin() + from, lines.end())
                             : std::vector<std::string>();
}

// The faults in the speech of one key (its lines, stops included). The first
// stop may cut what an earlier key made the program say; a stop after a text
// of this key cut that text off.
inline std::vector<std::string> SpeechFaults(const std::vector<std::string>& lines) {
  std::vector<std::string> faults;
  std::set<std::string> said;
  bool saidSomething = false;
  for (const std::string& line : lines) {
    if (line == "[STOP]") {
      if (saidSomething) faults.push_back("cut off by the program's own speech");
      continue;
    }
    if (line.empty()) continue;
    if (!said.insert(line).second) faults.push_back("said twice: " + line);
    saidSomething = true;
    for (std::size_t pos = line.find('&'); pos != std::string::npos; pos = line.find('&', pos + 1)) {
      const char next = pos + 1 < line.size() ? line[pos + 1] : '\0';
      if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || (next >= '0' && next <= '9'))
        faults.push_back("access key read out: " + line);
    }
    if (line.find('=') != std::string::npos) faults.push_back("separator read out: " + line);
  }
  return faults;
}

}  // namespace screentest
