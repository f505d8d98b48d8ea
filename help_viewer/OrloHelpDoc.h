// The help viewer's document: one manual file. It reads the title and the
// headings of the contents block, and the sections of the body, and hands
// both lists to the views; it keeps nothing else and never writes the file.
#pragma once

#include "ZvDocument.h"

#include <string>
#include <vector>

class COrloHelpDoc : public CZvDocument {
 public:
  // Hints with which the views get the lists.
  static constexpr int kHintHeadings = -1;  // title, then the headings
  static constexpr int kHintSections = -2;  // the whole text, then one section per heading

  // Started without a file: says so and opens empty.
  bool OnNewDocument();
  // Reads the manual and tells the views; an unreadable file gives empty
  // lists and no message.
  bool OnOpenDocument(const std::string& path);
  const std::string& GetPathName() const { return m_strPathName; }

  // Element 0 the title (the first non-empty line as read), then every
  // heading of every contents block, trimmed, in file order. 0, or -1 when
  // the file cannot be read (the list stays empty).
  static int ReadIndex(const std::string& path, std::vector<std::string>& list);
  // Element 0 every non-empty line outside the contents blocks; element k
  // the section of heading k: its line and the body lines up to the next
  // heading's. Each line ends with CR LF. 0, or -1 when the file cannot be
  // read (the list stays empty).
  static int ReadSections(const std::string& path, const std::vector<std::string>& headings,
                          std::vector<std::string>& sections);

 private:
  std::string m_strPathName;
};
