// The programs' command line: one program of the suite tells another who
// started it with "/L <name>". Nothing else on the command line has effect.
#pragma once

#include <string>
#include <vector>

class CZvCommandLineInfo {
 public:
  virtual ~CZvCommandLineInfo();

  // One parameter; isSwitch when it began with "/" or "-" (given here without it).
  virtual void ParseParam(const std::string& param, bool isSwitch, bool isLast);
  // Splits argv (argv[0] is the program and skipped) the way the parameters
  // reach ParseParam.
  void ParseCommandLine(const std::vector<std::string>& args);
  void ParseCommandLine(int argc, char** argv);

  int ParamCount() const { return m_nParamCount; }
  const std::string& LastSwitch() const { return m_strLastSwitch; }
  // The plain parameter after the switch "L" (upper case); empty when none.
  const std::string& LinkName() const { return m_strLinkName; }

 private:
  int m_nParamCount = 0;
  std::string m_strLastSwitch;
  std::string m_strLinkName;
};
