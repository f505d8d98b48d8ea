#include "Yubin.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

#include "Cp932.h"
#include "FileHelpers.h"
#include "ListText.h"
#include "Trace.h"

namespace {

constexpr const char* kDataFileName = "KEN_ALL.csv";
constexpr const char* kNoIndexFileName = "noIndex.dat";
constexpr const char* kAddrIndexFileName = "addrIndex.dat";
constexpr const char* kNoIndexTempTitle = "_tmpno";
constexpr const char* kAddrIndexTempTitle = "_tmpaddr";
constexpr std::size_t kNoIndexRecordSize = 12;
// Lines of the list with fewer fields than this are skipped by every reader.
constexpr std::size_t kMinFields = 9;

constexpr int kFieldCode = 0;
constexpr int kFieldNumber = 2;
constexpr int kFieldPrefecture = 6;
constexpr int kFieldCity = 7;
constexpr int kFieldTown = 8;
constexpr int kFieldSeveralTowns = 12;

struct StatusMessage {
  int code;
  const char* message;
};
constexpr StatusMessage kStatusMessages[] = {
    {CYubin::kStatusNoDataFile, "郵便番号ファイルが見つかりません。"},
    {CYubin::kStatusNoIndexFile, "インデックスファイルが見つかりません。"},
    {CYubin::kStatusIndexCreateError, "インデックスファイル作成に失敗しました。"},
    {CYubin::kStatusLoadAllError, "ファイル読み込みでエラーがありました。"},
    {CYubin::kStatusNoIndexReadError, "郵便番号ファイル読み込みでエラーがありました。"},
    {CYubin::kStatusAddrIndexReadError, "インデックスファイル読み込みでエラーがありました。"},
    {CYubin::kStatusNumbersFound, ""},
    {CYubin::kStatusNoNumberFound, "郵便番号が見つかりませんでした。"},
    {CYubin::kStatusAddrsFound, ""},
    {CYubin::kStatusNoAddrFound, "住所が見つかりませんでした。"},
    {CYubin::kStatusNumberTooShort, "郵便番号が短すぎます。"},
    {CYubin::kStatusAddrTooShort, "住所が短すぎます。"},
    {CYubin::kStatusBadNumberDigits, "郵便番号の桁数が間違っています。"},
    {CYubin::kStatusNoIndexEntry, "インデックスファイルに郵便番号のインデックスが見つかりません。"},
    {CYubin::kStatusAddrToNumberError, "住所から郵便番号への変換でエラーがありました。"},
    {CYubin::kStatusNumberToAddrError, "郵便番号から住所への変換でエラーがありました。"},
};

// A decimal number as atoi reads it: leading white space, a sign, digits up
// to the first other character; 0 when there are none.
long long ParseDecimal(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (value < 100000000000000000LL) value = value * 10 + (s[i] - '0');
  return negative ? -value : value;
}

std::uint64_t ParseHex64(std::string_view s) {
  const std::string text(s);
  std::uint64_t value = 0;
  if (std::sscanf(text.c_str(), "%" SCNx64, &value) != 1) return 0;
  return value;
}

// The lookups call this for every municipality and many lines: most calls
// fail on the first character, so that is checked before the library compare.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  if (prefix.empty()) return true;
  if (text[0] != prefix[0] || (prefix.size() > 1 && text[1] != prefix[1])) return false;
  return std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The number a postal-code prefix names, or -1 when it is no number.
int PrefixNumber(std::string_view prefix) {
  if (prefix.empty()) return -1;
  int value = 0;
  for (char c : prefix) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value < static_cast<int>(CYubin::kPrefixCount) ? value : -1;
}

// Prefecture, city and town area joined; the catch-all line names no town area.
void AddressText(const CsvFields& fields, const ListText& text, std::string& out) {
  out.assign(fields[kFieldPrefecture]);
  out.append(fields[kFieldCity]);
  const std::string_view town = fields[kFieldTown];
  if (!text.Contains(town, text.CatchAllPhrase())) out.append(town);
}

// Whether the address text of a line begins with want, without building it.
bool AddressBeginsWith(const CsvFields& fields, const ListText& text, std::string_view want) {
  const std::string_view parts[2] = {fields[kFieldPrefecture], fields[kFieldCity]};
  for (std::string_view part : parts) {
    if (want.size() <= part.size()) return StartsWith(part, want);
    if (!StartsWith(want, part)) return false;
    want.remove_prefix(part.size());
  }
  const std::string_view town = fields[kFieldTown];
  if (text.Contains(town, text.CatchAllPhrase())) return want.empty();
  return StartsWith(town, want);
}

// Fields 2 and 6 of a line read only as far as field 6 reaches: the code
// lookup skips most lines on these two alone. False when the line has fewer
// than 7 fields or either field has a double quote inside it; the full split
// decides such lines.
bool PeekNumberAndPrefecture(std::string_view line, std::string_view& number, std::string_view& prefecture) {
  std::size_t begin = 0;
  int field = 0;
  const auto unquote = [](std::string_view f, std::string_view& out) {
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    if (f.find('"') != std::string_view::npos) return false;
    out = f;
    return true;
  };
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] != ',') continue;
    if (field == kFieldNumber && !unquote(line.substr(begin, i - begin), number)) return false;
    if (field == kFieldPrefecture) return unquote(line.substr(begin, i - begin), prefecture);
    ++field;
    begin = i + 1;
  }
  return false;
}

std::string JoinPath(const std::string& folder, const char* name) { return folder + "/" + name; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

UniqueFd OpenForReading(const std::string& path) {
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// Writes a new file and makes it durable before anyone renames it into
// place. False when the file cannot be created; FileError when writing fails.
bool WriteNewFile(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.IsOpen()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(std::string("write ") + path + ": " + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.Get()) != 0 || !fd.Close())
    throw FileError(std::string("write ") + path + ": " + std::strerror(errno));
  return true;
}

// Removes a temporary file when the rebuild leaves before renaming it.
class TempFileGuard {
 public:
  explicit TempFileGuard(std::string path) : m_path(std::move(path)) {}
  ~TempFileGuard() {
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  void Release() { m_path.clear(); }

 private:
  std::string m_path;
};

void SyncFolder(const std::string& folder) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.IsOpen()) ::fsync(dir.Get());
}

}  // namespace

CYubin::CYubin() {
  SetFolder(std::string());
  m_noIndex.fill(kNoOffset);
}

CYubin::~CYubin() = default;

void CYubin::SetFolder(const std::string& folder) {
  m_sFolder = folder;
  m_sDataFile = JoinPath(folder, kDataFileName);
  m_sNoIndexFile = JoinPath(folder, kNoIndexFileName);
  m_sAddrIndexFile = JoinPath(folder, kAddrIndexFileName);
}

std::string CYubin::FindListPath() const {
  if (::access(m_sDataFile.c_str(), F_OK) == 0) return m_sDataFile;
  // Japan Post's archive names the file in capitals; any letter case will do.
  std::error_code ec;
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(m_sDataFile), ec)) {
    const std::string name = entry.path().filename().string();
    if (::strcasecmp(name.c_str(), kDataFileName) == 0 && (found.empty() || entry.path().string() < found))
      found = entry.path().string();
  }
  return found.empty() ? m_sDataFile : found;
}

std::string CYubin::GetDataFile() const { return FindListPath(); }

bool CYubin::OpenList(UniqueFd& fd, FileStamp& stamp) const {
  fd = OpenForReading(m_sDataFile);
  if (!fd.IsOpen() && errno == ENOENT) {
    const std::string path = FindListPath();
    if (path != m_sDataFile) fd = OpenForReading(path);
  }
  if (!fd.IsOpen()) return false;
  stamp = FileStamp::OfFd(fd.Get());
  return stamp.exists;
}

void CYubin::NoteSources(const FileStamp& list, const FileStamp& noIndex, const FileStamp& addrIndex) {
  m_tablesLoaded = true;
  m_listStamp = list;
  m_noIndexStamp = noIndex;
  m_addrIndexStamp = addrIndex;
}

int CYubin::Init(const std::string& folder) {
  SetFolder(folder);
  m_allNumbers.clear();
  m_allAddrs.clear();
  // Tables of an earlier folder must never answer for this one's list.
  m_noIndex.fill(kNoOffset);
  m_addrTable.clear();
  // Stamps first: a file replaced while it is read counts as replaced.
  const FileStamp list = FileStamp::OfPath(FindListPath());
  const FileStamp noIndex = FileStamp::OfPath(m_sNoIndexFile);
  const FileStamp addrIndex = FileStamp::OfPath(m_sAddrIndexFile);
  int status = ReadNoIndex(m_noIndex);
  if (status == 0) status = ReadAddrIndex(m_addrTable);
  NoteSources(list, noIndex, addrIndex);
  if (status != 0) {
    m_nStatus = status;
    WriteTrace("[CYubin::Init] ▲%s [%s]\n", GetErrorMessage(status).c_str(), folder.c_str());
    return 0;
  }
  return 1;
}

int CYubin::LoadNoIndexFile() {
  const FileStamp list = FileStamp::OfPath(FindListPath());
  const FileStamp noIndex = FileStamp::OfPath(m_sNoIndexFile);
  const int status = ReadNoIndex(m_noIndex);
  NoteSources(list, noIndex, m_addrIndexStamp);
  if (status != 0) {
    m_nStatus = status;
    WriteTrace("[CYubin::LoadNoIndexFile] ▲%s [%s]\n", GetErrorMessage(status).c_str(), m_sNoIndexFile.c_str());
    return 0;
  }
  return 1;
}

int CYubin::LoadAddrIndexFile() {
  const FileStamp list = FileStamp::OfPath(FindListPath());
  const FileStamp addrIndex = FileStamp::OfPath(m_sAddrIndexFile);
  const int status = ReadAddrIndex(m_addrTable);
  NoteSources(list, m_noIndexStamp, addrIndex);
  if (status != 0) {
    m_nStatus = status;
    WriteTrace("[CYubin::LoadAddrIndexFile] ▲%s [%s]\n", GetErrorMessage(status).c_str(),
               m_sAddrIndexFile.c_str());
    return 0;
  }
  return 1;
}

int CYubin::ReadNoIndex(NoIndexTable& table) const {
  UniqueFd fd = OpenForReading(m_sNoIndexFile);
  if (!fd.IsOpen()) return kStatusNoIndexFile;
  std::string bytes;
  try {
    bytes = ReadWholeFile(fd.Get());
  } catch (const FileError&) {
    return kStatusNoIndexReadError;
  }
  // The number inside a record, not its position, names the entry.
  for (std::size_t i = 0; i < kPrefixCount && (i + 1) * kNoIndexRecordSize <= bytes.size(); ++i) {
    char record[kNoIndexRecordSize + 1];
    std::memcpy(record, bytes.data() + i * kNoIndexRecordSize, kNoIndexRecordSize);
    record[kNoIndexRecordSize] = '\0';
    int number = -1;
    unsigned int value = 0;
    if (std::sscanf(record, "%3d%8X", &number, &value) != 2) continue;
    if (number < 0 || number >= static_cast<int>(kPrefixCount)) continue;
    // Read as a signed 32-bit number, so eight F digits widen to "none".
    table[static_cast<std::size_t>(number)] =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(value)));
  }
  return 0;
}

int CYubin::ReadAddrIndex(AddrTable& table) const {
  UniqueFd fd = OpenForReading(m_sAddrIndexFile);
  if (!fd.IsOpen()) return kStatusNoDataFile;
  std::string text;
  try {
    text = ReadWholeFile(fd.Get());
  } catch (const FileError&) {
    return kStatusAddrIndexReadError;
  }
  // The suite's text files may be UTF-8; the table holds code page 932.
  if (cp932::isValidUtf8(text)) text = cp932::fromUtf8(text);
  table.clear();
  CsvFields fields;
  std::size_t pos = 0;
  while (pos < text.size() && table.size() < kMaxMunicipalities) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // The line keeps its CR; the hexadecimal reader stops at it.
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (line.empty() || line == "\r") continue;
    fields.Split(line);
    if (fields.Count() < 4) continue;
    table.push_back({std::string(fields[0]), std::string(fields[1]), ParseHex64(fields[2]), ParseHex64(fields[3])});
  }
  return 0;
}

bool CYubin::BuildTables(int fd, std::uint64_t length, const ListText& text, NoIndexTable& noIndex,
                         AddrTable& addrTable, ListProblem* problem) {
  noIndex.fill(kNoOffset);
  addrTable.clear();
  std::string previousPrefix;
  long long previousCode = 0;
  ListLines reader(fd, m_readBuffer, 0);
  std::string_view line;
  std::uint64_t offset = 0;
  std::uint64_t lineNumber = 0;
  std::size_t expectedFields = 0;  // those of the first line
  bool tableFull = false;
  const auto refuse = [&](std::string what) {
    problem->line = lineNumber;
    problem->what = std::move(what);
    return false;
  };
  while (reader.Next(line, offset)) {
    ++lineNumber;
    if (problem && !reader.LastHadLineEnd()) return refuse("途中で切れています");
    // A broken byte shifts fields or swallows a comma; such a line would put
    // a wrong name or offset into the tables, so it never goes in.
    if (text.FirstInvalid(line) != std::string_view::npos) {
      if (problem) return refuse("読めない文字があります");
      continue;
    }
    if (line.empty()) continue;
    m_fields.Split(line);
    if (problem) {
      if (expectedFields == 0) {
        expectedFields = m_fields.Count();
      } else if (m_fields.Count() != expectedFields) {
        return refuse("項目の数が" + std::to_string(m_fields.Count()) + "個で、1行目の" +
                      std::to_string(expectedFields) + "個と違います");
      }
    }
    // A full table stops the reading; a checked build still checks the rest.
    if (tableFull) continue;
    if (m_fields.Count() < kMinFields) continue;
    const std::string_view prefix = text.FirstChars(m_fields[kFieldNumber], 3);
    if (prefix != previousPrefix) {
      const int number = PrefixNumber(prefix);
      if (number >= 0 && noIndex[static_cast<std::size_t>(number)] == kNoOffset)
        noIndex[static_cast<std::size_t>(number)] = offset;
    }
    const long long code = ParseDecimal(m_fields[kFieldCode]);
    if (code != previousCode) {
      if (addrTable.size() == kMaxMunicipalities) {
        if (!problem) break;
        tableFull = true;
        continue;
      }
      if (!addrTable.empty()) addrTable.back().end = offset;
      addrTable.push_back({text.ToCp932(m_fields[kFieldPrefecture]), text.ToCp932(m_fields[kFieldCity]), offset, 0});
    }
    previousPrefix.assign(prefix);
    previousCode = code;
  }
  if (!addrTable.empty()) addrTable.back().end = length;
  return true;
}

int CYubin::CreateIndexFiles() {
  UniqueFd list;
  FileStamp listStamp;
  if (!OpenList(list, listStamp)) {
    m_nStatus = kStatusNoDataFile;
    WriteTrace("[CYubin::CreateIndexFiles] ▲%s [%s]\n", GetErrorMessage(m_nStatus).c_str(), m_sDataFile.c_str());
    return 0;
  }
  WriteTrace("[CYubin::CreateIndexFiles] ■インデックスファイル作成開始 [%s]\n", m_sFolder.c_str());
  m_sStatusDetail.clear();
  int status = 0;
  std::string reason;
  bool tablesBuilt = false;
  try {
    // Built aside, so that a list that fails half-way leaves the tables whole.
    NoIndexTable noIndex;
    AddrTable addrTable;
    const ListText& text = ListTextOf(list.Get(), listStamp);
    ListProblem problem;
    if (!BuildTables(list.Get(), listStamp.size, text, noIndex, addrTable, &problem)) {
      // A broken list leaves the tables and the index files as they were.
      m_nStatus = kStatusIndexCreateError;
      m_sStatusDetail = "郵便番号ファイルの" + std::to_string(problem.line) + "行目が正しくありません（" +
                        problem.what + "）。";
      WriteTrace("[CYubin::CreateIndexFiles] ▲%s [%s]\n", GetErrorMessage(-1).c_str(), m_sFolder.c_str());
      return 0;
    }
    m_noIndex = noIndex;
    m_addrTable.swap(addrTable);
    tablesBuilt = true;
    list.Close();
    status = WriteIndexFiles();
  } catch (const FileError& e) {
    status = kStatusIndexCreateError;
    reason = e.what();
  }
  // The tables come from the list whenever it was read through; the index
  // files are whatever is on disk after the attempt.
  if (tablesBuilt)
    NoteSources(listStamp, FileStamp::OfPath(m_sNoIndexFile), FileStamp::OfPath(m_sAddrIndexFile));
  if (status != 0) {
    m_nStatus = status;
    WriteTrace("[CYubin::CreateIndexFiles] ▲%s [%s] %s\n", GetErrorMessage(status).c_str(), m_sFolder.c_str(),
               reason.c_str());
    return 0;
  }
  WriteTrace("[CYubin::CreateIndexFiles] □インデックスファイル作成終了 市区町村数=%zu\n", m_addrTable.size());
  return 1;
}

int CYubin::WriteIndexFiles() {
  std::string noBytes;
  noBytes.reserve(kPrefixCount * kNoIndexRecordSize);
  for (std::size_t i = 0; i < kPrefixCount; ++i) {
    char record[kNoIndexRecordSize + 1];
    std::snprintf(record, sizeof record, "%03d%08X,", static_cast<int>(i),
                  static_cast<unsigned int>(m_noIndex[i] & 0xFFFFFFFFu));
    noBytes.append(record, kNoIndexRecordSize);
  }
  std::string addrBytes;
  for (const MunicipalityRecord& record : m_addrTable) {
    char offsets[48];
    std::snprintf(offsets, sizeof offsets, ",%" PRIX64 ",%" PRIX64 "\r\n", record.start, record.end);
    addrBytes += record.prefecture;
    addrBytes += ',';
    addrBytes += record.city;
    addrBytes += offsets;
  }

  const std::string tempNo = ReplaceFileTitle(m_sNoIndexFile, kNoIndexTempTitle);
  const std::string tempAddr = ReplaceFileTitle(m_sAddrIndexFile, kAddrIndexTempTitle);
  TempFileGuard tempNoGuard(tempNo);
  TempFileGuard tempAddrGuard(tempAddr);
  if (!WriteNewFile(tempNo, noBytes) || !WriteNewFile(tempAddr, addrBytes)) return kStatusNoIndexFile;

  // Both new files are complete; swap them in so that a failure leaves the
  // old pair: the old noIndex.dat is kept to be put back.
  std::string oldNo;
  bool hadOldNo = false;
  if (UniqueFd old = OpenForReading(m_sNoIndexFile); old.IsOpen()) {
    oldNo = ReadWholeFile(old.Get());
    hadOldNo = true;
  }
  if (::rename(tempNo.c_str(), m_sNoIndexFile.c_str()) != 0)
    throw FileError(std::string("rename ") + m_sNoIndexFile + ": " + std::strerror(errno));
  tempNoGuard.Release();
  if (::rename(tempAddr.c_str(), m_sAddrIndexFile.c_str()) != 0) {
    const std::string reason = std::string("rename ") + m_sAddrIndexFile + ": " + std::strerror(errno);
    if (!hadOldNo) {
      ::unlink(m_sNoIndexFile.c_str());
    } else {
      TempFileGuard restoreGuard(tempNo);
      if (WriteNewFile(tempNo, oldNo) && ::rename(tempNo.c_str(), m_sNoIndexFile.c_str()) == 0)
        restoreGuard.Release();
    }
    throw FileError(reason);
  }
  tempAddrGuard.Release();
  SyncFolder(FolderOf(m_sNoIndexFile));
  return 0;
}

bool CYubin::LoadConsistentIndexPair(std::uint64_t listLength) {
  NoIndexTable noIndex;
  noIndex.fill(kNoOffset);
  AddrTable addrTable;
  if (ReadNoIndex(noIndex) != 0 || ReadAddrIndex(addrTable) != 0) return false;
  // A pair built from this list ends its last municipality at the list's
  // length and points nowhere beyond it; a pair caught half-replaced, or
  // built from another list, does not.
  const bool anyPrefix = std::any_of(noIndex.begin(), noIndex.end(), [](std::uint64_t v) { return v != kNoOffset; });
  if (addrTable.empty() ? anyPrefix : addrTable.back().end != listLength) return false;
  for (std::uint64_t v : noIndex)
    if (v != kNoOffset && v >= listLength) return false;
  for (const MunicipalityRecord& record : addrTable)
    if (record.start > record.end || record.end > listLength) return false;
  m_noIndex = noIndex;
  m_addrTable.swap(addrTable);
  return true;
}

void CYubin::RefreshTables(int listFd, const FileStamp& listStamp) {
  // Nothing loaded yet, or no list to read: the lookup answers as it stands.
  if (!m_tablesLoaded || listFd < 0) return;
  const FileStamp noIndex = FileStamp::OfPath(m_sNoIndexFile);
  const FileStamp addrIndex = FileStamp::OfPath(m_sAddrIndexFile);
  const bool listChanged = !(listStamp == m_listStamp);
  const bool indexChanged = !(noIndex == m_noIndexStamp) || !(addrIndex == m_addrIndexStamp);
  if (!listChanged && !indexChanged) return;
  WriteTrace("[CYubin::RefreshTables] ★郵便番号データが更新されました。読み直します [%s]\n", m_sFolder.c_str());
  if (!indexChanged || !LoadConsistentIndexPair(listStamp.size)) {
    // The index files do not describe this list (yet): build from the list.
    try {
      NoIndexTable newNoIndex;
      AddrTable newAddrTable;
      BuildTables(listFd, listStamp.size, ListTextOf(listFd, listStamp), newNoIndex, newAddrTable, nullptr);
      m_noIndex = newNoIndex;
      m_addrTable.swap(newAddrTable);
    } catch (const FileError& e) {
      // Stamps stay old, so the next lookup tries again.
      WriteTrace("[CYubin::RefreshTables] ▲郵便番号ファイル読み込み失敗 %s\n", e.what());
      return;
    }
  }
  NoteSources(listStamp, noIndex, addrIndex);
}

int CYubin::LoadAll() {
  UniqueFd list;
  FileStamp stamp;
  if (!OpenList(list, stamp)) {
    m_nStatus = kStatusNoDataFile;
    WriteTrace("[CYubin::LoadAll] ▲%s [%s]\n", GetErrorMessage(m_nStatus).c_str(), m_sDataFile.c_str());
    return 0;
  }
  m_allNumbers.clear();
  m_allAddrs.clear();
  try {
    const ListText& listText = ListTextOf(list.Get(), stamp);
    ListLines reader(list.Get(), m_readBuffer, 0);
    std::string_view line;
    std::uint64_t offset = 0;
    std::string text;
    while (reader.Next(line, offset)) {
      if (!listText.Contains(line, listText.CatchAllPhrase())) continue;
      m_fields.Split(line);
      if (m_fields.Count() < kMinFields) continue;
      m_allNumbers.push_back(static_cast<unsigned int>(ParseDecimal(m_fields[kFieldNumber])));
      text.assign(m_fields[kFieldPrefecture]);
      text.append(m_fields[kFieldCity]);
      text.append(m_fields[kFieldTown]);
      m_allAddrs.push_back(listText.ToUtf8(text));
    }
  } catch (const FileError& e) {
    m_nStatus = kStatusLoadAllError;
    WriteTrace("[CYubin::LoadAll] ▲%s %s\n", GetErrorMessage(m_nStatus).c_str(), e.what());
    return 0;
  }
  return 1;
}

int CYubin::NumberToAddr(const std::string& number, std::vector<std::string>& numbers,
                         std::vector<std::string>& addresses) {
  m_nStatus = kStatusNone;
  numbers.clear();
  addresses.clear();
  const std::string wanted = cp932::fromUtf8(number);
  if (wanted.size() < 3) {
    m_nStatus = kStatusNumberTooShort;
    return 0;
  }
  std::string padded = wanted;
  if (padded.size() < 7) padded.append(7 - padded.size(), '0');
  const long long value = ParseDecimal(padded);
  const long long prefix = value < 0 ? -1 : value / 10000;
  if (prefix < 1 || prefix >= static_cast<long long>(kPrefixCount)) {
    m_nStatus = kStatusBadNumberDigits;
    return 0;
  }

  UniqueFd list;
  FileStamp stamp;
  const bool opened = OpenList(list, stamp);
  RefreshTables(opened ? list.Get() : -1, stamp);
  const std::uint64_t start = m_noIndex[static_cast<std::size_t>(prefix)];
  if (start == kNoOffset) {
    m_nStatus = kStatusNoIndexEntry;
    return 0;
  }
  if (!opened) {
    m_nStatus = kStatusNoDataFile;
    return 0;
  }
  if (start >= stamp.size) {
    m_nStatus = kStatusNumberToAddrError;
    return 0;
  }
  try {
    const ListText& listText = ListTextOf(list.Get(), stamp);
    // Postal codes are digits, so the number reads the same in either encoding.
    const std::string wantedInList = listText.FromUtf8(number);
    ListLines reader(list.Get(), m_readBuffer, start);
    std::string_view line;
    std::uint64_t offset = 0;
    std::string previousPrefecture;
    bool taken = false;
    std::string text;
    std::string_view peekNumber;
    std::string_view peekPrefecture;
    while (reader.Next(line, offset)) {
      // Within the run, a line of the same prefecture whose code does not
      // match changes nothing, whatever its length.
      if (taken && PeekNumberAndPrefecture(line, peekNumber, peekPrefecture) &&
          peekPrefecture == previousPrefecture && !StartsWith(peekNumber, wantedInList))
        continue;
      m_fields.Split(line);
      // Field 12 decides where to stop, so a line without it is skipped
      // like any other short line.
      if (m_fields.Count() <= kFieldSeveralTowns) continue;
      const std::string_view prefecture = m_fields[kFieldPrefecture];
      // The prefix's lines end where its prefecture's run ends.
      if (taken && prefecture != previousPrefecture) break;
      const std::string_view code = m_fields[kFieldNumber];
      if (StartsWith(code, wantedInList)) {
        AddressText(m_fields, listText, text);
        numbers.push_back(listText.ToUtf8(code));
        addresses.push_back(listText.ToUtf8(text));
        // A code that stands for one town area only has no further lines.
        if (ParseDecimal(m_fields[kFieldSeveralTowns]) == 0 && code == wantedInList) break;
      }
      // Every line taken so far has the same prefecture.
      if (!taken) previousPrefecture.assign(prefecture);
      taken = true;
    }
  } catch (const FileError& e) {
    m_nStatus = kStatusNumberToAddrError;
    WriteTrace("[CYubin::NumberToAddr] ▲%s %s\n", GetErrorMessage(m_nStatus).c_str(), e.what());
    return 0;
  }
  m_nStatus = numbers.empty() ? kStatusNoAddrFound : kStatusAddrsFound;
  return 1;
}

int CYubin::AddrToNumber(const std::string& address, std::vector<std::string>& numbers,
                         std::vector<std::string>& addresses) {
  m_nStatus = kStatusNone;
  addresses.clear();
  numbers.clear();
  std::size_t lead = 0;
  while (lead < address.size() && std::isspace(static_cast<unsigned char>(address[lead]))) ++lead;
  const std::string_view trimmed = std::string_view(address).substr(lead);
  // Code page 932 for the length rule and the municipality table.
  const std::string wanted = cp932::fromUtf8(trimmed);
  if (wanted.size() < 4) {
    m_nStatus = kStatusAddrTooShort;
    return 0;
  }

  UniqueFd list;
  FileStamp stamp;
  const bool opened = OpenList(list, stamp);
  RefreshTables(opened ? list.Get() : -1, stamp);

  // A municipality matches when its name (prefecture and city) begins the
  // address, or the address begins its name.
  struct Range {
    std::uint64_t start;
    std::uint64_t end;
  };
  std::vector<Range> ranges;
  const std::string_view want(wanted);
  for (const MunicipalityRecord& record : m_addrTable) {
    const std::size_t nameLength = record.prefecture.size() + record.city.size();
    bool match;
    if (want.size() > nameLength) {
      match = StartsWith(want, record.prefecture) && StartsWith(want.substr(record.prefecture.size()), record.city);
    } else if (want.size() <= record.prefecture.size()) {
      match = StartsWith(record.prefecture, want);
    } else {
      match = StartsWith(want, record.prefecture) &&
              StartsWith(record.city, want.substr(record.prefecture.size()));
    }
    if (match) ranges.push_back({record.start, record.end});
  }
  if (ranges.empty()) {
    m_nStatus = kStatusNoIndexEntry;
    return 0;
  }
  if (!opened) {
    m_nStatus = kStatusNoDataFile;
    return 0;
  }
  try {
    const ListText& listText = ListTextOf(list.Get(), stamp);
    const std::string wantedInList = listText.Encoding() == ListEncoding::Utf8 ? std::string(trimmed) : wanted;
    std::string text;
    std::string previousCode;
    for (const Range& range : ranges) {
      ListLines reader(list.Get(), m_readBuffer, range.start);
      std::string_view line;
      std::uint64_t offset = 0;
      bool taken = false;
      while (reader.Next(line, offset) && offset < range.end) {
        m_fields.Split(line);
        if (m_fields.Count() < kMinFields) continue;
        const std::string_view code = m_fields[kFieldCode];
        if (taken && code != previousCode) break;
        if (AddressBeginsWith(m_fields, listText, wantedInList)) {
          AddressText(m_fields, listText, text);
          addresses.push_back(listText.ToUtf8(text));
          numbers.push_back(listText.ToUtf8(m_fields[kFieldNumber]));
        }
        previousCode.assign(code);
        taken = true;
      }
    }
  } catch (const FileError& e) {
    m_nStatus = kStatusAddrToNumberError;
    WriteTrace("[CYubin::AddrToNumber] ▲%s %s\n", GetErrorMessage(m_nStatus).c_str(), e.what());
    return 0;
  }
  m_nStatus = numbers.empty() ? kStatusNoNumberFound : kStatusNumbersFound;
  return 1;
}

std::string CYubin::GetErrorMessage(int code) const {
  // The current status also names what was wrong with a list the build refused.
  const bool withDetail = code == -1 && m_nStatus == kStatusIndexCreateError;
  if (code == -1) code = m_nStatus;
  for (const StatusMessage& entry : kStatusMessages)
    if (entry.code == code) return withDetail ? entry.message + m_sStatusDetail : std::string(entry.message);
  return std::string();
}

const ListText& CYubin::ListTextOf(int fd, const FileStamp& stamp) {
  if (!(stamp == m_encodingStamp)) {
    m_listEncoding = DetectListEncoding(fd, m_readBuffer);
    m_encodingStamp = stamp;
  }
  return ListText::For(m_listEncoding);
}
