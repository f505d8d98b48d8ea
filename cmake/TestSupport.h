// Helpers shared by every test executable of the suite.
#pragma once
#include <string>

namespace testsupport {
// The private temporary folder of this test process; HOME and the XDG
// folders point below it.
const std::string& tempRoot();
// A fresh, empty folder below tempRoot().
std::string makeTempDir(const std::string& hint = "t");
// Writes bytes to a file, creating it; returns false on failure.
bool writeFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
// Folder of the built programs and libraries (build/bin).
std::string binDir();
// Top of the source tree.
std::string sourceDir();
}  // namespace testsupport
