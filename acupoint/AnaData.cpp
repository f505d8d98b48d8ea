/*
 * Searches the acupoint file by passing its records through a filter. ForEachRecord reads the
 * file's lines, cuts them into groups of ten and hands each group, without its trailing
 * characters, to a callback. ScanRecords builds on it: a filter returns 0 to take a record, which
 * then becomes an _AnaData, and the Search methods differ just in the filter and keys they pass.
 * GetSyutisyouList uses the same walk to collect indication names. Both gather into a local list
 * and hand it over once the read has succeeded, so the caller's list survives a failed read.
 */
#include "AnaData.h"

#include "Cp932.h"
#include "DataFileLines.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Every line holds one character after its value.
std::string DropLastChar(const std::string& line) {
  if (line.empty()) return line;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop steps back to the first
  // byte of the last character and drops it whole. "12" plus a three-byte character has 5 bytes:
  // start goes 4, 3, 2 and "12" is left.
  std::size_t start = line.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) --start;
  return line.substr(0, start);
}

bool HasName(const std::vector<std::string>& names, const std::string& key) {
  return std::find(names.begin(), names.end(), key) != names.end();
}

const std::string& FirstKey(const std::vector<std::string>& keys) {
  // The result is a reference, so the empty text for a missing key must outlive the call; hence
  // the static.
  static const std::string none;
  return keys.empty() ? none : keys.front();
}
}  // namespace

const std::array<std::string, kFieldCount>& FieldTitles() {
  // The indication title keeps the data file's own spelling.
  static const std::array<std::string, kFieldCount> titles = {"経絡名", "番号", "穴名", "部位", "取穴",
                                                               "解剖",   "主冶症", "要穴", "参考"};
  return titles;
}

std::string _AnaData::Field(int index) const {
  switch (index) {
    case kFieldKeiraku: return strKeiraku;
    case kFieldNumber: return std::to_string(nNumber);
    case kFieldKetumei: return strKetumei;
    case kFieldBui: return strBui;
    case kFieldSyuketu: return strSyuketu;
    case kFieldKaibou: return strKaibou;
    case kFieldSyutisyou: return strSyutisyou;
    case kFieldYouketu: return strYouketu;
    case kFieldSankou: return strSankou;
    default: return std::string();
  }
}

std::vector<std::string> SplitIndications(const std::string& line) {
  std::vector<std::string> names;
  SplitToArray("=", line, names);
  return names;
}

int MatchPointName(const std::vector<std::string>& lines, const std::vector<std::string>& keys) {
  return lines[kFieldKetumei] == FirstKey(keys) ? 0 : 1;
}

int MatchMeridian(const std::vector<std::string>& lines, const std::vector<std::string>& keys) {
  return lines[kFieldKeiraku] == FirstKey(keys) ? 0 : 1;
}

int MatchIndication(const std::vector<std::string>& lines, const std::vector<std::string>& keys) {
  // Names are compared whole: in "A=B" the key "B" is found, the key "A=B" is not.
  return HasName(SplitIndications(lines[kFieldSyutisyou]), FirstKey(keys)) ? 0 : 1;
}

int MatchAllIndications(const std::vector<std::string>& lines, const std::vector<std::string>& keys) {
  const std::vector<std::string> names = SplitIndications(lines[kFieldSyutisyou]);
  for (const std::string& key : keys)
    if (!HasName(names, key)) return 1;
  return 0;
}

CAnaData::CAnaData(const std::string& folder) : m_strPath(folder + "/" + kFileName) {}

CAnaData::~CAnaData() = default;

bool CAnaData::FileExists() const { return DataFileExists(m_strPath); }

bool CAnaData::ForEachRecord(const std::function<void(const std::vector<std::string>&)>& visit) const {
  std::vector<std::string> lines;
  if (!ReadDataFileLines(m_strPath, lines)) return false;
  // One buffer serves all records, so a visitor must copy what it wants to keep past its call.
  std::vector<std::string> record(kLinesPerRecord);
  // A last group of fewer than ten lines is no record.
  for (std::size_t first = 0; first + kLinesPerRecord <= lines.size(); first += kLinesPerRecord) {
    // Records are told apart by position alone: one line too few or too many in the file shifts
    // the fields of the records after it.
    for (int i = 0; i < kLinesPerRecord; ++i) record[i] = DropLastChar(lines[first + i]);
    visit(record);
  }
  return true;
}

int CAnaData::ScanRecords(const std::vector<std::string>& keys, const AnaFilter& filter,
                          AnaDataArray& results) const {
  AnaDataArray found;
  const bool read = ForEachRecord([&](const std::vector<std::string>& lines) {
    if (filter(lines, keys) != 0) return;
    _AnaData data;
    data.strKeiraku = lines[kFieldKeiraku];
    // Text that does not start with a number gives 0, and leading zeros are lost: "05" is listed
    // as "5".
    data.nNumber = std::atoi(lines[kFieldNumber].c_str());
    data.strKetumei = lines[kFieldKetumei];
    data.strBui = lines[kFieldBui];
    data.strSyuketu = lines[kFieldSyuketu];
    data.strKaibou = lines[kFieldKaibou];
    data.strSyutisyou = lines[kFieldSyutisyou];
    data.strYouketu = lines[kFieldYouketu];
    data.strSankou = lines[kFieldSankou];
    found.push_back(std::move(data));
  });
  if (!read) return -1;
  results = std::move(found);
  return 0;
}

int CAnaData::SearchKetumei(const std::string& key, AnaDataArray& results) const {
  return ScanRecords({key}, MatchPointName, results);
}

int CAnaData::SearchKeiraku(const std::string& key, AnaDataArray& results) const {
  return ScanRecords({key}, MatchMeridian, results);
}

int CAnaData::SearchSyutisyou(const std::string& key, AnaDataArray& results) const {
  return ScanRecords({key}, MatchIndication, results);
}

int CAnaData::SearchSyutisyouAll(const std::vector<std::string>& keys, AnaDataArray& results) const {
  return ScanRecords(keys, MatchAllIndications, results);
}

int CAnaData::GetSyutisyouList(std::vector<std::string>& names) const {
  std::vector<std::string> list;
  const bool read = ForEachRecord([&](const std::vector<std::string>& lines) {
    // A name already in the list is skipped, whether it repeats within the line or comes from an
    // earlier record.
    for (std::string& name : SplitIndications(lines[kFieldSyutisyou]))
      if (!HasName(list, name)) list.push_back(std::move(name));
  });
  if (!read) return -1;
  names = std::move(list);
  return 0;
}
