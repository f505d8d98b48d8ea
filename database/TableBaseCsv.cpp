// CSV import and export of the table layer: one CSV file per table in a
// folder, described by the folder's "Schema.ini" in the text driver's layout.
#include <sqlcipher/sqlite3.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "ColumnTypes.h"
#include "Cp932.h"
#include "TextFileBytes.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "DbError.h"
#include "DovraConverter.h"
#include "IniFile.h"
#include "OleDate.h"
#include "TableBase.h"
#include "Trace.h"

namespace fs = std::filesystem;

namespace {

const char* const kSchemaFileName = "Schema.ini";

// The folder's "Schema.ini"; a copy made on Windows may spell it otherwise.
std::string SchemaIniPath(const std::string& folder) {
  const fs::path exact = fs::path(folder) / kSchemaFileName;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact.string();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (cp932::equalsNoCase(name, "schema.ini")) return entry.path().string();
  }
  return exact.string();
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The whole field (blanks around it and a leading "+" allowed) as a number.
template <class Number>
bool ParseNumber(const std::string& s, Number& out) {
  const std::string t = Trim(s);
  const char* b = t.data();
  if (!t.empty() && *b == '+') ++b;
  auto r = std::from_chars(b, t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && b != t.data() + t.size();
}

std::string RealText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A CSV field as the value of a column of the given type. False when the
// text does not fit the column.
bool FieldValue(const CsvField& f, const ColumnType& t, SqlValue& out) {
  out = std::monostate{};
  if (f.IsNull()) return true;
  const std::string& s = f.text;
  switch (t.kind) {
    case kKindText:
    case kKindLongText:
      out = s;
      return true;
    case kKindShort:
    case kKindLong: {
      if (Trim(s).empty()) return true;
      std::int64_t i;
      double d;
      if (ParseNumber(s, i)) {
        out = i;
        return true;
      }
      if (ParseNumber(s, d) && std::floor(d) == d && std::fabs(d) < 9.0e18) {
        out = static_cast<std::int64_t>(d);
        return true;
      }
      return false;
    }
    case kKindBool: {
      const std::string l = cp932::lowerAscii(Trim(s));
      std::int64_t i;
      if (l.empty()) return true;
      if (l == "true" || l == "yes" || l == "on") out = std::int64_t{-1};
      else if (l == "false" || l == "no" || l == "off") out = std::int64_t{0};
      else if (ParseNumber(l, i)) out = std::int64_t{i != 0 ? -1 : 0};
      else return false;
      return true;
    }
    case kKindFloat:
    case kKindDouble: {
      if (Trim(s).empty()) return true;
      double d;
      if (!ParseNumber(s, d)) return false;
      out = d;
      return true;
    }
    case kKindDate: {
      if (Trim(s).empty()) return true;
      OleDateTime d;
      if (!d.ParseDateTime(Trim(s)) || !d.IsValid()) return false;
      out = d.ToIsoText();
      return true;
    }
    default: {
      // A column without a known type: numbers stay numbers unless quoted.
      std::int64_t i;
      double d;
      if (!f.quoted && ParseNumber(s, i))
        out = i;
      else if (!f.quoted && ParseNumber(s, d))
        out = d;
      else
        out = s;
      return true;
    }
  }
}

struct TableColumn {
  std::string name;
  ColumnType type;
};

std::vector<TableColumn> ColumnsOf(CDBConnection& conn, const std::string& table) {
  std::vector<TableColumn> cols;
  for (const TableColumnInfo& c : ReadTableColumns(conn, table)) cols.push_back({c.name, ColumnTypeOfDeclared(c.decl)});
  return cols;
}

// The column a CSV header names: the same name, else the same but for ASCII
// letter case, else the same in code page 932, where an export wrote "?" for
// each character the code page lacks.
const TableColumn* FindColumn(const std::vector<TableColumn>& cols, const std::string& name) {
  for (const auto& c : cols)
    if (c.name == name) return &c;
  for (const auto& c : cols)
    if (cp932::equalsNoCase(c.name, name)) return &c;
  const std::string inFile = cp932::fromUtf8(name);
  for (const auto& c : cols)
    if (cp932::fromUtf8(c.name) == inFile) return &c;
  return nullptr;
}

bool RemoveFileIfPresent(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;
  return fs::remove(path, ec) && !ec;
}

// "Schema.ini" in the encoding and line ends of its CSV files: UTF-8 with a
// byte-order mark when a section says its file is UTF-8 or when code page
// 932 cannot hold a name in it, else code page 932; CR LF.
bool FinishSchemaIni(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadSchemaIniLines(path, lines)) return false;
  std::string text;
  bool utf8 = false;
  for (const std::string& line : lines) {
    const auto eq = line.find('=');
    if (eq != std::string::npos && cp932::lowerAscii(Trim(line.substr(0, eq))) == "characterset" &&
        Trim(line.substr(eq + 1)) == kCharacterSetUtf8)
      utf8 = true;
    text += line + "\r\n";
  }
  const std::string out = utf8 ? "\xEF\xBB\xBF" + text : TextFileBytes(text);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int CTableBase::ExportTable(const std::string& table, const std::string& folder, const std::string& fileName) {
  const std::vector<TableColumn> cols = ColumnsOf(Conn(), table);
  CCsvWriter csv;
  for (const auto& c : cols) csv.AddText(c.name);
  csv.EndRow();
  CRecordset rs = Conn().Execute("SELECT * FROM " + QuoteSqlIdent(table));
  for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
      const int kind = i < static_cast<int>(cols.size()) ? cols[static_cast<std::size_t>(i)].type.kind : 0;
      switch (rs.GetStorageType(i)) {
        case SQLITE_NULL: csv.AddNull(); break;
        case SQLITE_INTEGER: csv.AddRaw(std::to_string(rs.GetInt64(i))); break;
        case SQLITE_FLOAT: csv.AddRaw(RealText(rs.GetDouble(i))); break;
        default: {
          const std::string text = rs.GetText(i);
          OleDateTime d;
          if (kind == kKindDate && d.ParseDateTime(text) && d.IsValid())
            csv.AddRaw(text);
          else
            csv.AddText(text);
        }
      }
    }
    csv.EndRow();
  }
  const std::string csvPath = (fs::path(folder) / fileName).string();
  bool utf8 = false;
  if (!csv.WriteFile(csvPath, &utf8)) throw CDbError(-1, "CSVファイルを書き込めません: " + csvPath);
  if (utf8) WriteTrace("[CTableBase::Export] コード932で表せない文字があるためUTF-8で出力 <%s>\n", fileName.c_str());

  // The section the text driver writes for the file, replacing an older one.
  const std::string schema = SchemaIniPath(folder);
  bool ok = ini::DeleteProfileSection(schema, fileName);
  ok = ok && ini::WriteProfileString(schema, fileName, "ColNameHeader", "True");
  ok = ok && ini::WriteProfileString(schema, fileName, "CharacterSet", utf8 ? kCharacterSetUtf8 : kCharacterSetCp932);
  ok = ok && ini::WriteProfileString(schema, fileName, "Format", "CSVDelimited");
  ok = ok && ini::WriteProfileString(schema, fileName, "DateTimeFormat", "yyyy-mm-dd hh:nn:ss");
  for (std::size_t i = 0; ok && i < cols.size(); ++i) {
    ok = ini::WriteProfileString(schema, fileName, "Col" + std::to_string(i + 1),
                                 MakeColumnDefinition(cols[i].name, SchemaWordsOfColumn(cols[i].type)));
  }
  if (!ok || !FinishSchemaIni(schema)) throw CDbError(-1, "Schema.ini を書き込めません: " + schema);
  return 0;
}

bool CTableBase::ImportCsv(const std::string& table, const std::string& csvPath, const std::string& schemaIniPath,
                           const std::string& section, std::string& problem) {
  std::vector<std::pair<std::string, std::string>> defs;
  ReadIniSection(schemaIniPath, section, defs);
  bool header = true;
  std::string characterSet;
  std::vector<std::string> names;
  for (const auto& [key, value] : defs) {
    if (cp932::lowerAscii(key) == "colnameheader") header = cp932::lowerAscii(Trim(value)) != "false";
    if (cp932::lowerAscii(key) == "characterset") characterSet = Trim(value);
    if (key.compare(0, 3, "Col") == 0 && !key.empty() && key.back() >= '0' && key.back() <= '9') {
      std::string name, words;
      SplitColumnDefinition(value, name, words);
      names.push_back(name);
    }
  }
  CCsvReader reader;
  if (!reader.Load(csvPath, characterSet)) {
    problem = "CSVファイルを読めません";
    return false;
  }
  const auto& rows = reader.Rows();
  std::size_t first = 0;
  if (header) {
    names.clear();
    if (rows.empty()) return true;  // not even a header: nothing to insert
    for (const CsvField& f : rows[0]) names.push_back(f.text);
    first = 1;
  }
  // Columns are matched by name; only the table's own column names become SQL.
  const std::vector<TableColumn> cols = ColumnsOf(Conn(), table);
  std::vector<const TableColumn*> targets;
  std::set<std::string> seen;
  std::string columnList, marks;
  for (const std::string& n : names) {
    const TableColumn* c = IsStorableSqlName(n) ? FindColumn(cols, n) : nullptr;
    if (!c || !seen.insert(c->name).second) {
      problem = "列が合いません <" + n + ">";
      return false;
    }
    targets.push_back(c);
    if (!columnList.empty()) {
      columnList += ',';
      marks += ',';
    }
    columnList += QuoteSqlIdent(c->name);
    marks += '?';
  }
  if (targets.empty()) {
    if (rows.size() > first) problem = "列定義がありません";
    return problem.empty();
  }
  const std::string sql = "INSERT INTO " + QuoteSqlIdent(table) + " (" + columnList + ") VALUES (" + marks + ")";
  for (std::size_t r = first; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    for (std::size_t i = targets.size(); i < row.size(); ++i) {
      if (!row[i].IsNull()) {
        problem = "行 " + std::to_string(r + 1) + " の値が多すぎます";
        return false;
      }
    }
    std::vector<SqlValue> params(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const CsvField field = i < row.size() ? row[i] : CsvField();
      if (!FieldValue(field, targets[i]->type, params[i])) {
        problem = "行 " + std::to_string(r + 1) + " 列 " + targets[i]->name + " の値が不正です";
        return false;
      }
    }
    Conn().Execute(sql, params);
  }
  return true;
}

int CTableBase::Import(const std::string& folder) {
  m_nError = 0;
  m_strError.clear();
  const std::string schema = SchemaIniPath(folder);
  std::vector<std::string> sections;
  if (!CDovraConverter::GetSectionNameList(this, schema, sections)) return m_nError;

  std::string sql;
  try {
    std::vector<std::string> existing;
    GetTableList(existing);
    // The whole import is one transaction: a failure leaves the database as it was.
    CTransaction tx(Conn());
    std::set<std::string> imported;
    std::string problem;
    for (const std::string& section : sections) {
      // Only names an export writes are read: none reaches outside the folder.
      const std::string base = CsvBaseOfSection(section);
      std::string table;
      if (!TableNameOfCsvBase(base, table) || !IsStorableSqlName(table)) {
        problem = "テーブル名が不正です <" + section + ">";
        break;
      }
      int exists = 0;
      TableExists(table, &exists);
      if (exists) {
        if (DeleteAll(table) != 0) {
          problem = "テーブルを空にできません <" + table + ">";
          break;
        }
      } else {
        WriteTrace("[CTableBase::Import] テーブルなし：生成 = <%s>\n", table.c_str());
        if (CreateTable(schema, base, table) != 0) {
          problem = "テーブルを生成できません <" + table + ">";
          break;
        }
      }
      WriteTrace("[CTableBase::Import] テーブルインポート = <%s>\n", table.c_str());
      sql = "INSERT INTO " + QuoteSqlIdent(table) + " <- " + base + ".csv";
      if (!ImportCsv(table, (fs::path(folder) / (base + ".csv")).string(), schema, section, problem)) {
        problem += " <" + base + ".csv>";
        break;
      }
      imported.insert(table);
    }
    if (problem.empty()) {
      for (const std::string& t : existing) {
        if (imported.count(t)) continue;
        WriteTrace("[CTableBase::Import] 不要テーブル削除 <%s>\n", t.c_str());
        if (DropTable(t) != 0) {
          problem = "テーブルを削除できません <" + t + ">";
          break;
        }
      }
    }
    if (!problem.empty()) {
      WriteTrace("[CTableBase::Import] *** ERROR *** %s\n", problem.c_str());
      m_nError = ERR_CSV_IMPORT;
      return m_nError;  // the transaction rolls back as it goes out of scope
    }
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Import] *** Com ERROR ***%s \n%s", e.what(), sql.c_str());
    m_nError = ERR_CSV_IMPORT;
    return m_nError;
  }
  // The tables hold other rows now: plans are made from new statistics.
  Conn().GatherStatistics();
  return 0;
}

int CTableBase::ImportFile(const std::string& csvPath) {
  m_nError = 0;
  m_strError.clear();
  std::error_code ec;
  if (!fs::is_regular_file(csvPath, ec)) return ERR_FILE_NOT_FOUND;
  const fs::path path(csvPath);
  const std::string folder = path.parent_path().string();
  try {
    // Emptying the table and filling it again are one transaction, so a
    // file that cannot be read leaves the table as it was.
    CTransaction tx(Conn());
    const int code = DeleteAll();
    if (code != 0) return code;
    std::string problem;
    if (!ImportCsv(m_strTableName, csvPath, SchemaIniPath(folder.empty() ? "." : folder),
                   path.filename().string(), problem)) {
      WriteTrace("(CTableBase::Import) *** ERROR *** %s \n", problem.c_str());
      m_nError = ERR_CSV_IMPORT;
      return m_nError;
    }
    tx.Commit();
  } catch (const CDbError& e) {
    m_nError = ERR_CSV_IMPORT;
    WriteTrace("(CTableBase::Import) *** Com ERROR ***%s \n", e.what());
    return m_nError;
  }
  Conn().GatherStatistics();
  return 0;
}

int CTableBase::Export(const std::vector<std::string>& tables, const std::string& folder) {
  m_nError = 0;
  m_strError.clear();
  bool skipped = false;
  try {
    CTransaction tx(Conn());
    for (const std::string& table : tables) {
      // Every table name maps to a file name inside the folder.
      const std::string fileName = CsvBaseNameOfTable(table) + ".csv";
      if (!RemoveFileIfPresent((fs::path(folder) / fileName).string())) {
        WriteTrace("[CTableBase::Export] 既存ファイル削除失敗 <%s>\n", fileName.c_str());
        skipped = true;
        continue;
      }
      ExportTable(table, folder, fileName);
    }
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Export) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  // A table left out is reported, not passed over in silence.
  if (skipped) m_nError = ERR_EXPORT_DELETE;
  return m_nError;
}

int CTableBase::Export(const std::string& csvPath) {
  m_nError = 0;
  m_strError.clear();
  if (!RemoveFileIfPresent(csvPath)) return ERR_EXPORT_DELETE;
  const fs::path path(csvPath);
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  try {
    CTransaction tx(Conn());
    ExportTable(m_strTableName, folder, path.filename().string());
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Export) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}
