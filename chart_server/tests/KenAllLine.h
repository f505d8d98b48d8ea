// One line of Japan Post's postal-code list (KEN_ALL.csv), in code page 932,
// for the tests that give the chart server a small postal list.
#pragma once

#include <string>

#include "Cp932.h"

inline std::string KenAllLine(const char* code, const char* number, const char* prefecture, const char* city,
                              const char* town) {
  const std::string n(number);
  return cp932::fromUtf8(std::string(code) + ",\"" + n.substr(0, 3) + "  \",\"" + n + "\",\"ｶﾅ\",\"ｶﾅ\",\"ｶﾅ\",\"" +
                         prefecture + "\",\"" + city + "\",\"" + town + "\",0,0,0,0,0,0") +
         "\r\n";
}
