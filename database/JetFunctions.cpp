/*
 * Implements Jet SQL functions as SQLite scalar callbacks and registers them on a connection. Each
 * callback reads its arguments from argv and leaves one result or error on the context. Date
 * arguments pass through ArgDate, which accepts text or numbers, and dates go back through
 * ResultDate as ISO text. NULL or unreadable dates give NULL, while an unknown interval raises an
 * SQL error.
 */
#include "JetFunctions.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Cp932.h"
#include "OleDate.h"

namespace {

// An argument's text in lower case ("" for NULL).
std::string LowerArg(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? cp932::lowerAscii(reinterpret_cast<const char*>(t)) : std::string();
}

// A date argument: ISO or slashed text, or an OLE date number. False for NULL
// and for text that is no date.
bool ArgDate(sqlite3_value* v, OleDateTime& out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      // A number is accepted without a range check, so callers that need a usable date also test
      // IsValid.
      out = OleDateTime(sqlite3_value_double(v));
      return true;
    case SQLITE_TEXT: {
      const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
      OleDateTime d;
      if (!t || !d.ParseDateTime(t)) return false;
      out = d;
      return true;
    }
    default:
      return false;
  }
}

void ResultDate(sqlite3_context* ctx, const OleDateTime& d) {
  if (!d.IsValid()) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string s = d.ToIsoText();
  // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because s ends with this
  // function.
  sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool IsTrue(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0.0;
    case SQLITE_TEXT: {
      const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
      // Text counts by its leading number: "0.5" is true, while "abc" and "0" are false.
      return t && std::strtod(t, nullptr) != 0.0;
    }
    default: return false;
  }
}

// Whole days of a date value, counted as Jet counts calendar days.
double DayNumber(const OleDateTime& d) { return std::floor(d.m_dt); }

// A NULL condition counts as false and picks the third argument.
void FnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_value(ctx, IsTrue(argv[0]) ? argv[1] : argv[2]);
}

// Counts calendar boundaries crossed from the second argument to the third, not elapsed time. From
// 2023-12-31 to 2024-01-01 "yyyy", "m" and "d" each give 1; for "m" that is 24289 - 24288.
// Swapping the dates changes the sign.
void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const std::string unit = LowerArg(argv[0]);
  OleDateTime a, b;
  if (!ArgDate(argv[1], a) || !ArgDate(argv[2], b)) {
    sqlite3_result_null(ctx);
    return;
  }
  if (unit == "yyyy") {
    sqlite3_result_int64(ctx, b.GetYear() - a.GetYear());
  } else if (unit == "m") {
    sqlite3_result_int64(ctx, (b.GetYear() * 12 + b.GetMonth()) - (a.GetYear() * 12 + a.GetMonth()));
  } else if (unit == "d") {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(DayNumber(b) - DayNumber(a)));
  } else {
    sqlite3_result_error(ctx, "DATEDIFF: unsupported interval", -1);
  }
}

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const std::string unit = LowerArg(argv[0]);
  OleDateTime d;
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || !ArgDate(argv[2], d)) {
    sqlite3_result_null(ctx);
    return;
  }
  // A fractional count is rounded to the nearest whole number, halves away from zero: 1.5 adds 2.
  const long long n = std::llround(sqlite3_value_double(argv[1]));
  if (unit == "d") {
    ResultDate(ctx, d + OleDateTimeSpan(static_cast<double>(n)));
    return;
  }
  long long months;
  if (unit == "yyyy")
    months = n * 12;
  else if (unit == "m")
    months = n;
  else {
    sqlite3_result_error(ctx, "DATEADD: unsupported interval", -1);
    return;
  }
  // Months are counted from zero so that division and remainder give year and month directly. For
  // 2024-01-31 plus one month, total is 24289, which gives year 2024, remainder 1 and so month 2;
  // the day then falls from 31 to 29.
  const long long total = static_cast<long long>(d.GetYear()) * 12 + (d.GetMonth() - 1) + months;
  const int year = static_cast<int>(total / 12);
  const int month = static_cast<int>(total % 12) + 1;
  // The range is tested before DaysInMonth is called, since a negative total would give a
  // remainder that is no month.
  if (total < 0 || year < 100 || year > 9999) {
    sqlite3_result_null(ctx);
    return;
  }
  // Jet keeps the day and falls back to the month's last day.
  const int day = std::min(d.GetDay(), OleDateTime::DaysInMonth(year, month));
  OleDateTime r;
  r.SetDateTime(year, month, day, d.GetHour(), d.GetMinute(), d.GetSecond());
  ResultDate(ctx, r);
}

void FnDate(sqlite3_context* ctx, int, sqlite3_value**) {
  const OleDateTime now = OleDateTime::GetCurrentTime();
  OleDateTime today;
  // Only the date parts are carried over, so the result stands at midnight.
  today.SetDate(now.GetYear(), now.GetMonth(), now.GetDay());
  ResultDate(ctx, today);
}

void FnYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
  OleDateTime d;
  if (!ArgDate(argv[0], d) || !d.IsValid()) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, d.GetYear());
}

void FnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) {
  OleDateTime d;
  if (!ArgDate(argv[0], d) || !d.IsValid()) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, d.GetMonth());
}

void FnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    default: {
      // Rounds towards negative infinity, so -2.5 gives -3 and not -2.
      const double f = std::floor(sqlite3_value_double(argv[0]));
      // The bound lies below the 64-bit integer limit of about 9.22e18; casting a larger double
      // would be undefined, so it stays a double.
      if (std::fabs(f) < 9.0e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(f));
      else
        sqlite3_result_double(ctx, f);
    }
  }
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // The text is fetched before its byte count, because a number is converted to text first and the
  // count must belong to that text.
  const unsigned char* t = sqlite3_value_text(argv[0]);
  const int n = sqlite3_value_bytes(argv[0]);
  long long chars = 0;
  for (int i = 0; i < n; ++i)
    if ((t[i] & 0xC0) != 0x80) ++chars;
  sqlite3_result_int64(ctx, chars);
}

}  // namespace

bool RegisterJetFunctions(sqlite3* db) {
  struct Fn {
    const char* name;
    int args;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  static const Fn kFunctions[] = {
      {"IIF", 3, true, FnIif},     {"DATEDIFF", 3, true, FnDateDiff}, {"DATEADD", 3, true, FnDateAdd},
      {"DATE", 0, false, FnDate},  {"YEAR", 1, true, FnYear},         {"MONTH", 1, true, FnMonth},
      {"INT", 1, true, FnInt},     {"LEN", 1, true, FnLen},
  };
  for (const Fn& f : kFunctions) {
    // DATE changes with the clock, so it must not carry the flag that lets SQLite reuse a result
    // for equal arguments.
    const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    // The first failure ends the loop; functions registered before it stay on the connection.
    if (sqlite3_create_function(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr) != SQLITE_OK)
      return false;
  }
  return true;
}
