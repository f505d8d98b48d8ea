// Reads what a CSV export folder's "Schema.ini" says: which CSV files the
// folder holds (one section per file) and how each file's columns are defined.
// The file may be in code page 932 or in UTF-8 (with or without a byte-order
// mark); values are taken as they stand, quotes and all, so that a quoted
// column name keeps its blanks.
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
// Section and key names compare as in every settings file: blanks around
// them and the case of Latin letters do not count.
int ReadIniSection(const std::string& path, const std::string& section,
                   std::vector<std::pair<std::string, std::string>>& pairs);

// The lines of a "Schema.ini" as UTF-8, without line ends and byte-order
// mark; false when the file cannot be read.
bool ReadSchemaIniLines(const std::string& path, std::vector<std::string>& lines);
// A "ColN" value: the column name (in double quotes when it holds blanks,
// "" standing for a quote inside) and the type words behind it, quotes
// removed. False when a quoted name is not closed or the name is empty.
bool SplitColumnDefinition(const std::string& value, std::string& name, std::string& typeWords);
// The "ColN" value of a column: the name quoted as SplitColumnDefinition
// reads it, then the type words when there are any.
std::string MakeColumnDefinition(const std::string& name, const std::string& typeWords);
