/*
 * Reads up to four dot-separated numbers out of the version string set at build time and prints
 * them in the length the caller asks for; the system's name comes straight from Qt.
 */
#include "VersionText.h"

#include <QString>
#include <QSysInfo>

#include <cstdio>
#include <cstdlib>

#ifndef ORLO_PRODUCT_VERSION
#define ORLO_PRODUCT_VERSION ""
#endif

std::string FormatProductVersion(int major, int minor, int build, int revision, unsigned form) {
  char text[64];
  switch (form) {
    case 1: std::snprintf(text, sizeof text, "%d", major); break;
    case 2: std::snprintf(text, sizeof text, "%d.%d", major, minor); break;
    case 3:
      if (revision != 0)
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", major, minor, build, revision);
      else
        std::snprintf(text, sizeof text, "%d.%d.%d", major, minor, build);
      break;
    case 4: std::snprintf(text, sizeof text, "%d.%d.%d.%d", major, minor, build, revision); break;
    default: std::snprintf(text, sizeof text, "%d.%d.%d", major, minor, build); break;
  }
  return text;
}

std::string GetProductVersionText(unsigned form) {
  const std::string version = ORLO_PRODUCT_VERSION;
  if (version.empty()) return std::string();
  int parts[4] = {0, 0, 0, 0};
  const char* p = version.c_str();
  // Missing parts stay 0 and parts past the fourth are ignored: "2.5" gives 2, 5, 0, 0, which form
  // 3 prints as "2.5.0".
  for (int i = 0; i < 4 && *p; ++i) {
    char* end = nullptr;
    parts[i] = static_cast<int>(std::strtol(p, &end, 10));
    // At text such as "b3" strtol stops without moving on, so the bound of four is what ends the
    // loop.
    p = (*end == '.') ? end + 1 : end;
  }
  return FormatProductVersion(parts[0], parts[1], parts[2], parts[3], form);
}

std::string GetWindowsName() { return QSysInfo::prettyProductName().toStdString(); }
