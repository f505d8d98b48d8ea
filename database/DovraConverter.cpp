/*
 * Turns the text of a schema INI file into section names, key/value pairs and split column
 * definitions. ReadSchemaIniLines does the file access for both section readers, which then scan
 * its lines: one collects the bracketed names, the other keeps the pairs under one name. Values
 * come back with their quotes, and SplitColumnDefinition takes such a value apart into name and
 * type words, with MakeColumnDefinition as its counterpart. No state is kept between calls, so
 * each read opens the file anew.
 */
#include "DovraConverter.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "Cp932.h"
#include "TableBase.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return cp932::compareNoCase(TrimBlanks(a), TrimBlanks(b)) == 0;
}

// The section a line names, or false when it names none.
bool SectionOfLine(const std::string& line, std::string& name) {
  if (line.empty() || line[0] != '[') return false;
  const auto close = line.find(']');
  // A bracket that is never closed still names a section: "[abc" gives "abc". Text behind a
  // closing bracket is dropped.
  name = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
  return true;
}

}  // namespace

bool ReadSchemaIniLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A mark left in place would sit before the first bracket, and a section on the first line would
  // go unrecognised.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  SplitStdString(cp932::fileTextToUtf8(bytes), "\n", lines);
  // The line end of the last line starts no line of its own.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool CDovraConverter::GetSectionNameList(CTableBase* table, const std::string& path,
                                         std::vector<std::string>& names) {
  names.clear();
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> lines;
  if (!ReadSchemaIniLines(path, lines)) {
    if (table) table->m_nError = CTableBase::ERR_SCHEMA_NOT_FOUND;
    return false;
  }
  std::string name;
  for (const std::string& line : lines)
    if (SectionOfLine(line, name) && name != "Setup") names.push_back(name);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  WriteTrace("[CDovraConverter::GetSectionNameList] Time = %d ms\n", static_cast<int>(ms.count()));
  return true;
}

bool CDovraConverter::GetColumnDefinitions(const std::string& path, const std::string& section,
                                           std::vector<std::pair<std::string, std::string>>& defs) {
  ReadIniSection(path, section, defs);
  return true;
}

int ReadIniSection(const std::string& path, const std::string& section,
                   std::vector<std::pair<std::string, std::string>>& pairs) {
  pairs.clear();
  std::vector<std::string> lines;
  if (!ReadSchemaIniLines(path, lines)) return 1;
  bool inSection = false;
  std::string name;
  for (const std::string& line : lines) {
    // Here, as in every settings file, blanks before a section's bracket do not count.
    const std::string t = TrimBlanks(line);
    if (SectionOfLine(t, name)) {
      // A section that appears twice is read as one, its pairs joined in file order.
      inSection = SameName(name, section);
      continue;
    }
    if (!inSection || t.empty() || t[0] == ';' || t[0] == '#') continue;
    const auto eq = t.find('=');
    // Without an equals sign eq is npos, so the whole line becomes the key and the value stays
    // empty. Only the first sign splits: "a=b=c" gives "a" and "b=c".
    const std::string key = TrimBlanks(t.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : TrimBlanks(t.substr(eq + 1));
    // The first of a key that stands twice counts, as in every settings file.
    bool seen = false;
    for (const auto& [k, v] : pairs) seen = seen || SameName(k, key);
    if (!seen) pairs.emplace_back(key, value);
  }
  return 1;
}

// The value "Net ""A""" Text Width 20 gives the name Net "A" and the type words Text Width 20. An
// unquoted name ends at the first blank, so Price Double gives Price and Double.
bool SplitColumnDefinition(const std::string& value, std::string& name, std::string& typeWords) {
  name.clear();
  typeWords.clear();
  const std::string v = TrimBlanks(value);
  std::size_t rest = 0;
  if (!v.empty() && v[0] == '"') {
    std::size_t i = 1;
    for (;; ++i) {
      // Running off the end means the quote was never closed; name then holds what was read so
      // far, so the result must be checked before it is used.
      if (i >= v.size()) return false;
      if (v[i] != '"') {
        name += v[i];
      } else if (i + 1 < v.size() && v[i + 1] == '"') {
        name += '"';
        ++i;
      } else {
        break;
      }
    }
    rest = i + 1;
  } else {
    rest = v.find(' ');
    if (rest == std::string::npos) rest = v.size();
    name = v.substr(0, rest);
  }
  for (char c : v.substr(rest))
    if (c != '"') typeWords += c;
  typeWords = TrimBlanks(typeWords);
  return !name.empty();
}

// Doubling each inner quote lets SplitColumnDefinition recover the name: a"b with Text becomes
// "a""b" Text.
std::string MakeColumnDefinition(const std::string& name, const std::string& typeWords) {
  std::string def = "\"";
  for (char c : name) {
    if (c == '"') def += '"';
    def += c;
  }
  def += '"';
  if (!typeWords.empty()) def += " " + typeWords;
  return def;
}
