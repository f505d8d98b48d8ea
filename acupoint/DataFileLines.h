// The lines of one of the program's text data files, read whole: UTF-8 as it
// stands, anything else as code page 932. A line ends at LF, with a CR before
// it dropped; a last line without a line end counts too.
#pragma once

#include <string>
#include <vector>

// False (lines left as they were) when the file cannot be opened.
bool ReadDataFileLines(const std::string& path, std::vector<std::string>& lines);
// True when a regular file exists at the path.
bool DataFileExists(const std::string& path);
