// The date value the records and databases carry: a double of days since
// 1899-12-30 00:00 with a status, as OLE automation defines it (a negative
// value's fraction still counts forward from midnight of its day). Formats and
// parsing use fixed patterns, never the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Archive;

struct LocalTimeMs {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};
// The local time now, to the millisecond.
LocalTimeMs GetLocalTimeMs();

class OleDateTimeSpan {
 public:
  OleDateTimeSpan() = default;
  explicit OleDateTimeSpan(double days) : m_span(days) {}
  OleDateTimeSpan(long days, int hours, int minutes, int seconds);
  double GetTotalDays() const { return m_span; }
  long GetDays() const;  // whole days, toward zero
  double m_span = 0.0;
};

class OleDateTime {
 public:
  enum DateTimeStatus : std::int32_t { valid = 0, invalid = 1, null = 2 };

  OleDateTime() = default;  // valid, 1899-12-30 00:00:00
  explicit OleDateTime(double value);
  OleDateTime(int year, int month, int day, int hour, int minute, int second);

  static OleDateTime GetCurrentTime();
  static OleDateTime Null();
  // Days of the month in the Gregorian calendar; -1 for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus s) { m_status = s; }
  bool IsValid() const { return m_status == valid; }

  // Sets the value; an impossible date (month 13, 31 April, year outside
  // 100..9999) makes the value invalid. Returns 0 on success, 1 when invalid.
  int SetDate(int year, int month, int day);
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);

  // Calendar parts of a valid value (-1 when not valid).
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday
  int GetDayOfYear() const;  // 1 .. 366

  // strftime-like with %Y %m %d %H %M %S %y %j %a(日..土) and "%%"; a
  // non-valid value gives "". Width flags ("%2d", "%4d" style are not here:
  // callers format numbers themselves).
  std::string Format(std::string_view pattern) const;
  // "YYYY-MM-DD HH:MM:SS", the form the databases store.
  std::string ToIsoText() const;
  // Parses "YYYY/M/D", "YYYY-M-D", "YYYY年M月D日", each optionally followed by
  // " H:M" or " H:M:S", or a bare time "H:M[:S]" (date 1899-12-30). Returns
  // false and sets the status invalid when the text is no date.
  bool ParseDateTime(std::string_view text);
  static OleDateTime FromIsoText(std::string_view text);  // null when empty, invalid when no date

  OleDateTime operator+(const OleDateTimeSpan& s) const;
  OleDateTime operator-(const OleDateTimeSpan& s) const;
  OleDateTimeSpan operator-(const OleDateTime& other) const;
  OleDateTime& operator+=(const OleDateTimeSpan& s);
  OleDateTime& operator-=(const OleDateTimeSpan& s);
  bool operator==(const OleDateTime& o) const;
  bool operator!=(const OleDateTime& o) const { return !(*this == o); }
  bool operator<(const OleDateTime& o) const;
  bool operator>(const OleDateTime& o) const { return o < *this; }
  bool operator<=(const OleDateTime& o) const { return !(o < *this); }
  bool operator>=(const OleDateTime& o) const { return !(*this < o); }

  // The archive image: 32-bit status, then the double.
  void Write(Archive& ar) const;
  void Read(Archive& ar);

  double m_dt = 0.0;
  DateTimeStatus m_status = valid;
};
