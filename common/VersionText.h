// The program's version as text, for the about dialog and the start-up
// trace, and the name of the running system for the trace.
#pragma once

#include <string>

// Form 1 "major"; 2 "major.minor"; 3 "major.minor.build" with ".revision"
// when that is not 0; 4 all four; any other form three parts.
std::string FormatProductVersion(int major, int minor, int build, int revision, unsigned form);
// This build's product version in that form; "" when the build gives none.
std::string GetProductVersionText(unsigned form);
// The running operating system's name and version ("" when unknown).
std::string GetWindowsName();
