/*
 * Turns typed settings into ini text and back, holding no value but the path of the file. SetFile
 * or SetFilePath chooses that file; until one of them or the constructor gives a path, writes are
 * dropped. Numbers, colours and integer lists pass through the virtual GetString and WriteString,
 * so an override of these two changes them as well. String lists are the exception: they are read
 * straight from an ini::Profile but written entry by entry with WriteString.
 */
#include "ZvInifileBase.h"

#include "Cp932.h"
#include "FileHelpers.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Counts the end mark too, so 259 bytes remain for the text. GetString, GetStringList and
// ReadsBack must share this limit, or ReadsBack would accept values that come back shortened.
constexpr std::size_t kProfileBuffer = 260;
constexpr int kDefaultFontColor = 0xFFFFFF;
constexpr int kDefaultBackColor = 0x000000;

// One hexadecimal number as "%X" scans it; def when there is none.
int scanHex(const std::string& text, int def) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // A bare "0x" is skipped like any prefix; no digit follows, so the result is def.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  unsigned int n = 0;
  bool any = false;
  // Stops at the first character that is no hex digit, so text after the number does no harm:
  // "FF;x" gives 255.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else break;
    // The unsigned arithmetic wraps, so of more than eight digits the last eight count:
    // "123456789" gives 0x23456789.
    n = n * 16u + d;
    any = true;
  }
  // The flag tells a real "0" from a text without digits; n is 0 in both cases.
  return any ? static_cast<int>(n) : def;
}

// Pads to at least six digits, so 255 becomes "0000FF". The cast makes -1 "FFFFFFFF", which
// scanHex turns back into -1.
std::string formatColor(int color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(color));
  return buf;
}

}  // namespace

std::string GetUserFolderPath(const std::string& name) { return DocumentsFolder() + "/Orlo/" + name; }

CZvInifileBase::~CZvInifileBase() = default;

bool CZvInifileBase::SetFile(const std::string& subFolder, const std::string& fileName,
                             const std::string& templatePath) {
  const std::string documents = DocumentsFolder();
  // Unlike Windows, a Linux account need not have its documents folder yet.
  if (!FolderExists(documents)) {
    std::error_code ec;
    // The error code only keeps this call from throwing. It is not looked at, because CreateFolder
    // below decides whether the folders can be used.
    fs::create_directories(documents, ec);
  }
  std::string path = documents + "/Orlo";
  if (!CreateFolder(path, true)) return false;
  path += "/" + subFolder;
  if (!CreateFolder(path, true)) return false;
  path += "/" + fileName;
  // The template is used only while the user has no file of that name, so settings already saved
  // survive every later start.
  if (!FileExists(path) && !templatePath.empty()) {
    const std::string source =
        templatePath.find('/') == std::string::npos ? ShippedDataFolder() + "/" + templatePath : templatePath;
    // A failed copy leaves the file missing; the first write then creates it.
    std::error_code ec;
    // The copy is the user's own, whatever the mode of the shipped file.
    if (fs::copy_file(source, path, fs::copy_options::overwrite_existing, ec))
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }
  // Assigned last, so a failed folder step above leaves the object working on its former file.
  m_strFilePath = path;
  return true;
}

// Neither creates folders nor copies a template, unlike SetFile, and cannot fail.
bool CZvInifileBase::SetFilePath(const std::string& path) {
  m_strFilePath = path;
  return true;
}

std::string CZvInifileBase::GetString(const std::string& section, const std::string& key, const std::string& def) {
  return ini::GetProfileString(m_strFilePath, section, key, def, kProfileBuffer);
}

bool CZvInifileBase::ReadsBack(const std::string& value) {
  // The limit is measured in code page 932 bytes, not UTF-8: 129 two-byte characters (258 bytes)
  // fit, 130 (260 bytes) do not.
  if (HasControlChars(value) || cp932::byteLength(value) >= kProfileBuffer) return false;
  if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) return false;
  // The size test keeps a single quote character from counting as its own closing quote. Only a
  // matching pair is refused: 'a' fails, while a text with just an opening quote passes.
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  return !quoted;
}

void CZvInifileBase::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  if (m_strFilePath.empty()) return;
  ini::WriteProfileString(m_strFilePath, section, key, value);
}

void CZvInifileBase::GetIntList(const std::string& section, const std::string& key, std::vector<int>& list) {
  const std::string value = GetString(section, key, "");
  list.clear();
  // Every comma ends a field, so an empty value or a trailing comma gives an
  // empty field, read as 0.
  std::size_t pos = 0;
  for (;;) {
    // Cuts from pos up to the next comma, or to the end when none is left: "3,,7" has commas at 1
    // and 2 and gives 3, 0, 7.
    const std::size_t comma = value.find(',', pos);
    list.push_back(LeadingInt(value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
}

bool CZvInifileBase::GetStringList(const std::string& section, const std::string& prefix,
                                   std::vector<std::string>& list) {
  list.clear();
  // The file read once for the whole list, not once per entry.
  const ini::Profile file(m_strFilePath);
  // Numbering starts at 1 and must have no gap: with Folder1 and Folder3 but no Folder2 only the
  // first is returned. WriteStringList numbers its entries the same way.
  for (int i = 1;; ++i) {
    std::string value = file.GetString(section, prefix + std::to_string(i), "", kProfileBuffer);
    if (value.empty()) break;
    list.push_back(std::move(value));
  }
  return true;
}

// The joined text has no limit here, but GetIntList reads at most 259 bytes of it, so callers must
// keep lists short: 100 three-digit numbers already take 399 bytes.
void CZvInifileBase::WriteIntList(const std::string& section, const std::string& key, const std::vector<int>& list) {
  std::string value;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) value += ',';
    value += std::to_string(list[i]);
  }
  WriteString(section, key, value);
}

bool CZvInifileBase::WriteStringList(const std::string& section, const std::string& prefix,
                                     const std::vector<std::string>& list) {
  if (m_strFilePath.empty()) return true;
  // Entries of a longer former list must go first: after five folders, saving two would otherwise
  // leave numbers 3 to 5 to be read back. Every other key of the section goes too.
  ini::DeleteProfileSection(m_strFilePath, section);
  // Entries past the limit are dropped from the end, so the caller puts those worth keeping first.
  // The cast needs a limit that is not negative; a negative one would become huge and lift the
  // cap.
  const std::size_t count = std::min(list.size(), static_cast<std::size_t>(GetMaxHistorys()));
  for (std::size_t i = 0; i < count; ++i) WriteString(section, prefix + std::to_string(i + 1), list[i]);
  return true;
}

// scanHex supplies the default colour whenever the stored text does not begin with a hex number.
int CZvInifileBase::GetFontColor() { return scanHex(GetString("Setup", "FontColor", ""), kDefaultFontColor); }
void CZvInifileBase::SetFontColor(int color) { WriteString("Setup", "FontColor", formatColor(color)); }
int CZvInifileBase::GetBackColor() { return scanHex(GetString("Setup", "BackColor", ""), kDefaultBackColor); }
void CZvInifileBase::SetBackColor(int color) { WriteString("Setup", "BackColor", formatColor(color)); }

void CZvInifileBase::GetSaveFolders(std::vector<std::string>& list) { GetStringList("SaveFolder", "Folder", list); }
// Each folder list has a section to itself because WriteStringList clears the whole section; a key
// of another kind stored there would be lost on the next save.
void CZvInifileBase::SetSaveFolders(const std::vector<std::string>& list) {
  WriteStringList("SaveFolder", "Folder", list);
}
void CZvInifileBase::GetBackupFolders(std::vector<std::string>& list) { GetStringList("Backup", "Folder", list); }
void CZvInifileBase::SetBackupFolders(const std::vector<std::string>& list) {
  WriteStringList("Backup", "Folder", list);
}
void CZvInifileBase::GetRestoreFolders(std::vector<std::string>& list) { GetStringList("Restore", "Folder", list); }
void CZvInifileBase::SetRestoreFolders(const std::vector<std::string>& list) {
  WriteStringList("Restore", "Folder", list);
}

int CZvInifileBase::GetMaxHistorys() {
  const int n = LeadingInt(GetString("Setup", "MaxHistorys", "30"));
  // The lower bound lets WriteStringList keep at least one entry and keeps its cast to an unsigned
  // size valid.
  return n > 0 ? n : 1;
}

int CZvInifileBase::GetFontSize() { return LeadingInt(GetString("Setup", "FontSize", "0")); }
void CZvInifileBase::SetFontSize(int size) { WriteString("Setup", "FontSize", std::to_string(size)); }
std::string CZvInifileBase::GetFilePath() { return m_strFilePath; }

int CZvInifileBase::GetPaperOrientation() { return LeadingInt(GetString("Print", "PaperOrientation", "0")); }
int CZvInifileBase::GetPaperSize() { return LeadingInt(GetString("Print", "PaperSize", "0")); }
std::string CZvInifileBase::GetPrinterName() { return GetString("Print", "PrinterName", ""); }
void CZvInifileBase::SetPaperOrientation(int orientation) {
  WriteString("Print", "PaperOrientation", std::to_string(orientation));
}
void CZvInifileBase::SetPaperSize(int size) { WriteString("Print", "PaperSize", std::to_string(size)); }
void CZvInifileBase::SetPrinterName(const std::string& name) { WriteString("Print", "PrinterName", name); }
