// The settings-file engine on a file of any bytes: every reading call on
// every section and key the file has, then one write, one key deletion and
// one section deletion, each checked by reading the file again.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "IniFile.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Everything the file says, section by section.
std::vector<std::pair<std::string, Pairs>> Contents(const std::string& path) {
  const ini::Profile profile(path);
  std::vector<std::pair<std::string, Pairs>> all;
  for (const std::string& section : profile.SectionNames()) all.emplace_back(section, profile.Section(section));
  return all;
}

// Every key through one reading of the file; the first few keys also through
// the calls that read the file each time, which must agree.
void ReadEverything(const std::string& path) {
  const ini::Profile profile(path);
  std::size_t perCall = 4;
  for (const std::string& section : profile.SectionNames()) {
    for (const auto& [key, value] : profile.Section(section)) {
      const std::string whole = profile.GetString(section, key, "", 1u << 20);
      if (whole != value) fuzz::Fail("key " + key + " reads otherwise alone than with its section");
      // A short buffer cuts the same value between characters.
      const std::string cut = profile.GetString(section, key, "", 8);
      if (cut.size() > whole.size() || whole.compare(0, cut.size(), cut) != 0)
        fuzz::Fail("a value cut short is not the start of the whole value");
      const int number = profile.GetInt(section, key, -7);
      if (perCall > 0) {
        --perCall;
        if (ini::GetProfileString(path, section, key, "", 8) != cut || ini::GetProfileInt(path, section, key, -7) != number ||
            ini::GetKeyNames(path, section).empty())
          fuzz::Fail("key " + key + " reads otherwise from the file than from its profile");
      }
    }
  }
  if (ini::GetSectionNames(path) != profile.SectionNames()) fuzz::Fail("the section names differ from the profile's");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::AllocationWatch watch(size, 512);
  const std::string path = fuzz::WorkFolder() + "/settings.ini";
  fuzz::WriteFileOrDie(path, std::string_view(reinterpret_cast<const char*>(data), size));
  ReadEverything(path);

  const auto before = Contents(path);
  if (before.empty()) {
    if (!ini::WriteProfileString(path, "Fuzz", "Key", "value")) fuzz::Fail("a key could not be added");
    if (ini::GetProfileString(path, "Fuzz", "Key", "") != "value") fuzz::Fail("a key added does not read back");
    return 0;
  }

  // A new key in the first section; every other section stays as it was. A
  // section name the engine cannot write (one with a line break inside) is
  // refused and leaves the file alone.
  const std::string& first = before.front().first;
  const std::string bytes = fuzz::ReadFileOrEmpty(path);
  if (!ini::WriteProfileString(path, first, "FuzzAddedKey", "a = \"value\"")) {
    if (fuzz::ReadFileOrEmpty(path) != bytes) fuzz::Fail("a refused write changed the file");
    return 0;
  }
  if (ini::GetProfileString(path, first, "FuzzAddedKey", "<none>", 1u << 20) != "a = \"value\"")
    fuzz::Fail("a key added to section " + first + " does not read back");
  const auto after = Contents(path);
  for (std::size_t i = 1; i < before.size(); ++i) {
    bool same = false;
    for (const auto& [section, pairs] : after)
      if (section == before[i].first) same = pairs == before[i].second;
    if (!same) fuzz::Fail("adding a key to one section changed section " + before[i].first);
  }

  // The first key of the first section goes; the last section goes.
  const Pairs& firstPairs = before.front().second;
  if (!firstPairs.empty()) {
    const std::string& key = firstPairs.front().first;
    if (!ini::DeleteProfileKey(path, first, key)) fuzz::Fail("key " + key + " could not be deleted");
    if (ini::GetProfileString(path, first, key, "<none>") != "<none>") fuzz::Fail("key " + key + " is still there");
  }
  const std::string& last = before.back().first;
  if (!ini::DeleteProfileSection(path, last)) fuzz::Fail("section " + last + " could not be deleted");
  for (const std::string& section : ini::GetSectionNames(path))
    if (SameName(section, last)) fuzz::Fail("section " + last + " is still there");
  ReadEverything(path);
  return 0;
}
