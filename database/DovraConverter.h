// Reads what a CSV export folder's "Schema.ini" says: which CSV files the
// folder holds (one section per file) and how each file's columns are defined.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CTableBase;

class CDovraConverter {
 public:
  // The section names of the file in file order, leaving out "Setup". When
  // the file cannot be opened, the table's last result code becomes 9 and
  // the result is false.
  static bool GetSectionNameList(CTableBase* table, const std::string& path, std::vector<std::string>& names);
  // The keys and values of a section in file order (empty when the file or
  // the section is missing). Always true.
  static bool GetColumnDefinitions(const std::string& path, const std::string& section,
                                   std::vector<std::pair<std::string, std::string>>& defs);
};

// The section reader of the table layer: the same as GetColumnDefinitions; 1.
int ReadIniSection(const std::string& path, const std::string& section,
                   std::vector<std::pair<std::string, std::string>>& pairs);
