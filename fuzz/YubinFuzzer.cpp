// The postal-code library on a folder of any bytes: the list "KEN_ALL.csv",
// its index files "noIndex.dat" and "addrIndex.dat", and up to eight lookups
// (one UTF-8 line each, a postal code or an address). The lookups run on the
// index files as given, then on the index files the library writes from the
// list; a second library loading the written files must answer the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Yubin.h"

namespace {

constexpr std::size_t kMaxLookups = 8;

struct Answers {
  std::vector<std::string> numbers;
  std::vector<std::string> addresses;
  int result = 0;
  int status = 0;
  bool operator==(const Answers&) const = default;
};

std::vector<Answers> LookUp(CYubin& yubin, const std::vector<std::string>& lookups) {
  std::vector<Answers> all;
  for (const std::string& key : lookups) {
    for (bool fromNumber : {true, false}) {
      Answers a;
      a.result = fromNumber ? yubin.NumberToAddr(key, a.numbers, a.addresses)
                            : yubin.AddrToNumber(key, a.numbers, a.addresses);
      a.status = yubin.GetStatus();
      if (a.numbers.size() != a.addresses.size()) fuzz::Fail("a lookup gave codes and addresses that do not pair");
      all.push_back(std::move(a));
    }
  }
  return all;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < kMaxLookups) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::AllocationWatch watch(size);
  const auto parts = fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  const std::string folder = fuzz::CleanFolder("yubin");
  fuzz::WriteFileOrDie(folder + "/KEN_ALL.csv", parts[0]);
  fuzz::WriteFileOrDie(folder + "/noIndex.dat", parts[1]);
  fuzz::WriteFileOrDie(folder + "/addrIndex.dat", parts[2]);
  const std::vector<std::string> lookups = Lines(parts[3]);

  CYubin given;
  given.Init(folder);
  LookUp(given, lookups);
  given.LoadAll();
  if (given.m_allNumbers.size() != given.m_allAddrs.size()) fuzz::Fail("catch-all codes and addresses do not pair");

  if (given.CreateIndexFiles() != 1) {
    // A list with a bad line is refused, naming it, and the index files stay
    // as they were; any other failure of a list that is there is a fault.
    if (given.GetStatus() != CYubin::kStatusIndexCreateError) fuzz::Fail("a list that is there made no index files");
    if (fuzz::ReadFileOrEmpty(folder + "/noIndex.dat") != parts[1] ||
        fuzz::ReadFileOrEmpty(folder + "/addrIndex.dat") != parts[2])
      fuzz::Fail("a refused list changed the index files");
    return 0;
  }
  const std::vector<Answers> built = LookUp(given, lookups);
  CYubin loaded;
  if (loaded.Init(folder) != 1) fuzz::Fail("the index files just written do not load");
  if (LookUp(loaded, lookups) != built) fuzz::Fail("the written index files answer otherwise than the list");
  return 0;
}
