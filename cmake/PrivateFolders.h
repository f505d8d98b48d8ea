// Gives the process its own HOME and XDG folders under root, so that nothing
// it does reaches a user's settings or data: the test main and the fuzz
// targets start with it.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void UsePrivateFolders(const std::string& root) {
  for (const char* sub : {"/home", "/home/Documents", "/config", "/data", "/run", "/cache"})
    std::filesystem::create_directories(root + sub);
  chmod((root + "/run").c_str(), 0700);
  setenv("HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root + "/home/Documents").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TZ", "Asia/Tokyo", 0);
}
