// The one table between column type words and item kinds. SQL type words
// (what a column is declared with), the ADO field types that rows and column
// lists report, and the type words of the CSV folders' "Schema.ini" all meet
// here. Text and memo columns are declared with words of TEXT affinity
// ("CHAR", "LONGTEXT"), so a text such as "007" stays "007".
#pragma once

#include <string>
#include <string_view>

// ADO field type numbers, as rows and column lists report them.
enum AdoFieldType : int {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adDate = 7,
  adBoolean = 11,
  adWChar = 130,
  adVarWChar = 202,
  adLongVarWChar = 203,
};

struct ColumnType {
  bool known = false;  // the word is in the table
  int kind = 0;        // item kind (0 when unknown)
  int adoType = adEmpty;
  int maxLength = 0;   // characters of a text column, else 0
};

// The type of a column declared as decl ("LONG", "CHAR(50)", "INTEGER").
ColumnType ColumnTypeOfDeclared(std::string_view decl);
// The item kind of an ADO field type (202 text, 203 long text; 0 for others).
int ItemKindOfAdoType(int adoType);
// The SQL type word a column for an item kind is created with ("" when none).
// As in Jet, "INTEGER" is a long column: a short item's column reads back as
// long. "INTEGER" is also the word SQLite needs for the ID counter column.
std::string GetColumnTypeName(int kind);
// The schema's data type number of a column kind (texts and memos are 130,
// as Jet reports them).
int SchemaDataTypeOfKind(int kind);
// The kind code a column list reports for a schema data type: 8 becomes 202,
// 13 and 130 become 203, the rest stays.
int GetColumnKindCode(int dataType);

// "Schema.ini": the type words of a column definition (the words behind the
// name, e.g. "Char Width 50") as an SQL column type. False when a word is not
// one the table knows.
bool SchemaWordsToSqlType(const std::string& words, std::string& sqlType);
// The "Schema.ini" type words for a column of that type ("Char Width 50").
std::string SchemaWordsOfColumn(const ColumnType& type);
