// The manual text files the help viewer shows: their lines and the markers
// of their contents block.
#pragma once

#include <string>
#include <vector>

// A line that holds one of these opens or closes a contents block.
constexpr const char* kContentsStart = "目次ここから";
constexpr const char* kContentsEnd = "目次ここまで";

// The file's lines in UTF-8 without their line ends. A file that is not
// UTF-8 is read as code page 932; a leading byte-order mark is dropped. LF
// ends a line and a CR right before it goes with it (a lone CR stays in its
// line). False when the file cannot be read (the list is empty then).
bool ReadManualLines(const std::string& path, std::vector<std::string>& lines);

// True when the line holds the text anywhere.
inline bool LineHas(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
