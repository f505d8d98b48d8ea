/*
 * Moves rows between SQLite and records of named items, and runs the statements that read, add,
 * change and delete them for one table. Reading goes through QueryList or QueryFirst, which hand
 * the current row to FillRecord; writing turns the items into a statement with bound values and
 * runs it inside a transaction. Expected failures come back as codes, mostly kept with a text in
 * m_nError and m_strError, while a CDbError is traced and thrown on. SetFirstPosition has to come
 * before GetNext, since the two share the one recordset of the object. New IDs come either from
 * the database or from a separate counter table that AddWithID moves along with the insert. The
 * free functions at the top split length-prefixed data and map table names to CSV file names and
 * back.
 */
#include "TableBase.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>

#include "AppContext.h"
#include "ColumnTypes.h"
#include "Cp932.h"
#include "DbError.h"
#include "OleDate.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

// Dates at or after this value are real dates; before it "no date".
constexpr double kNullDate = 2.0;
// Half a second in days: the slack an UPDATE allows below the null date.
constexpr double kHalfSecond = 5.787037037037037e-6;
// What a NULL date column reads as: before every date the records show.
constexpr double kNoDateValue = 1.0;

// Whether two item sets have the same keys in the same order.
bool SameKeys(const DataItems& a, const DataItems& b) {
  // Equal sizes are settled first, as the loop tests just the first iterator and would otherwise
  // run the second past its end.
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first) return false;
  return true;
}

// The kind stays that of the column while the value's own tag says null, so a reader can still
// tell what sort of field was empty.
void SetNull(DataItem& item, int kind) {
  item.kind = kind;
  item.value.Reset();
  item.value.vt = kKindNull;
}

int ItemKindOf(const CRecordset& rs, int i) { return ItemKindOfAdoType(rs.GetFieldType(i)); }

// The value of one field of the current row into an item made for the
// field (its name and ItemKindOf), by the field's type.
void SetItemValue(const CRecordset& rs, int i, DataItem& item) {
  // The kind must already stand in the item when it arrives here: it selects the conversion, while
  // the storage class tells what SQLite really holds in this row. The two may differ, for instance
  // a date column holding text.
  const int kind = item.kind;
  const int storage = rs.GetStorageType(i);
  const bool isNull = storage == SQLITE_NULL;
  switch (kind) {
    case kKindText:
    case kKindLongText:
      // NULL and empty text are not told apart: both go in as an empty text, so no text field ends
      // up through SetNull here.
      item.SetValueFromText(kind, isNull ? std::string_view() : rs.GetTextView(i));
      break;
    case kKindDate: {
      // NULL and text that does not parse both keep 1.0. That lies below kNullDate (2.0), so
      // BuildInsert leaves such a date out and BuildSetList writes NULL for it: a missing date
      // survives being read and written back.
      double value = kNoDateValue;
      if (storage == SQLITE_TEXT) {
        OleDateTime d;
        if (d.ParseDateTime(rs.GetTextView(i)) && d.IsValid()) value = d.m_dt;
      } else if (!isNull) {
        // A number is taken as the day count itself, without parsing.
        value = rs.GetDouble(i);
      }
      item.SetDate(value, OleDateTime::valid);
      break;
    }
    case kKindShort:
    case kKindLong:
      if (isNull)
        SetNull(item, kind);
      else
        item.SetValue(kind, static_cast<int>(rs.GetInt64(i)));
      break;
    case kKindBool:
      if (isNull)
        SetNull(item, kind);
      else
        item.SetValue(kind, rs.GetInt64(i) != 0 ? -1 : 0);
      // Whatever is not zero becomes -1, so rows holding 1 and rows holding -1 read alike. The two
      // statement builders write the same pair, -1 and 0.
      break;
    case kKindFloat:
      if (isNull)
        SetNull(item, kind);
      else
        item.SetValue(kind, static_cast<float>(rs.GetDouble(i)));
      break;
    case kKindDouble:
      if (isNull)
        SetNull(item, kind);
      else
        item.SetValue(kind, rs.GetDouble(i));
      break;
    default:
      // A type the records do not know: the value as the database holds it.
      item.value.Reset();
      // The choice follows the storage class of this one row, so the same field may give a number
      // in one row and a text in the next. The item's kind is left as the caller set it; just the
      // value and its tag change.
      if (storage == SQLITE_INTEGER) {
        item.value.vt = kKindLong;
        item.value.SetLong(static_cast<std::int32_t>(rs.GetInt64(i)));
      } else if (storage == SQLITE_FLOAT) {
        item.value.vt = kKindDouble;
        item.value.SetDouble(rs.GetDouble(i));
      } else if (storage == SQLITE_NULL) {
        item.value.vt = kKindNull;
      } else {
        item.value.vt = kKindText;
        item.value.text = rs.GetText(i);
      }
      break;
  }
}

// One field of the current row as an item.
DataItem MakeItem(const CRecordset& rs, int i) {
  // Name and kind are set on construction because SetItemValue reads the kind to pick its
  // conversion.
  DataItem item(std::string(rs.GetFieldName(i)), ItemKindOf(rs, i));
  SetItemValue(rs, i, item);
  return item;
}

std::string DateText(double value) {
  OleDateTime d(value);
  return d.ToIsoText();
}

}  // namespace

// ---- helpers of the table layer ----

void SplitDataSegments(const std::string& bytes, std::vector<std::string>& segments) {
  // The data is a chain of segments, each a four-byte length, lowest byte first, followed by that
  // many bytes. For 02 00 00 00 'A' 'B' 01 00 00 00 'C' the first pass takes "AB" and moves pos
  // from 0 to 6, the second takes "C" and moves it to 11, the end.
  segments.clear();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::uint32_t raw = 0;
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = pos + static_cast<std::size_t>(k);
      // Header bytes past the end count as zero, so the read stays inside the string; the length
      // check further down then rejects the incomplete header.
      if (at < bytes.size()) raw |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << (8 * k);
    }
    const std::int32_t length = static_cast<std::int32_t>(raw);
    // A zero or negative length ends the split; the segments found so far are kept.
    if (length < 1) break;
    // Also keeps start within the string, so that the subtraction for take cannot wrap around.
    if (bytes.size() - pos < 4) break;
    const std::size_t start = pos + 4;
    // A last segment that states more bytes than are left is cut to what is there. With a header
    // and nothing after it, an empty segment is added.
    const std::size_t take = std::min(static_cast<std::size_t>(length), bytes.size() - start);
    segments.push_back(bytes.substr(start, take));
    // Moves by the stated length, not by the taken one: after a cut segment pos lies past the end
    // and the loop stops.
    pos = start + static_cast<std::size_t>(length);
  }
}

// Accepts a name that can stand between SQL quotes or brackets without closing them. Blanks and
// characters beyond ASCII pass; an empty name does not.
bool IsStorableSqlName(const std::string& name) {
  if (name.empty()) return false;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '"' || c == '[' || c == ']') return false;
  }
  // U+FFFD: what reading a file leaves for bytes it could not decode.
  return name.find("\xEF\xBF\xBD") == std::string::npos;
}

namespace {

// Asked with a backslash for table names and with an underscore for file names. Two characters are
// enough, so a prefix with nothing behind it counts as well.
bool IsTemplatePrefix(const std::string& s, char separator) {
  return s.size() >= 2 && (s[0] == 'P' || s[0] == 'I' || s[0] == 'R') && s[1] == separator;
}

// Characters no CSV file name holds as they are.
bool NeedsEscape(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|': case '%':
    case '[': case ']':
      return true;
    default:
      return false;
  }
}

// Gives a file name from which the table name can be read back: " a/b" becomes "%20a%2Fb". The
// percent sign is escaped too, or a name that really contains "%2F" would read back as a slash.
// Bytes of 0x80 and above pass unchanged, which keeps UTF-8 characters whole.
std::string EscapeFileName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    // Blanks at either end would be trimmed off a section name.
    const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == name.size());
    if (NeedsEscape(c) || edgeBlank) {
      out += '%';
      // The high half of the byte comes first: '/' is 0x2F and gives '2', then 'F'.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

// Takes both letter cases, so a file name whose escapes were typed in lower case reads back as
// well; -1 marks a character that is no hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The reverse of EscapeFileName; false for text it never gives.
bool UnescapeFileName(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      // A character that EscapeFileName would have replaced cannot stand here bare.
      if (NeedsEscape(c)) return false;
      out += text[i];
      continue;
    }
    // Both digits must be there: in "a%4" the sign is at 1 and 1 + 2 reaches the size 3, so the
    // text is refused.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    // Only ASCII characters are ever escaped: an escaped byte above them
    // would make a name that is no UTF-8 text.
    if (high < 0 || low < 0 || high > 7) return false;
    // A character that needs no escape is decoded too, which CsvBaseNameOfTable relies on for its
    // "%5F". "%2F" gives 2 * 16 + 15 = 47, the slash.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

}  // namespace

// A template name "P\Sales" becomes "P_Sales". A plain table called "P_Sales" would give the same
// file, so its underscore is escaped and it becomes "P%5FSales". The part behind a template's
// prefix is escaped by itself, so a blank at its start counts as an edge blank.
std::string CsvBaseNameOfTable(const std::string& table) {
  if (IsTemplatePrefix(table, '\\')) return std::string(1, table[0]) + "_" + EscapeFileName(table.substr(2));
  std::string base = EscapeFileName(table);
  // A plain name must not read back as a template's.
  if (IsTemplatePrefix(base, '_')) base.replace(1, 1, "%5F");
  return base;
}

// Undoes CsvBaseNameOfTable: "P_Sales" gives "P\Sales" and "P%5FSales" gives "P_Sales". The prefix
// has to be tested before unescaping, as afterwards the two could not be told apart. The table is
// meaningful just when true is returned; a failed plain name may leave a part of it there.
bool TableNameOfCsvBase(const std::string& base, std::string& table) {
  std::string rest;
  if (IsTemplatePrefix(base, '_')) {
    if (!UnescapeFileName(base.substr(2), rest)) return false;
    table = std::string(1, base[0]) + "\\" + rest;
    return true;
  }
  if (!UnescapeFileName(base, table)) return false;
  // A plain name may not be empty, while a template's prefix with nothing behind it was accepted
  // above.
  return !table.empty();
}

// Takes off a final ".csv" in any letter case and keeps earlier dots: "a.b.CSV" gives "a.b".
// Without that ending the name is cut at its first dot, so "a.b.txt" gives "a"; a name without a
// dot stays whole. Setting bit 0x20 turns the capitals into small letters for the comparison.
std::string CsvBaseOfSection(const std::string& section) {
  const std::size_t n = section.size();
  if (n >= 4 && section[n - 4] == '.' && (section[n - 3] | 0x20) == 'c' && (section[n - 2] | 0x20) == 's' &&
      (section[n - 1] | 0x20) == 'v')
    return section.substr(0, n - 4);
  return section.substr(0, section.find('.'));
}

// ---- construction ----

CTableBase::CTableBase() = default;

// A null connection is accepted here; it shows up as a CDbError when Conn() is first called.
CTableBase::CTableBase(CDBConnection* conn) : m_pConnection(conn) {}

CTableBase::CTableBase(CDBConnection* conn, std::string tableName)
    : m_pConnection(conn), m_strTableName(std::move(tableName)) {}

CTableBase::~CTableBase() = default;

// A code of 0 leaves an earlier m_nError standing, while the text is replaced in either case.
void CTableBase::KeepDbError(const char* caller, const CDbError& error, int dbErrorCode) {
  m_strError = error.what();
  if (dbErrorCode != 0) m_nError = dbErrorCode;
  WriteTrace("[%s] *** Com ERROR ***[%s]\n", caller, error.what());
}

// Throws rather than returning a code, so a table without a connection takes the same catch blocks
// as a failed statement.
CDBConnection& CTableBase::Conn() const {
  if (!m_pConnection) throw CDbError(-1, "テーブルに接続がありません。");
  return *m_pConnection;
}

std::string CTableBase::TableIdent() const { return QuoteSqlIdent(m_strTableName); }

// Puts the current row into the record in one of three ways: by copying the blank row when the
// record has no items, by refilling the items in place when replaceItems is set and the keys
// match, or else by merging, where items of other names stay. The recordset must stand on a row.
void CTableBase::FillRecord(const CRecordset& rs, DataItemMap& record, bool addNames, bool replaceItems) {
  if (addNames) {
    const int n = rs.GetFieldCount();
    // Names are appended in the order of the statement's columns, repeated names included, unlike
    // the items, which are sorted and hold one per name. Nothing is cleared here; Get empties the
    // list beforehand.
    record.nameList.reserve(record.nameList.size() + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) record.nameList.emplace_back(rs.GetFieldName(i));
  }
  const CPreparedStatement::RowItems& row = rs.ItemsOfRow();
  std::size_t k = 0;
  // Works by position: k counts the calls and picks the entries of row.fields and row.kindByValue.
  // It must therefore be called exactly once per item, in the order of row.items.
  auto fill = [&](DataItem& item) {
    const int i = row.fields[k];
    // A column without a known declared type takes its kind from the row being read, so the kind
    // in the blank item cannot be relied on.
    if (row.kindByValue[k]) item.kind = ItemKindOf(rs, i);
    SetItemValue(rs, i, item);
    ++k;
  };
  // With other keys the old items are of no use. Emptying them sends the record down the copying
  // path below.
  if (replaceItems && !SameKeys(record.items, row.items)) record.items.clear();
  if (record.items.empty()) {
    // A copy of the row's blank items is in order already: no key is compared.
    record.items = row.items;
    for (auto& entry : record.items) fill(entry.second);
    return;
  }
  if (replaceItems) {
    // The items of the last read of the same fields are made blank again
    // where they are: no item is allocated.
    auto blank = row.items.begin();
    for (auto& entry : record.items) {
      // The two walks stay in step because SameKeys held. Assigning the blank first removes what
      // the previous row left in the item.
      entry.second = (blank++)->second;
      fill(entry.second);
    }
    return;
  }
  // An item of the same name (a record read into before) is replaced by one
  // made anew.
  for (const auto& [name, blank] : row.items) {
    const auto [at, added] = record.items.try_emplace(name, blank);
    // An item that was already there may hold a value and a kind of another row, so it is set back
    // to the blank before it is filled.
    if (!added) at->second = blank;
    fill(at->second);
  }
}

int CTableBase::QueryList(const std::string& statement, std::vector<DataItemMap>& list, const char* noRecordsetText,
                          const std::vector<SqlValue>& params) {
  // Emptied before the statement runs, so after an error or an exception the list does not show
  // rows of an earlier query.
  list.clear();
  CRecordset rs = Conn().Execute(statement, params);
  // A statement that yields no recordset is an error here. One that yields a recordset without
  // rows is not: the list stays empty and 0 is returned.
  if (!rs.IsOpen()) {
    m_strError = noRecordsetText;
    m_nError = ERR_NO_RECORDSET;
    return m_nError;
  }
  while (!rs.IsEOF()) {
    DataItemMap record;
    FillRecord(rs, record, false);
    list.push_back(std::move(record));
    rs.MoveNext();
  }
  return 0;
}

// Reads one row at most. Finding none still returns 0, so callers that care, such as Get and
// GetFiter, look at whether the record has items. Without replaceItems, a record passed in with
// items keeps them when no row is found.
int CTableBase::QueryFirst(const std::string& statement, const std::vector<SqlValue>& params, DataItemMap& record,
                           bool addNames, bool replaceItems) {
  CRecordset rs = Conn().Execute(statement, params);
  if (!rs.IsOpen()) {
    if (replaceItems) record.items.clear();
    m_strError = "(データ取得)";
    m_nError = ERR_NO_RECORDSET;
    return m_nError;
  }
  if (!rs.IsEOF())
    FillRecord(rs, record, addNames, replaceItems);
  else if (replaceItems)
    record.items.clear();
  return 0;
}

// Returns the number of rows the statement reported as changed, which UpdateStatement uses to
// notice an update that hit nothing. An exception from Execute leaves before Commit is reached.
int CTableBase::ExecuteInTransaction(const std::string& statement, const std::vector<SqlValue>& params) {
  CTransaction tx(Conn());
  int affected = 0;
  Conn().Execute(statement, params, &affected);
  tx.Commit();
  return affected;
}

// Makes an INSERT with one mark per written column and the values in params in that same order, so
// columns, marks and params must grow together. A record with Name = "x", ID = 5 and an item
// "_tmp" gives, without withId, the single column Name, one mark and one value.
std::string CTableBase::BuildInsert(const std::string& tableIdent, const DataItemMap& record, bool withId,
                                    std::vector<SqlValue>& params) {
  params.clear();
  std::string columns, marks;
  for (const auto& [key, item] : record.items) {
    // Items whose names start with an underscore stay in memory: neither this function nor
    // BuildSetList writes them.
    if (key.empty() || key[0] == '_') continue;
    if (!withId && key == "ID") continue;
    SqlValue v;
    bool write = false;
    switch (item.kind) {
      case kKindShort:
      case kKindLong:
        // An item without a value is left out altogether, so the column takes the table's default.
        // The value is converted regardless, but write decides whether it is used.
        write = item.HasValue();
        v = static_cast<std::int64_t>(item.GetInt());
        break;
      case kKindBool:
        write = item.HasValue();
        v = static_cast<std::int64_t>(item.value.Short() != 0 ? -1 : 0);
        break;
      case kKindFloat:
        write = item.HasValue();
        v = static_cast<double>(item.value.Float());
        break;
      case kKindDouble:
        write = item.HasValue();
        v = item.value.Double();
        break;
      case kKindDate:
        // Dates below kNullDate mean "no date" and are left out; this covers the 1.0 that a NULL
        // date was read as.
        write = item.HasValue() && item.value.Double() >= kNullDate;
        if (write) v = DateText(item.value.Double());
        break;
      case kKindText:
      case kKindLongText:
        // Text is written even when empty, so a text column named in the record does not fall back
        // to the table's default.
        write = true;
        v = item.GetText();
        break;
      default:
        break;
    }
    if (!write) continue;
    if (!columns.empty()) {
      columns += ',';
      marks += ',';
    }
    columns += QuoteSqlIdent(key);
    marks += '?';
    params.push_back(std::move(v));
  }
  return "INSERT INTO " + tableIdent + " (" + columns + ") values (" + marks + ")";
}

// Makes the "name=?" list of an UPDATE, with params in the order of the marks. Unlike BuildInsert,
// it does not drop an item for lacking a value: a date without one sets its column to NULL. ID is
// left out, since it picks the row and is not changed. An empty result means there is nothing to
// set, and callers must check for it.
std::string CTableBase::BuildSetList(const DataItemMap& record, std::vector<SqlValue>& params) {
  params.clear();
  std::string set;
  for (const auto& [key, item] : record.items) {
    if (key.empty() || key[0] == '_' || key == "ID") continue;
    SqlValue v;
    switch (item.kind) {
      case kKindShort:
      case kKindLong:
        v = static_cast<std::int64_t>(item.GetInt());
        break;
      case kKindBool:
        v = static_cast<std::int64_t>(item.value.Short() != 0 ? -1 : 0);
        break;
      case kKindFloat:
        v = static_cast<double>(item.GetFloat());
        break;
      case kKindDouble:
        v = item.value.Double();
        break;
      case kKindDate:
        // The bound is 2.0 less half a second, about 1.9999942: a date that rounding has brought
        // to 1.999995 is still written, while 1.0, the reading of a NULL, is not.
        if (item.HasValue() && item.value.Double() >= kNullDate - kHalfSecond) v = DateText(item.value.Double());
        break;  // otherwise NULL
      case kKindText:
      case kKindLongText:
        v = item.GetText();
        break;
      default:
        // Skips the item completely; a break would go on to add an assignment for it.
        continue;
    }
    if (!set.empty()) set += ',';
    set += QuoteSqlIdent(key) + "=?";
    params.push_back(std::move(v));
  }
  return set;
}

// ---- cursor ----

int CTableBase::SetFirstPosition() {
  // Starts a walk over the whole table, which GetNext then continues row by row. Calling it again
  // starts from the beginning.
  m_nError = 0;
  m_strError.clear();
  try {
    // The earlier walk is ended before the same statement is asked for again. If Execute then
    // throws, no old cursor is left for GetNext to continue.
    m_recordset.Close();
    m_recordset = Conn().Execute("SELECT * FROM " + TableIdent());
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::SetFirstPosition] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  if (!m_recordset.IsOpen()) {
    m_strError = "(カーソル位置づけ)";
    m_nError = ERR_NO_RECORDSET;
  }
  return m_nError;
}

// Has three outcomes: 0 with items for a row, ERR_END_OF_RECORDSET once after the last row, and 0
// with an empty record when no cursor is open. Because the end closes the cursor, a call after it
// gives the third outcome, so a loop has to stop at the end code.
int CTableBase::GetNext(DataItemMap& record) {
  m_nError = 0;
  m_strError.clear();
  record.items.clear();
  if (!m_recordset.IsOpen()) return 0;
  try {
    if (m_recordset.IsEOF()) {
      m_recordset.Close();
      m_nError = ERR_END_OF_RECORDSET;
      return m_nError;
    }
    FillRecord(m_recordset, record, false);
    // Moving on after the fill leaves the cursor on the row the next call will read, or at the
    // end, which that call reports.
    m_recordset.MoveNext();
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::GetNext] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// Adds the rows to the end of the list without clearing it first. It uses the object's own cursor,
// so a walk already begun with SetFirstPosition is lost.
int CTableBase::ReadAll(std::vector<DataItemMap>& list) {
  m_nError = 0;
  m_strError.clear();
  const int code = SetFirstPosition();
  if (code != 0) return code;
  DataItemMap record;
  int last;
  while ((last = GetNext(record)) == 0) {
    // GetNext returns 0 for a closed cursor too; without this test such a cursor would keep the
    // loop running forever.
    if (!m_recordset.IsOpen() && record.items.empty()) break;
    list.push_back(record);
  }
  m_nError = last == 0 ? ERR_END_OF_RECORDSET : last;
  // The normal end is turned into 0 for the caller, while m_nError itself still holds
  // ERR_END_OF_RECORDSET.
  return m_nError == ERR_END_OF_RECORDSET ? 0 : m_nError;
}

// ---- reading ----

int CTableBase::Get(int id, DataItemMap& record) {
  m_nError = 0;
  m_strError.clear();
  // The items go when the row is read: a record read into again keeps
  // those of the same names where they are.
  record.name.clear();
  record.nameList.clear();
  // The statement text is kept between calls and built again when the object has been given
  // another table name. Comparing with the name it was built for keeps a lookup from going to the
  // former table.
  if (m_getByIdTable != m_strTableName || m_getByIdSql.empty()) {
    m_getByIdSql = "SELECT * FROM " + TableIdent() + " WHERE ID=?";
    m_getByIdTable = m_strTableName;
  }
  try {
    if (QueryFirst(m_getByIdSql, {std::int64_t{id}}, record, true, true) != 0) return m_nError;
  } catch (const CDbError& e) {
    // As the old items were left in place for reuse, they must go now, or they would pass for the
    // row asked for.
    record.items.clear();
    WriteTrace("[CTableBase::Get] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  // QueryFirst empties the items when no row matches, so empty items mean here that the ID does
  // not exist.
  if (record.items.empty()) m_nError = ERR_RECORD_NOT_FOUND;
  return m_nError;
}

// The filter is SQL text without the word WHERE and goes into the statement as it is. An empty one
// reads the first row of the table, which is how the counter table is read. With several matches
// the first one delivered counts, and no order is set.
int CTableBase::GetFiter(const std::string& filter, DataItemMap& record) {
  m_nError = 0;
  m_strError.clear();
  record.items.clear();
  std::string sql = "SELECT * FROM " + TableIdent();
  if (!filter.empty()) sql += " WHERE " + filter;
  try {
    if (QueryFirst(sql, {}, record, true) != 0) return m_nError;
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::GetFiter] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  if (record.items.empty()) m_nError = ERR_RECORD_NOT_FOUND;
  return m_nError;
}

// Differs from GetFiter in two ways: the record is not emptied first, so its items of other names
// stay, and an empty table still returns 0 with the record unchanged.
int CTableBase::GetSingle(DataItemMap& record) {
  m_nError = 0;
  m_strError.clear();
  try {
    if (QueryFirst("SELECT * FROM " + TableIdent(), {}, record, false) != 0) return m_nError;
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::GetSingle) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// The order is given without the words ORDER BY; when empty, the rows come in whatever order
// SQLite reads them.
int CTableBase::GetAll(const std::string& orderBy, std::vector<DataItemMap>& list) {
  m_nError = 0;
  m_strError.clear();
  std::string sql = "SELECT * FROM " + TableIdent();
  if (!orderBy.empty()) sql += " ORDER BY " + orderBy;
  try {
    return QueryList(sql, list, "(全データ取得)");
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::GetAll) *** Com ERROR ***%s \n", e.what());
    throw;
  }
}

// Table, columns, condition and order go into the statement as text, so names that need quoting
// must arrive quoted. Values belong in params, one for each mark. DISTINCT folds rows that are
// alike in all chosen columns into one.
int CTableBase::Select(const std::string& table, const std::string& columns, const std::string& where,
                       const std::string& orderBy, std::vector<DataItemMap>& list,
                       const std::vector<SqlValue>& params) {
  std::string sql = "SELECT DISTINCT " + columns + " FROM " + table;
  if (!where.empty()) sql += " WHERE " + where;
  if (!orderBy.empty()) sql += " ORDER BY " + orderBy;
  return Select(sql, list, params);
}

int CTableBase::Select(const std::string& where, const std::string& orderBy, std::vector<DataItemMap>& list,
                       const std::vector<SqlValue>& params) {
  std::string sql = "SELECT DISTINCT * FROM " + TableIdent();
  if (!where.empty()) sql += " WHERE " + where;
  if (!orderBy.empty()) sql += " ORDER BY " + orderBy;
  return Select(sql, list, params);
}

// Fetches the numbers alone and builds no records, which keeps a search over many rows cheap. The
// IDs are emptied before the query, so an exception leaves none behind.
int CTableBase::SelectIds(const std::string& where, const std::string& orderBy, std::vector<int>& ids,
                          const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  ids.clear();
  std::string sql = "SELECT \"ID\" FROM " + TableIdent();
  if (!where.empty()) sql += " WHERE " + where;
  // Without an order an index holding the IDs could be read instead of the
  // table, in that index's order: the rows come by ID as the table holds them.
  sql += " ORDER BY " + (orderBy.empty() ? std::string("\"ID\"") : orderBy);
  try {
    CRecordset rs = Conn().Execute(sql, params);
    if (!rs.IsOpen()) {
      m_strError = "(データ検索)";
      m_nError = ERR_NO_RECORDSET;
      return m_nError;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(static_cast<int>(rs.GetInt64(0)));
    return 0;
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::SelectIds] *** Com ERROR ***%s \n", e.what());
    throw;
  }
}

// The other overloads that take a condition, the count without one and GetDataMaxID all end here.
// The list is replaced, not added to.
int CTableBase::Select(const std::string& statement, std::vector<DataItemMap>& list,
                       const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  try {
    return QueryList(statement, list, "(データ検索)", params);
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Select] *** Com ERROR ***%s \n", e.what());
    throw;
  }
}

// Returns just the named fields, stored under the names as the caller wrote them, with texts
// trimmed. An error code is returned without being put in m_nError.
int CTableBase::Select(const std::string& statement, const std::vector<std::string>& names,
                       std::vector<DataItemMap>& list) {
  m_strError.clear();
  list.clear();
  try {
    CRecordset rs = Conn().Execute(statement);
    if (!rs.IsOpen()) {
      m_strError = "(データ検索)";
      return ERR_NO_RECORDSET;
    }
    while (!rs.IsEOF()) {
      DataItemMap record;
      for (const std::string& name : names) {
        const int i = rs.FindField(name);
        // Names are looked up row by row, so an unknown one is noticed once there is a row; an
        // empty result passes without complaint.
        if (i < 0) throw CDbError(-1, "項目が見つかりません: " + name);
        DataItem item = MakeItem(rs, i);
        item.name = name;
        if (rs.IsNull(i)) {
          // NULL gets kind 0 for all types here, replacing the empty text or the 1.0 date that
          // MakeItem has just produced, so callers of this overload can tell NULL from an empty
          // text.
          SetNull(item, 0);
        } else if (item.kind == kKindText || item.kind == kKindLongText) {
          // Long text is turned into ordinary text at the same time, so callers meet a single text
          // kind.
          item.SetValueFromText(kKindText, TrimBlanks(item.value.text));
        }
        record.items[name] = std::move(item);
      }
      list.push_back(std::move(record));
      rs.MoveNext();
    }
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Select] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// The count is written just on success; after an error the caller's variable keeps its old value.
// A null pointer is allowed.
int CTableBase::GetCount(const std::string& where, int* count) {
  m_nError = 0;
  m_strError.clear();
  std::string sql = "SELECT COUNT(*) AS counts FROM " + TableIdent();
  if (!where.empty()) sql += " WHERE " + where;
  try {
    CRecordset rs = Conn().Execute(sql);
    if (!rs.IsOpen()) {
      m_strError = "(データ件数取得)";
      m_nError = ERR_NO_RECORDSET;
      return m_nError;
    }
    if (!rs.IsEOF() && count) *count = static_cast<int>(rs.GetInt64(0));
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::GetCount) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

int CTableBase::GetCount(int* count) {
  // Set before the query so that -1 remains when it fails, unlike in the overload with a
  // condition.
  if (count) *count = -1;
  m_nError = 0;
  std::vector<DataItemMap> list;
  const int code = Select("SELECT COUNT(*) AS counts FROM " + TableIdent(), list);
  if (code != 0) {
    WriteTrace("[CTableBase::GetCount] データ件数取得失敗\n");
    return code;
  }
  // The key is the alias given in the statement, so the two must be changed together.
  if (!list.empty() && count) *count = list.front()["counts"].GetInt();
  return 0;
}

// ---- writing ----

int CTableBase::Add(const std::string& columns, const std::string& values, int* newId) {
  m_strError.clear();
  if (newId) *newId = -1;
  const std::string sql = "INSERT INTO " + TableIdent() + " (" + columns + ") values (" + values + ")";
  try {
    CTransaction tx(Conn());
    Conn().Execute(sql);
    // Read inside the transaction, straight after the insert it belongs to.
    const auto id = Conn().LastInsertId();
    tx.Commit();
    // Handed out after the commit: if anything throws before that, the caller still sees the -1
    // set at the start.
    if (newId) *newId = static_cast<int>(id);
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Add] *** Com ERROR *** %s \n", e.what());
    throw;
  }
  return 0;
}

// Looks for the first text too long for its column, before any statement is built; the writing
// methods that take a record call it first. On a hit m_strError holds the bare column name. On
// success m_nError is left as it was.
int CTableBase::CheckTextLengths(const DataItemMap& record) {
  std::vector<DataItem> columns;
  bool columnsRead = false;
  for (const auto& [key, item] : record.items) {
    if ((item.kind != kKindText && item.kind != kKindLongText) || item.value.vt != kKindText) continue;
    const std::string& text = item.value.text;
    if (text.size() <= kMaxShortTextChars) continue;  // no more characters than bytes
    // The column list is fetched for the first text that might be too long and then reused, so
    // records with short texts cost no extra query.
    if (!columnsRead) {
      GetTableColumns(columns);
      columnsRead = true;
    }
    // By an init-capture: Debian's clang cannot capture a structured binding.
    const auto column =
        std::find_if(columns.begin(), columns.end(), [&name = key](const DataItem& c) { return c.name == name; });
    if (column == columns.end()) continue;  // not written, or refused by the statement itself
    // A column without a known kind is treated like a long text column.
    const bool textual = column->kind == adLongVarWChar || column->kind == 0;
    // Three cases: other kinds get the short limit; a text column with a stated length gets that
    // length, but never less than the short limit; one without a stated length gets the long
    // limit.
    const std::size_t limit = !textual               ? kMaxShortTextChars
                              : column->maxLength > 0 ? std::max<std::size_t>(kMaxShortTextChars, column->maxLength)
                                                      : kMaxLongTextChars;
    // The size test above counted bytes; this one counts characters, so a text of many multi-byte
    // characters can still fit.
    if (cp932::charCount(text) <= limit) continue;
    WriteTrace("[CTableBase::CheckTextLengths] ▲ 文字数超過 <%s.%s> %d > %d\n", m_strTableName.c_str(), key.c_str(),
               static_cast<int>(cp932::charCount(text)), static_cast<int>(limit));
    m_nError = ERR_TEXT_TOO_LONG;
    m_strError = key;
    return m_nError;
  }
  return 0;
}

// The database assigns the ID: one already in the record is not written, and it is replaced by the
// new one after the insert.
int CTableBase::Add(DataItemMap& record) {
  m_strError.clear();
  if (const int code = CheckTextLengths(record)) return code;
  std::vector<SqlValue> params;
  const std::string sql = BuildInsert(TableIdent(), record, false, params);
  try {
    CTransaction tx(Conn());
    Conn().Execute(sql, params);
    const auto id = Conn().LastInsertId();
    DataItem& item = record["ID"];
    // The lookup creates the item when the record had none, and a new item has no name yet.
    if (item.name.empty()) item.name = "ID";
    item.SetValue(kKindLong, static_cast<int>(id));
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Add] *** Com ERROR ***[%s]\nSTMT = %s\n", e.what(), sql.c_str());
    throw;
  }
  return 0;
}

int CTableBase::Add(DataItemMap& record, int* newId) {
  m_nError = Add(record);
  // Given out on success alone; otherwise the caller's variable is untouched.
  if (m_nError == 0 && newId) *newId = record["ID"].GetInt();
  return m_nError;
}

// With a null id or -1 the next number is taken from the counter table; any other value is used as
// the row's ID.
int CTableBase::AddWithID(DataItemMap& record, int* id) {
  m_strError.clear();
  if (const int code = CheckTextLengths(record)) return code;
  int requested = id ? *id : -1;
  std::string sql;
  try {
    // The counter moves and the row is inserted in one transaction: a failed
    // insert leaves the counter as it was.
    CTransaction tx(Conn());
    const std::string counterIdent = QuoteSqlIdent(m_strCounterTableName);
    if (requested == -1) {
      CCounterTable counter(m_pConnection, m_strCounterTableName);
      DataItemMap row;
      int newId = -1;
      if (counter.GetFiter("", row) == 0 && !row.items.empty()) {
        // A counter at 41 gives n = 42, which is stored first and then used as the ID. newId stays
        // -1 unless the update reports success.
        const int n = row["COUNT"].GetInt() + 1;
        if (counter.Update("UPDATE " + counterIdent + " SET \"COUNT\"=" + std::to_string(n)) == 0) newId = n;
      }
      // Covers both a failed read and a failed update of the counter. Returning here leaves the
      // transaction uncommitted and the row not inserted.
      if (counter.m_nError != 0) {
        std::string message = AppContext().GetErrorText(counter.m_nError);
        if (!counter.GetLastErrorText().empty()) message += "  [" + counter.GetLastErrorText() + "]";
        WriteTrace("[CTableBase::AddWithID] *** ERROR *** [%s] GetNewCount ERROR <%s>\n",
                   m_strCounterTableName.c_str(), message.c_str());
        return counter.m_nError;
      }
      requested = newId;
    } else if (!m_strCounterTableName.empty()) {
      // A row added with its own ID moves the counter past it, so that a
      // later new ID never collides with it.
      CCounterTable counter(m_pConnection, m_strCounterTableName);
      DataItemMap row;
      // The counter moves forward only: at 50, a row with ID 60 sets it to 60, while a row with ID
      // 40 leaves it alone.
      if (counter.GetFiter("", row) == 0 && !row.items.empty() && row["COUNT"].GetInt() < requested)
        counter.Update("UPDATE " + counterIdent + " SET \"COUNT\"=" + std::to_string(requested));
    }
    DataItem& idItem = record["ID"];
    if (idItem.name.empty()) idItem.name = "ID";
    // Has to be in the record before the INSERT is built, as BuildInsert takes the ID column from
    // there.
    idItem.SetValue(kKindLong, requested);
    std::vector<SqlValue> params;
    sql = BuildInsert(TableIdent(), record, true, params);
    Conn().Execute(sql, params);
    tx.Commit();
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::AddWithID] *** Com ERROR ***[%s]\nSTMT = %s\n", e.what(), sql.c_str());
    throw;
  }
  // Reached after the commit, so a failure leaves the caller's value unchanged.
  if (id) *id = requested;
  return 0;
}

int CTableBase::NotSupported(int) { return 1; }

// An update that changes no row is reported as a code, not as an exception; the transaction is
// committed all the same.
int CTableBase::UpdateStatement(const std::string& statement, const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  WriteTrace("[CTableBase::Update] STMT = <%s> \n", statement.c_str());
  try {
    if (ExecuteInTransaction(statement, params) == 0) {
      WriteTrace("[CTableBase::Update] *** ERR_TABLE_UPDATE_RECORD_NOTFOUND\n");
      m_nError = ERR_TABLE_UPDATE_RECORD_NOTFOUND;
    }
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Update] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

int CTableBase::Update(const std::string& statement) { return UpdateStatement(statement, {}); }

// Both parts are SQL text. With an empty condition all rows of the table are updated.
int CTableBase::Update(const std::string& setList, const std::string& where) {
  m_nError = 0;
  m_strError.clear();
  std::string sql = "UPDATE " + TableIdent() + " SET " + setList;
  if (!where.empty()) sql += " WHERE " + where;
  try {
    if (ExecuteInTransaction(sql) == 0) m_nError = ERR_TABLE_UPDATE_RECORD_NOTFOUND;
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Update] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

int CTableBase::NothingToSet() {
  // A record without an item that a row can take: no statement (it would be
  // "SET  WHERE"), nothing changes.
  m_nError = 0;
  m_strError.clear();
  WriteTrace("[CTableBase::Update] 更新項目なし <%s>\n", m_strTableName.c_str());
  return 0;
}

// The condition is required here and stands behind the marks of the SET list. It gets no bound
// values, so it must carry its own as text.
int CTableBase::Update(const std::string& where, DataItemMap& record) {
  if (const int code = CheckTextLengths(record)) return code;
  std::vector<SqlValue> params;
  const std::string set = BuildSetList(record, params);
  if (set.empty()) return NothingToSet();
  const int code = UpdateStatement("UPDATE " + TableIdent() + " SET " + set + " WHERE " + where, params);
  if (code != 0) WriteTrace("[CTableBase::Update] *** m_nError = %d \n", code);
  return code;
}

int CTableBase::Update(DataItemMap& record) {
  const DataItem* idItem = record.Find("ID");
  // A record without an ID item counts as ID 0 and is refused below, like a negative one.
  const int id = idItem ? idItem->GetInt() : 0;
  if (id <= 0) {
    // Without a row ID the statement would change every row of the table.
    m_nError = ERR_TABLE_UPDATE_RECORD_NOTFOUND;
    m_strError.clear();
    WriteTrace("[CTableBase::Update] *** ID = %d : 更新対象なし\n", id);
    return m_nError;
  }
  if (const int code = CheckTextLengths(record)) return code;
  std::vector<SqlValue> params;
  const std::string set = BuildSetList(record, params);
  if (set.empty()) return NothingToSet();
  // The ID must come last, as its mark follows those of the SET list: with columns A and B the
  // text is A=?, B=? and ID = ?, and the ID is the third value.
  params.emplace_back(std::int64_t{id});
  return UpdateStatement("UPDATE " + TableIdent() + " SET " + set + " WHERE ID = ?", params);
}

// The condition is always put in, so this overload is not the way to empty a table; DeleteAll is.
// Deleting no row counts as success.
int CTableBase::Delete(const std::string& where) {
  m_nError = 0;
  m_strError.clear();
  try {
    ExecuteInTransaction("DELETE FROM " + TableIdent() + " WHERE " + where);
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Delete) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

// An ID that does not exist also returns 0, unlike an update of such a row.
int CTableBase::Delete(int id) {
  m_nError = 0;
  m_strError.clear();
  try {
    ExecuteInTransaction("DELETE FROM " + TableIdent() + " WHERE ID = ?", {std::int64_t{id}});
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Delete) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

// The table named in the call is emptied, which need not be the object's own. The table itself
// stays, and the counter is not touched.
int CTableBase::DeleteAll(const std::string& tableName) {
  m_nError = 0;
  m_strError.clear();
  try {
    ExecuteInTransaction("DELETE FROM " + QuoteSqlIdent(tableName));
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::DeleteAll) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return m_nError;
}

int CTableBase::DeleteAll() {
  m_nError = DeleteAll(m_strTableName);
  return m_nError;
}

// For statements whose result does not matter: the number of changed rows is dropped, and having
// changed none is no error.
int CTableBase::Execute(const std::string& statement) {
  m_nError = 0;
  m_strError.clear();
  try {
    ExecuteInTransaction(statement);
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::Execute) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// ---- record IDs ----

int CTableBase::GetDataMaxID(int* highest) {
  int value = -1;
  try {
    std::vector<DataItemMap> list;
    const int code = Select("SELECT MAX(ID) AS MAXID FROM " + TableIdent(), list);
    if (code != 0) {
      WriteTrace("[CTableBase::GetMaxID] ID最大値取得失敗\n");
      if (highest) *highest = value;
      return code;
    }
    if (!list.empty()) value = list.front()["MAXID"].GetInt();
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::GetDataMaxID) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  // On success the result is at least 1: a table whose highest ID is 57 gives 57, and one that
  // yielded nothing usable, with value still at -1, gives 1.
  if (value < 2) value = 1;
  if (highest) *highest = value;
  return 0;
}

// Returns 0 even when the counter cannot be read; the -1 left in the value is the sign of that. An
// exception still goes through.
int CTableBase::GetMaxID(int* value) {
  if (value) *value = -1;
  try {
    CCounterTable counter(m_pConnection, m_strCounterTableName);
    DataItemMap row;
    if (counter.GetFiter("", row) == 0 && !row.items.empty() && value) *value = row["COUNT"].GetInt();
    if (counter.m_nError != 0) WriteTrace("[CTableBase::GetMaxID] カウンタ最大値取得失敗\n");
  } catch (const CDbError& e) {
    WriteTrace("(CTableBase::GetMaxID) *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// Sets the counter to the highest ID in the table: with 57 there, COUNT becomes 57 and the next
// AddWithID without an ID uses 58. Apart from exceptions, failures are traced and 0 is returned
// regardless.
int CTableBase::SetMaxCount(int* highest) {
  m_nError = 0;
  int value = -1;
  if (GetDataMaxID(&value) != 0) {
    WriteTrace("[CTableBase::SetMaxCount] カウンタ最大値取得失敗\n");
    if (highest) *highest = value;
    return 0;
  }
  // Given out before the counter is written, so the caller learns the highest ID even if that
  // update fails.
  if (highest) *highest = value;
  CCounterTable counter(m_pConnection, m_strCounterTableName);
  if (counter.Update("UPDATE " + QuoteSqlIdent(m_strCounterTableName) + " SET \"COUNT\"=" + std::to_string(value)) !=
      0)
    WriteTrace("[CTableBase::SetMaxCount] カウンタ設定失敗\n");
  return 0;
}
