/*
 * Delivers holiday files into the server's folder and keeps the time stamp that tells of a
 * delivery. Install lists the shipped files with NewFiles, compares their bytes with the new and
 * the loaded copy, copies what differs and then stamps the registry. File errors lead to skipped
 * entries or empty results rather than exceptions from the directory calls, which take error
 * codes.
 */
#include "HolidayFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <system_error>

#include "Cp932.h"
#include "FileHelpers.h"
#include "Registry.h"
#include "ServerDataManager.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "ZvDate.h"

namespace fs = std::filesystem;

namespace holidayfiles {

namespace {
bool IsHolidayFileName(const std::string& name) {
  const std::string lower = cp932::lowerAscii(name);
  // Eleven is 7 for the prefix plus 4 for the ending, so the two cannot overlap; "holiday.txt"
  // just fits. Loaded files start with REG_ and so never match.
  return lower.size() >= 11 && lower.compare(0, 7, "holiday") == 0 && lower.compare(lower.size() - 4, 4, ".txt") == 0;
}

std::string Bytes(const fs::path& path) {
  std::error_code ec;
  std::string bytes;
  // A missing or unreadable file gives the same empty text as an empty one.
  if (!fs::is_regular_file(path, ec) || !ReadFileBytes(path.string(), bytes)) return std::string();
  return bytes;
}
}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return false;
  bytes = out.str();
  return true;
}

std::vector<std::string> NewFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // A separate error code keeps one unreadable entry from ending the loop, which stops on ec.
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (IsHolidayFileName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int YearOfTitle(const std::string& title) {
  if (title.empty() || title.back() < '0' || title.back() > '9') return -1;
  // "Holiday2024" gives 2024 from its last four characters; "Holiday" ends in a letter and gives
  // -1.
  return LeadingInt(title.size() > 4 ? title.substr(title.size() - 4) : title);
}

OleDateTime ReadFileUpdate(const std::string& registryKey) {
  RegistryKey key(registryKey);
  key.Create();
  const auto text = key.GetString(kFileUpdateValue);
  if (!text || text->size() >= kFileUpdateBuffer) return OleDateTime();
  CZvDate date;
  date.ParseDateTime(*text);
  return date;
}

bool WriteFileUpdate(const std::string& registryKey, const OleDateTime& when) {
  return RegistryKey(registryKey).SetString(kFileUpdateValue, when.Format(kFileUpdateFormat));
}

int Install(const std::string& shippedFolder, const std::string& folder, const std::string& registryKey) {
  int copied = 0;
  for (const std::string& name : NewFiles(shippedFolder)) {
    const std::string bytes = Bytes(fs::path(shippedFolder) / name);
    // Either copy with equal bytes is enough, so a file already loaded is not delivered again. An
    // empty shipped file equals an absent one and is passed over.
    if (Bytes(fs::path(folder) / name) == bytes || Bytes(fs::path(folder) / (kLoadedPrefix + name)) == bytes) continue;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!CopyFileReplacing(shippedFolder + "/" + name, folder + "/" + name)) {
      WriteTrace("[CPlanServerApp::InstallHolidayFiles] ▲ 祝日ファイルのコピー失敗 <%s>\n", name.c_str());
      // A failed copy is not counted, and the remaining files are still tried.
      continue;
    }
    ++copied;
  }
  if (copied > 0) {
    WriteTrace("[CPlanServerApp::InstallHolidayFiles] ■ 祝日ファイル %d 件を配置\n", copied);
    WriteFileUpdate(registryKey, OleDateTime::GetCurrentTime());
  }
  return copied;
}

}  // namespace holidayfiles
