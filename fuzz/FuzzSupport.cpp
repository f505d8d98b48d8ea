/*
 * Backs the fuzz targets with a per-process work folder, small file helpers and a heap meter.
 * WorkFolder sets the process up on its first call, and CleanFolder goes through it, so that setup
 * comes before any subfolder is made. The malloc hooks keep a running total and its peak in two
 * globals, which AllocationWatch reads at the start and end of an input. Broken checks end in
 * Fail, which aborts, so the exit handlers that remove the folder and print the growth figures do
 * not run then.
 */
#include "FuzzSupport.h"

#include <sanitizer/allocator_interface.h>
#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppContext.h"
#include "LogFile.h"
#include "PrivateFolders.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Counted from the moment the hooks go in. Freeing an older block can take it below zero, so it is
// signed and only differences from a watch's base mean anything.
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void OnMalloc(const volatile void*, std::size_t size) {
  const std::int64_t now = g_live.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
                           static_cast<std::int64_t>(size);
  std::int64_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this thread has stored its total or
  // another has stored one at least as high.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void OnFree(const volatile void* p) {
  // The hook runs before the block is released, so its size is still known.
  if (p) g_live.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p))),
                          std::memory_order_relaxed);
}

void InstallHooksOnce() {
  // Static because every watch comes through here, and a second installation would count each
  // block twice.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  if (!installed) Fail("the allocation hooks could not be installed");
}

// The suite's trace, into the file FUZZ_TRACE names (for reading a finding).
class TraceContext : public IAppContext {
 public:
  explicit TraceContext(const std::string& path) { m_log.Open(path); }
  CLogFile* TraceLog() override { return &m_log; }

 private:
  CLogFile m_log;
};

// The largest peak growth seen, for the figures at exit.
struct GrowthRecord {
  std::int64_t growth = 0;
  std::size_t inputSize = 0;
};
GrowthRecord g_largest;
GrowthRecord g_largestPerByte;

void ReportGrowth() {
  if (g_largest.growth == 0) return;
  std::fprintf(stderr, "==fuzz== largest heap growth of one input: %lld bytes (input of %zu bytes)\n",
               static_cast<long long>(g_largest.growth), g_largest.inputSize);
  // Prints the total growth and the input size it belongs to, not the quotient.
  std::fprintf(stderr, "==fuzz== largest heap growth per input byte: %lld bytes for %zu bytes\n",
               static_cast<long long>(g_largestPerByte.growth), g_largestPerByte.inputSize);
}

// A copy of the path, because the static in WorkFolder is destroyed before RemoveWorkFolder runs
// at exit.
std::string g_folderToRemove;

void RemoveWorkFolder() {
  std::error_code ec;
  if (!g_folderToRemove.empty()) fs::remove_all(g_folderToRemove, ec);
}

}  // namespace

const std::string& WorkFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlo-fuzz-XXXXXX";
    if (!mkdtemp(templ.data())) Fail("no work folder under " + templ);
    const std::string r = templ;
    UsePrivateFolders(r);
    if (const char* trace = std::getenv("FUZZ_TRACE")) {
      static TraceContext context(trace);
      SetAppContext(&context);
    }
    g_folderToRemove = r;
    std::atexit(RemoveWorkFolder);
    return r;
  }();
  return folder;
}

std::string CleanFolder(const std::string& name) {
  const std::string dir = WorkFolder() + "/" + name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) Fail("cannot make " + dir + ": " + ec.message());
  return dir;
}

// The views point into the input, which must outlive them. With maxParts 3, four parts a, b, c, d
// come back as a, b and "c, separator, d".
std::vector<std::string_view> SplitParts(std::string_view input, std::size_t maxParts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < maxParts) {
    const std::size_t at = input.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + kPartSeparator.size());
  }
  parts.push_back(input);
  parts.resize(maxParts);
  return parts;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so a late write error also shows in the result.
  out.close();
  return static_cast<bool>(out);
}

void WriteFileOrDie(const std::string& path, std::string_view bytes) {
  if (!WriteFile(path, bytes)) Fail("cannot write " + path);
}

// A missing file and an empty one both give an empty string.
std::string ReadFileOrEmpty(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void MakeDatabase(const std::string& path, const std::string& sql, const char* key) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  // The key has to be set before the first statement touches the database.
  ok = ok && (!key || sqlite3_key(db, key, static_cast<int>(std::strlen(key))) == SQLITE_OK);
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!ok) Fail("cannot make the database " + path);
}

std::string SourceFolder() {
  const char* fromEnv = std::getenv("SUITE_SOURCE_DIR");
  return fromEnv && *fromEnv ? fromEnv : SUITE_SOURCE_DIR_DEFAULT;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "==fuzz== %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// 100 input bytes at the defaults allow 100 * 64 + 4194304 = 4200704 bytes. The peak is shared, so
// watches must not overlap.
AllocationWatch::AllocationWatch(std::size_t inputSize, std::size_t bytesPerInputByte, std::size_t slackBytes)
    : m_limit(inputSize * bytesPerInputByte + slackBytes), m_inputSize(inputSize) {
  static const bool reporting = std::atexit(ReportGrowth) == 0;
  (void)reporting;
  InstallHooksOnce();
  m_base = g_live.load(std::memory_order_relaxed);
  g_peak.store(m_base, std::memory_order_relaxed);
}

std::int64_t AllocationWatch::PeakGrowth() const { return g_peak.load(std::memory_order_relaxed) - m_base; }

AllocationWatch::~AllocationWatch() {
  const std::int64_t growth = PeakGrowth();
  // Growth 1000 from 9 bytes beats 1500 from 29, as 1000 * 30 > 1500 * 10; the added one keeps
  // empty inputs comparable.
  if (growth > g_largest.growth) g_largest = {growth, m_inputSize};
  // Compared as growth / (size + 1) without dividing.
  if (growth * static_cast<std::int64_t>(g_largestPerByte.inputSize + 1) >
      g_largestPerByte.growth * static_cast<std::int64_t>(m_inputSize + 1))
    g_largestPerByte = {growth, m_inputSize};
  if (growth > static_cast<std::int64_t>(m_limit))
    Fail("one input made the code hold " + std::to_string(growth) + " heap bytes at its peak; the limit is " +
         std::to_string(m_limit));
}

}  // namespace fuzz
