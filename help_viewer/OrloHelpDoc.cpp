/*
 * Turns one manual file into two lists for the views. Opening reads the file twice, because the
 * second pass cuts the body where it meets the headings that the first pass collected. Both lists
 * are numbered alike: index 0 pairs the title with the whole text, and the later ones pair a
 * heading with its section.
 */
#include "OrloHelpDoc.h"

#include "ManualFile.h"
#include "MessageBoxService.h"
#include "TextHelpers.h"

#include <utility>

namespace {
constexpr const char* kCrLf = "\r\n";
}

bool COrloHelpDoc::OnNewDocument() {
  ZvMessageBox(nullptr, "ファイルが指定されていません。");
  return true;
}

bool COrloHelpDoc::OnOpenDocument(const std::string& path) {
  m_strPathName = path;
  std::vector<std::string> headings;
  std::vector<std::string> sections;
  ReadIndex(path, headings);
  ReadSections(path, headings, sections);
  // Moving empties the list, so this has to come after ReadSections, which still looks headings up
  // in it.
  UpdateAllViews(nullptr, kHintHeadings, HintPayload(std::move(headings)));
  UpdateAllViews(nullptr, kHintSections, HintPayload(std::move(sections)));
  return true;
}

int COrloHelpDoc::ReadIndex(const std::string& path, std::vector<std::string>& list) {
  std::vector<std::string> lines;
  if (!ReadManualLines(path, lines)) return -1;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].empty()) ++i;
  if (i == lines.size()) return 0;
  list.push_back(lines[i]);
  bool inBlock = false;
  for (++i; i < lines.size(); ++i) {
    const std::string line = TrimBlanks(lines[i]);
    if (line.empty()) continue;
    // Tested before the flag is set below, so the line that opens a block is not taken as a
    // heading.
    if (inBlock && !LineHas(line, kContentsEnd)) list.push_back(line);
    if (LineHas(line, kContentsStart))
      inBlock = true;
    else if (LineHas(line, kContentsEnd))
      inBlock = false;
  }
  return 0;
}

int COrloHelpDoc::ReadSections(const std::string& path, const std::vector<std::string>& headings,
                               std::vector<std::string>& sections) {
  std::vector<std::string> lines;
  if (!ReadManualLines(path, lines)) return -1;
  // Headings 1 to last; a contents block with no heading leaves nothing to
  // look for, and then no section either.
  const std::size_t last = headings.empty() ? 0 : headings.size() - 1;
  bool inside = false;
  bool pastBlock = false;
  std::size_t next = 1;
  std::string whole;
  std::string current;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (LineHas(line, kContentsStart)) inside = true;
    // The lines of every contents block, marker lines included, belong to
    // no section: a second block must not cut the body's sections.
    const bool inBlock = inside;
    if (!inBlock) whole += line + kCrLf;
    if (pastBlock) {
      if (!inBlock && last > 0) {
        // With headings {title, A, B}, last is 2: line A drops the text gathered before it and
        // moves next to 2; line B pushes A's text and starts its own, which is pushed after the
        // loop.
        if (line == headings[next]) {
          if (next == 1) current.clear();
          if (next < last) ++next;
          if (!current.empty()) sections.push_back(std::exchange(current, std::string()));
        }
        current += line + kCrLf;
      }
    } else if (LineHas(line, kContentsEnd)) {
      pastBlock = true;
    }
    // Cleared only now, so that the closing marker line still counts as part of the block.
    if (LineHas(line, kContentsEnd)) inside = false;
  }
  if (!current.empty()) sections.push_back(current);
  sections.insert(sections.begin(), whole);
  return 0;
}
