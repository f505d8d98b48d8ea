// What every fuzz target of the suite shares: a private folder per process,
// inputs cut into the files of one case, and a watch on what one input makes
// the code allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The two bytes between the parts of an input that holds several files
// (never found in the texts the readers take).
inline constexpr std::string_view kPartSeparator{"\0\x1f", 2};

// Once per process: a fresh folder under $TMPDIR (else /tmp) that also
// becomes HOME and every XDG folder, so nothing a target does reaches a
// user's files; removed when the process exits normally. With FUZZ_TRACE
// naming a file, the suite's trace goes there.
const std::string& WorkFolder();
// A fresh, empty folder inside the work folder, the same one on every call.
std::string CleanFolder(const std::string& name);

// The input cut at each separator into at most maxParts parts; the last part
// keeps the rest, separators included. Missing parts are empty.
std::vector<std::string_view> SplitParts(std::string_view input, std::size_t maxParts);

// Writes the bytes to the file, replacing it; false when it cannot (a name
// the file system refuses).
bool WriteFile(const std::string& path, std::string_view bytes);
// The same for files the target cannot do without: aborts when it cannot.
void WriteFileOrDie(const std::string& path, std::string_view bytes);
std::string ReadFileOrEmpty(const std::string& path);
// Makes a database file from SQL text, keyed unless key is null; aborts
// when it cannot.
void MakeDatabase(const std::string& path, const std::string& sql, const char* key);
// The source tree, for the project's own data files.
std::string SourceFolder();

// Reports a broken property with the input's size and aborts, so the fuzzer
// keeps the input as a crash.
[[noreturn]] void Fail(const std::string& what);

// Counts the heap bytes one input makes the code hold at its peak. Create
// one at the start of an input; its destructor fails the run when the peak
// growth exceeds bytesPerInputByte times the input's size plus slackBytes.
// The largest growths seen are printed when the process ends.
class AllocationWatch {
 public:
  static constexpr std::size_t kDefaultBytesPerInputByte = 64;
  static constexpr std::size_t kDefaultSlackBytes = 4u << 20;

  explicit AllocationWatch(std::size_t inputSize, std::size_t bytesPerInputByte = kDefaultBytesPerInputByte,
                           std::size_t slackBytes = kDefaultSlackBytes);
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  // The growth so far.
  std::int64_t PeakGrowth() const;

 private:
  std::size_t m_limit;
  std::size_t m_inputSize;
  std::int64_t m_base;
};

}  // namespace fuzz
