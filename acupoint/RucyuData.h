// The meridian-flow file "ruchu.dat": texts in sections, a line "[name]"
// starting each; read from the top at every request.
#pragma once

#include <string>
#include <vector>

class CRucyuData {
 public:
  static constexpr const char* kFileName = "ruchu.dat";

  // The file "ruchu.dat" in the folder.
  explicit CRucyuData(const std::string& folder);
  virtual ~CRucyuData();

  bool FileExists() const;
  const std::string& Path() const { return m_strPath; }

  // Every section name in file order, duplicates kept. 0, or -1 (names
  // untouched) when the file cannot be opened.
  int GetNameList(std::vector<std::string>& names) const;
  // The lines of the first section of that name, each followed by CR LF;
  // empty when there is none or the file cannot be opened.
  std::string GetText(const std::string& name) const;

  // The section name of a header line ("[" first, "]" last), or false.
  static bool HeaderName(const std::string& line, std::string& name);

 private:
  std::string m_strPath;
};
