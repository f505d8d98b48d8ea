// The clinic's own data (one row of 診療所情報) and the definitions of its
// items, read from the field-definition file "Clinic.fld".
#pragma once

#include <string>

#include "DataItemMapMap.h"
#include "TableBase.h"

class CClinicInfoTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "診療所情報";
  static constexpr const char* kFieldFileName = "Clinic.fld";
  static constexpr int ERR_FIELD_FILE_NOT_FOUND = 27;

  // The field file is looked for in the server's application-data folder
  // ($XDG_DATA_HOME/Orlo/ソラベルサーバー Ver4) and copied there from the
  // program's shipped data when missing.
  CClinicInfoTable();
  explicit CClinicInfoTable(CDBConnection* conn);

  void SetFieldFileFolders(std::string dataFolder, std::string programFolder);
  const std::string& GetDataFolder() const { return m_dataFolder; }

  // The text of one column of the table's first row. The column must be a
  // column of the table (else 17 without a query); with no row the value
  // stays as it was.
  int GetValue(const std::string& column, std::string& value);
  // One item map per clinic item, in the fixed order, each named after its
  // item; 27 when the file is found nowhere.
  int LoadFieldDefinitions(DataItemMapMap& definitions);

 private:
  std::string m_dataFolder;
  std::string m_programFolder;
};
