// Common main of the test executables: gives the process its own HOME and XDG
// folders so that nothing a test does reaches a user's settings or data.
#include "PrivateFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {
namespace {
std::string g_root;
// Folder numbers keep rising for the whole run, so two calls with the same hint still get
// different folders: "t-0", then "t-1".
std::atomic<int> g_counter{0};
}

const std::string& tempRoot() { return g_root; }

std::string makeTempDir(const std::string& hint) {
  std::string dir = g_root + "/" + hint + "-" + std::to_string(g_counter++);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string binDir() {
  const char* v = std::getenv("SUITE_BIN_DIR");
  return v ? v : SUITE_BIN_DIR_DEFAULT;
}

std::string sourceDir() {
  const char* v = std::getenv("SUITE_SOURCE_DIR");
  return v ? v : SUITE_SOURCE_DIR_DEFAULT;
}
}  // namespace testsupport

int main(int argc, char** argv) {
  // mkdtemp replaces the X's in place, so this must be a writable array; root points into it.
  char templ[] = "/tmp/orlo-test-XXXXXX";
  const char* root = mkdtemp(templ);
  if (!root) return 2;
  // Must be set before the tests run, because makeTempDir builds its paths on it.
  testsupport::g_root = root;
  const std::string r = root;
  // Comes before GoogleTest starts, so that code reading HOME or the XDG variables during a test
  // finds the private folders.
  UsePrivateFolders(r);

  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  // With an error code, remove_all reports a failed clean-up without throwing, and the tests' own
  // result is still returned.
  std::error_code ec;
  if (!std::getenv("ORLO_KEEP_TEST_DIR")) fs::remove_all(r, ec);
  return rc;
}
