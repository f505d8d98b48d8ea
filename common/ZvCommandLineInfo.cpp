/*
 * Walks the arguments in order and remembers the last switch, so that a plain parameter is judged
 * by the switch before it.
 */
#include "ZvCommandLineInfo.h"

CZvCommandLineInfo::~CZvCommandLineInfo() = default;

void CZvCommandLineInfo::ParseParam(const std::string& param, bool isSwitch, bool /*isLast*/) {
  ++m_nParamCount;
  // A switch stays in force until the next one: "/L A B" ends with the link name "B", while "/L /x
  // A" sets none.
  if (isSwitch) m_strLastSwitch = param;
  else if (m_strLastSwitch == "L") m_strLinkName = param;
}

void CZvCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool isSwitch = !a.empty() && (a[0] == '/' || a[0] == '-');
    ParseParam(isSwitch ? a.substr(1) : a, isSwitch, i + 1 == args.size());
  }
}

void CZvCommandLineInfo::ParseCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  ParseCommandLine(args);
}
