/*
 * Reads single values of the clinic's row and builds the definitions of the clinic items from an
 * INI-style file. GetValue works on the database, while LoadFieldDefinitions works on files alone
 * and first puts a copy of the shipped file into the data folder if none is there. Both folders
 * are set by the constructor and can be replaced with SetFieldFileFolders, which has to happen
 * before the definitions are loaded.
 */
#include "ClinicInfoTable.h"

#include <filesystem>

#include "IniFile.h"
#include "KnownFolders.h"
#include "OrderCheck.h"
#include "TableErrors.h"
#include "Trace.h"

namespace fs = std::filesystem;

namespace {

// The clinic items in the order of the dialog; the file's section names.
// The one name with a blank is stored with "_" as the column and item name.
const char* const kClinicItems[] = {
    "診療所名", "施術者名", "郵便番号", "住所１", "住所２", "電話番号", "ＦＡＸ", "Ｅメール",
    "ホームページ", "営業時間", "休診日", "アクセス", "あん摩・マッサージ・指圧師 免許番号", "はり師免許番号",
    "灸師免許番号",
};

// "はり師 免許番号" would become "はり師_免許番号". Going byte by byte is fine in UTF-8, where a blank's byte
// does not occur inside a longer character.
std::string ItemNameOfSection(const std::string& section) {
  std::string name = section;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

}  // namespace

CClinicInfoTable::CClinicInfoTable() : CClinicInfoTable(nullptr) {}

CClinicInfoTable::CClinicInfoTable(CDBConnection* conn)
    : CTableBase(conn, kTableName),
      m_dataFolder(AppDataFolder() + "/Orlo/ソラベルサーバー Ver4"),
      m_programFolder(ShippedDataFolder()) {}

void CClinicInfoTable::SetFieldFileFolders(std::string dataFolder, std::string programFolder) {
  m_dataFolder = std::move(dataFolder);
  m_programFolder = std::move(programFolder);
}

int CClinicInfoTable::GetValue(const std::string& column, std::string& value) {
  m_nError = 0;
  m_strError.clear();
  std::vector<DataItem> columns;
  GetTableColumns(columns);
  // A column name cannot be a bound parameter and becomes part of the SQL text, so it has to match
  // a real column first.
  if (!IsColumnOf(columns, column)) {
    WriteTrace("[CClinicInfoTable::GetValue] ▲項目なし <%s>\n", column.c_str());
    m_nError = kErrSearchFailed;
    return m_nError;
  }
  std::vector<DataItemMap> rows;
  m_nError = Select("SELECT " + QuoteSqlIdent(column) + " FROM " + TableIdent(), rows);
  if (m_nError == 0 && !rows.empty()) {
    const DataItem* item = rows.front().Find(column);
    if (item) value = item->GetText();
  }
  return m_nError;
}

int CClinicInfoTable::LoadFieldDefinitions(DataItemMapMap& definitions) {
  m_nError = 0;
  m_strError.clear();
  definitions.Clear();
  const std::string path = m_dataFolder + "/" + kFieldFileName;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    fs::create_directories(m_dataFolder, ec);
    // The outcome of creating the folder is dropped on purpose: if the folder is still missing,
    // the copy below fails and reports it.
    ec.clear();
    fs::copy_file(m_programFolder + "/" + kFieldFileName, path, ec);
    if (ec) {
      WriteTrace("[CClinicInfoTable::LoadFieldDefinitions] ▲%s がありません\n", kFieldFileName);
      m_nError = ERR_FIELD_FILE_NOT_FOUND;
      return m_nError;
    }
  }
  for (const char* section : kClinicItems) {
    const std::string name = ItemNameOfSection(section);
    DataItemMap def;
    def.name = name;
    for (const char* key : {"Type", "ImeMode"}) {
      // The file is searched by the section name with its blank, while the definition is stored
      // under the name with "_". Keys without text are left out of the definition rather than
      // stored as empty or 0.
      const std::string text = ini::GetProfileString(path, section, key, "", 260);
      if (text.empty()) continue;
      def[key] = DataItem(key, kKindText);
      def[key].SetValueFromText(kKindText, text);
    }
    for (const char* key : {"ShowRows", "ShowCols", "MaxLength"}) {
      const std::string text = ini::GetProfileString(path, section, key, "", 260);
      if (text.empty()) continue;
      def[key] = DataItem(key, kKindLong);
      def[key].SetValue(kKindLong, LeadingInt(text));
    }
    definitions.nameList.push_back(name);
    definitions.maps[name] = std::move(def);
  }
  return 0;
}
