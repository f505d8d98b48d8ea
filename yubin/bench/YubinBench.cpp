// Timing of the postal-code library over a generated list of Japan Post's
// size: index build, code and address lookups, and a plain sequential read
// of the same file as the floor. Usage: yubin_bench [lines] [lookups]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Cp932.h"
#include "Yubin.h"

namespace {

using Clock = std::chrono::steady_clock;

// The whole program's peak resident memory stays below this: the library
// needs neither widgets nor printing, so it loads neither.
constexpr long kPeakMemoryLimitKiB = 8 * 1024;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* const kPrefectures[] = {
    "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
    "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
    "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
    "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
constexpr int kPrefectureCount = 47;
constexpr int kMunicipalitiesPerPrefecture = 40;
constexpr int kPrefixesPerPrefecture = 21;
// 十, 表 and ソ end in the byte 0x5C in code page 932, as in the real list.
const char* const kTownParts[] = {"中", "央", "北", "南", "東", "西", "本", "新", "十", "表",
                                  "ソ", "大", "小", "山", "川", "田", "松", "竹", "梅", "桜"};
const char* const kTownEnds[] = {"町", "通", "条", "丁目", "台", "ケ丘"};
const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

struct Entry {
  std::string number;
  std::string address;  // UTF-8, as a lookup returns it
};

std::string FullWidth(int n) {
  std::string s;
  for (char c : std::to_string(n)) s += kDigits[c - '0'];
  return s;
}

// Writes the list line by line and keeps the postal code and address text
// of the lines that will be looked up (keeping every line would swamp the
// peak memory that the run reports).
std::vector<Entry> GenerateList(const std::string& path, int lines, const std::vector<bool>& keep) {
  std::mt19937 random(20240401);
  std::vector<Entry> entries;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::vector<int> nextInPrefix(1000, 0);
  const int municipalities = kPrefectureCount * kMunicipalitiesPerPrefecture;
  const int perMunicipality = (lines + municipalities - 1) / municipalities;
  int written = 0;
  for (int p = 0; p < kPrefectureCount && written < lines; ++p) {
    for (int m = 0; m < kMunicipalitiesPerPrefecture && written < lines; ++m) {
      // Municipalities of one prefecture share its prefixes, as in the real list.
      const int prefix = 1 + p * kPrefixesPerPrefecture + m % kPrefixesPerPrefecture;
      const std::string code = std::to_string((p + 1) * 1000 + m + 100);
      const std::string city = std::string(kTownParts[(p + m) % 20]) + kTownParts[(m * 7) % 20] + "市";
      int shared = 0;
      for (int k = 0; k < perMunicipality && written < lines; ++k, ++written) {
        std::string town;
        if (k == 0) {
          town = "以下に掲載がない場合";
        } else {
          town = std::string(kTownParts[random() % 20]) + kTownParts[random() % 20] + kTownEnds[random() % 6] +
                 FullWidth(k);
        }
        // Now and then one code stands for three town areas.
        if (shared == 0 && k > 0 && random() % 25 == 0) shared = 3;
        const bool severalTowns = shared > 0;
        if (!severalTowns || shared == 3) nextInPrefix[static_cast<std::size_t>(prefix)] += 1 + random() % 3;
        if (shared > 0) --shared;
        char number[16];
        std::snprintf(number, sizeof number, "%03d%04d", prefix, nextInPrefix[static_cast<std::size_t>(prefix)]);
        const std::string prefecture = kPrefectures[p];
        const std::string utf8 = code + ",\"" + std::string(number, 3) + "  \",\"" + number +
                "\",\"ｹﾝﾒｲ\",\"ｼﾒｲ\",\"ﾁｮｳﾒｲ\",\"" + prefecture + "\",\"" + city + "\",\"" + town +
                "\",0,0,0," + (severalTowns ? "1" : "0") + ",0,0\r\n";
        const std::string bytes = cp932::fromUtf8(utf8);
        if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
          std::perror(path.c_str());
          std::exit(1);
        }
        if (keep[static_cast<std::size_t>(written)])
          entries.push_back({number, prefecture + city + (k == 0 ? "" : town)});
      }
    }
  }
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return entries;
}

// One plain sequential read of the whole file.
std::size_t ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::vector<char> buffer(1 << 20);
  std::size_t total = 0;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<std::size_t>(n);
  ::close(fd);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 120000;
  const int lookups = argc > 2 ? std::atoi(argv[2]) : 10000;
  char pattern[] = "/tmp/yubin_bench_XXXXXX";
  if (!::mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  const std::string list = dir + "/KEN_ALL.csv";
  std::mt19937 random(7);
  std::vector<std::size_t> picks;
  std::vector<bool> keep(static_cast<std::size_t>(lines), false);
  for (int i = 0; i < lookups; ++i) {
    picks.push_back(random() % static_cast<std::size_t>(lines));
    keep[picks.back()] = true;
  }
  const std::vector<Entry> kept = GenerateList(list, lines, keep);
  // Lookups in random order; kept entries are in list order, so a pick's
  // entry is the number of kept lines before it (no table over all lines,
  // which would weigh in the peak memory).
  std::vector<std::uint32_t> entryOfPick;
  {
    std::vector<std::size_t> keptLines(picks);
    std::sort(keptLines.begin(), keptLines.end());
    keptLines.erase(std::unique(keptLines.begin(), keptLines.end()), keptLines.end());
    for (std::size_t pick : picks)
      entryOfPick.push_back(static_cast<std::uint32_t>(
          std::lower_bound(keptLines.begin(), keptLines.end(), pick) - keptLines.begin()));
  }
  const std::size_t size = std::filesystem::file_size(list);
  std::printf("list: %d lines, %zu bytes\n", lines, size);

  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  const long rssBefore = usage.ru_maxrss;

  auto start = Clock::now();
  ReadWhole(list);
  const double floor = SecondsSince(start);
  std::printf("sequential read (floor): %.2f ms\n", floor * 1000);

  // The index build of the list in a folder; seconds, or below 0 when it failed.
  const auto timeBuild = [](const std::string& folder) {
    CYubin builder;
    builder.SetFolder(folder);
    const auto begin = Clock::now();
    if (builder.CreateIndexFiles() != 1) {
      std::printf("CreateIndexFiles failed: %s\n", builder.GetErrorMessage(-1).c_str());
      return -1.0;
    }
    return SecondsSince(begin);
  };
  // Every picked entry looked up by its code or by its address.
  std::vector<std::string> numbers;
  std::vector<std::string> addresses;
  const auto timeLookups = [&](const char* title, CYubin& yubin, bool byAddress) {
    int misses = 0;
    std::size_t results = 0;
    const auto begin = Clock::now();
    for (std::uint32_t entry : entryOfPick) {
      const Entry& e = kept[entry];
      const bool found = byAddress ? yubin.AddrToNumber(e.address, numbers, addresses) == 1 && yubin.GetStatus() == 7
                                   : yubin.NumberToAddr(e.number, numbers, addresses) == 1 && yubin.GetStatus() == 9;
      if (!found) ++misses;
      results += numbers.size();
    }
    const double seconds = SecondsSince(begin);
    std::printf("%s: %d lookups in %.2f ms, %.0f lookups/s, %.2f results each, %d misses\n", title, lookups,
                seconds * 1000, lookups / seconds, static_cast<double>(results) / lookups, misses);
  };

  const double build = timeBuild(dir);
  if (build < 0) return 1;
  std::printf("CreateIndexFiles: %.2f ms (%.1f x floor)\n", build * 1000, build / floor);

  CYubin server;
  start = Clock::now();
  if (server.Init(dir) != 1) {
    std::printf("Init failed: %s\n", server.GetErrorMessage(-1).c_str());
    return 1;
  }
  std::printf("Init (load both index files): %.2f ms\n", SecondsSince(start) * 1000);
  timeLookups("NumberToAddr", server, false);
  timeLookups("AddrToNumber", server, true);

  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory (max RSS): %ld KiB, limit %ld KiB (%ld KiB before the index was built)\n",
              usage.ru_maxrss, kPeakMemoryLimitKiB, rssBefore);

  // The same list saved as UTF-8 with a byte-order mark.
  const std::string utf8Dir = dir + "/utf8";
  std::filesystem::create_directory(utf8Dir);
  {
    std::string bytes(size, '\0');
    FILE* in = std::fopen(list.c_str(), "rb");
    const bool read = in && std::fread(bytes.data(), 1, size, in) == size;
    if (in) std::fclose(in);
    FILE* out = std::fopen((utf8Dir + "/KEN_ALL.csv").c_str(), "wb");
    const std::string utf8 = "\xEF\xBB\xBF" + cp932::toUtf8(bytes);
    const bool written = out && std::fwrite(utf8.data(), 1, utf8.size(), out) == utf8.size();
    if (out) std::fclose(out);
    if (!read || !written) {
      std::perror("UTF-8 list");
      return 1;
    }
  }
  const double utf8Build = timeBuild(utf8Dir);
  if (utf8Build < 0) return 1;
  std::printf("CreateIndexFiles, UTF-8 list: %.2f ms (%.1f x the code page 932 build)\n", utf8Build * 1000,
              utf8Build / build);
  CYubin utf8Server;
  if (utf8Server.Init(utf8Dir) != 1) {
    std::printf("Init (UTF-8) failed: %s\n", utf8Server.GetErrorMessage(-1).c_str());
    return 1;
  }
  timeLookups("AddrToNumber, UTF-8 list", utf8Server, true);

  std::filesystem::remove_all(dir);
  return 0;
}
