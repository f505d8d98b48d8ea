// The print format files of the chart server: one ini-syntax file per kind of
// printed matter, "<data folder>/PRINTFMT/<layout table name>.ptm", holding
// the sheet geometry (section "Sheet") and one section per print item. The
// server only reads them.
#pragma once

#include <string>
#include <vector>

#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "PrintTemplateTable.h"

class CPrintFmtFile {
 public:
  CPrintFmtFile() = default;
  explicit CPrintFmtFile(std::string folder) : m_strFolder(std::move(folder)) {}

  // The folder that holds the files (the data folder's "PRINTFMT").
  void SetFolder(const std::string& folder) { m_strFolder = folder; }
  const std::string& GetFolder() const { return m_strFolder; }
  std::string GetFilePath(int kind) const;

  // The eight sheet values; false when the kind's file does not exist.
  bool LoadSheetFormat(int kind, DataItemMap& sheet);
  // The print items in file order; false when the file does not exist or
  // holds no item.
  bool LoadPrintFormatList(int kind, DataItemMapMap& items);
  // The item sections of the file last loaded (all but "Sheet" and "Information").
  bool GetItemSectionNames(std::vector<std::string>& names);

 private:
  std::string m_strFolder;
  std::string m_strFile;
};
