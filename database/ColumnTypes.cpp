/*
 * Translates column types between declared SQL words, a small kind number, ADO type codes and the
 * type words of Schema.ini. ColumnTypeOfDeclared looks up a declaration and fills a ColumnType,
 * which SchemaWordsOfColumn writes as Schema.ini text; SchemaWordsToSqlType leads from such text
 * back to an SQL type. Two constant tables and a few switches hold all the knowledge, and nothing
 * is kept between calls. A new type therefore has to be added to each table and switch it
 * concerns.
 */
#include "ColumnTypes.h"

#include "Cp932.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

struct DeclaredWord {
  const char* word;
  // The number that the switches below work on; 8 is text with a length and 13 is long text.
  int kind;
  int adoType;
};

// SQL type words (first word of a declared type, upper case).
const DeclaredWord kDeclaredWords[] = {
    {"INTEGER", 3, adInteger},     {"LONG", 3, adInteger},        {"INT", 3, adInteger},
    {"INT4", 3, adInteger},        {"INTEGER4", 3, adInteger},    {"BIGINT", 3, adInteger},
    {"COUNTER", 3, adInteger},     {"AUTOINCREMENT", 3, adInteger},
    {"SHORT", 2, adSmallInt},      {"SMALLINT", 2, adSmallInt},   {"INTEGER2", 2, adSmallInt},
    {"INT2", 2, adSmallInt},       {"BYTE", 2, adSmallInt},       {"TINYINT", 2, adSmallInt},
    {"FLOAT", 4, adSingle},        {"SINGLE", 4, adSingle},       {"REAL", 4, adSingle},
    {"FLOAT4", 4, adSingle},       {"IEEESINGLE", 4, adSingle},
    {"DOUBLE", 5, adDouble},       {"FLOAT8", 5, adDouble},       {"IEEEDOUBLE", 5, adDouble},
    {"NUMBER", 5, adDouble},       {"NUMERIC", 5, adDouble},      {"DECIMAL", 5, adDouble},
    {"CURRENCY", 5, adDouble},     {"MONEY", 5, adDouble},
    {"DATE", 7, adDate},           {"DATETIME", 7, adDate},       {"TIME", 7, adDate},
    {"TIMESTAMP", 7, adDate},
    {"CHAR", 8, adVarWChar},       {"VARCHAR", 8, adVarWChar},    {"TEXT", 8, adVarWChar},
    {"NCHAR", 8, adVarWChar},      {"NVARCHAR", 8, adVarWChar},   {"CHARACTER", 8, adVarWChar},
    {"STRING", 8, adVarWChar},     {"ALPHANUMERIC", 8, adVarWChar},
    {"LONGTEXT", 13, adLongVarWChar}, {"MEMO", 13, adLongVarWChar}, {"LONGCHAR", 13, adLongVarWChar},
    {"NOTE", 13, adLongVarWChar},  {"NTEXT", 13, adLongVarWChar}, {"CLOB", 13, adLongVarWChar},
    {"YESNO", 11, adBoolean},      {"BIT", 11, adBoolean},        {"LOGICAL", 11, adBoolean},
    {"BOOLEAN", 11, adBoolean},
};

// "Schema.ini" type words (the text driver's vocabulary) and the SQL type
// each becomes.
struct SchemaWord {
  // Must be upper case, because the input is raised to upper case before the comparison.
  const char* word;
  // Each of these is also a word in kDeclaredWords, so the result can be read again as a
  // declaration. The same word may differ between the tables: FLOAT is double precision in
  // Schema.ini but single precision as an SQL type.
  const char* sqlType;
};
const SchemaWord kSchemaWords[] = {
    {"BIT", "YESNO"},       {"BYTE", "SHORT"},      {"SHORT", "SHORT"},       {"INTEGER", "INTEGER"},
    {"LONG", "LONG"},       {"CURRENCY", "DOUBLE"}, {"SINGLE", "FLOAT"},      {"DOUBLE", "DOUBLE"},
    {"FLOAT", "DOUBLE"},    {"DATETIME", "DATE"},   {"DATE", "DATE"},         {"TEXT", "CHAR"},
    {"CHAR", "CHAR"},       {"MEMO", "LONGTEXT"},   {"LONGCHAR", "LONGTEXT"},
};

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool AllDigits(const std::string& s) {
  // Nine digits keep the number below the limit of a 32-bit int, so a width accepted here can
  // later be read with atoi. Empty text is not a number.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

ColumnType ColumnTypeOfDeclared(std::string_view decl) {
  ColumnType t;
  std::size_t i = 0;
  while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
  std::size_t j = i;
  while (j < decl.size() && (std::isalnum(static_cast<unsigned char>(decl[j])) || decl[j] == '_')) ++j;
  // Only the first word decides, so "DOUBLE PRECISION" is found as DOUBLE and "VARCHAR(50)" ends
  // at the bracket. Without a match the result keeps its initial values, and known is not set.
  const std::string word = cp932::upperAscii(decl.substr(i, j - i));
  for (const DeclaredWord& w : kDeclaredWords) {
    if (word == w.word) {
      t.known = true;
      t.kind = w.kind;
      t.adoType = w.adoType;
      break;
    }
  }
  if (t.kind == 8) {
    t.maxLength = 255;  // Jet's size of a text column declared without one
    const auto open = decl.find('(', j);
    if (open != std::string_view::npos) {
      // The copy gives atoi the terminating zero that a string_view lacks. Reading stops at the
      // first other character, so "VARCHAR(50)" gives 50; "CHAR()" and "CHAR(0)" give 0 and keep
      // the 255.
      const int n = std::atoi(std::string(decl.substr(open + 1)).c_str());
      if (n > 0) t.maxLength = n;
    }
  }
  return t;
}

int ItemKindOfAdoType(int adoType) {
  switch (adoType) {
    // For these six the ADO code and the kind are the same number. Only the two text types need
    // translating, and 0 stands for a type not covered.
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adDate:
    case adBoolean: return adoType;
    case adVarWChar: return 8;
    case adLongVarWChar: return 13;
    default: return 0;
  }
}

std::string GetColumnTypeName(int kind) {
  switch (kind) {
    case 2: return "INTEGER";
    case 3: return "LONG";
    case 4: return "FLOAT";
    case 5: return "DOUBLE";
    case 7: return "DATE";
    case 8: return "CHAR";
    case 11: return "YESNO";
    case 13:
    // 130 is adWChar, the code that SchemaDataTypeOfKind returns for both text kinds.
    case 130: return "LONGTEXT";
    default: return std::string();
  }
}

// Both text kinds become one code, so the difference between short and long text is lost here.
int SchemaDataTypeOfKind(int kind) { return (kind == 8 || kind == 13) ? adWChar : kind; }

int GetColumnKindCode(int dataType) {
  switch (dataType) {
    case 8: return adVarWChar;
    case 13:
    // adWChar no longer tells short from long text, so it is taken as long. Kind 8 goes to
    // adLongVarWChar if it comes by way of SchemaDataTypeOfKind, but to adVarWChar if passed
    // directly.
    case adWChar: return adLongVarWChar;
    default: return dataType;
  }
}

bool SchemaWordsToSqlType(const std::string& words, std::string& sqlType) {
  sqlType.clear();
  const std::vector<std::string> w = Words(words);
  if (w.empty()) return true;  // a column without a type
  const std::string type = cp932::upperAscii(w[0]);
  const SchemaWord* found = nullptr;
  // The words in the table are unique, so running on after a match changes nothing.
  for (const SchemaWord& s : kSchemaWords)
    if (type == s.word) found = &s;
  if (!found) return false;
  sqlType = found->sqlType;
  // Counts the words used so far. "Char Width 20" uses three and gives CHAR(20), while "Char"
  // alone uses one and stays without a length.
  std::size_t i = 1;
  if (sqlType == "CHAR" && w.size() >= 3 && cp932::upperAscii(w[1]) == "WIDTH" && AllDigits(w[2])) {
    sqlType += "(" + w[2] + ")";
    i = 3;
  }
  // Words left over make the text invalid, as in "Long Width 4". sqlType is already filled in by
  // then, so callers must go by the return value.
  return i == w.size();
}

// The words are chosen so that SchemaWordsToSqlType accepts them: kind 8 with length 20 gives
// "Char Width 20", which reads back as CHAR(20). Other kinds give empty text, which that function
// takes as a column without a type.
std::string SchemaWordsOfColumn(const ColumnType& t) {
  switch (t.kind) {
    case 2: return "Short";
    case 3: return "Integer";
    case 4: return "Single";
    case 5: return "Double";
    case 7: return "DateTime";
    case 8: return "Char Width " + std::to_string(t.maxLength);
    case 11: return "Bit";
    case 13: return "LongChar";
    default: return std::string();
  }
}
