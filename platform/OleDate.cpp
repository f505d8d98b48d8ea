/*
 * Converts between calendar fields, text and a date value, a double that counts days from
 * 1899-12-30 with the time of day as its fraction. Fields and parsed text go in through
 * SetDateTime and fromParts, which check the ranges; getters and Format come back out through
 * toParts, which rounds to the second. Below zero the fraction still runs forward in time, so the
 * raw doubles are not in time order: sums, differences and comparisons first go through toLinear.
 * A status beside the value tells valid, null and invalid dates apart.
 */
#include "OleDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Archive.h"

namespace {

// In days, like the date value; operator== takes two dates closer than this as the same.
constexpr double kHalfSecond = 0.5 / 86400.0;
// 100-01-01 and the end of 9999-12-31, the range of the date value.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.99999999;

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so a leap day is its last day and shifts no month start.
  // 1899-12-30 is era 4, year 299 of the era, day 304 of the year, which gives 584388 + 109511 -
  // 719468 = -25569.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const long long kEpochOffset = daysFromCivil(1899, 12, 30);  // days from 1970 to the date value's day 0


bool inRange(double v) { return std::isfinite(v) && v >= kMinDate && v <= kMaxDate; }

// A date value on a straight time line: a negative value's fraction counts
// forward from its day (-1.25 is day -1 at 06:00, so -0.75).
double toLinear(double v) {
  const double day = std::trunc(v);
  const double frac = std::fabs(v - day);
  return day + frac;
}
// The inverse of toLinear: -0.75 has floor -1 and fraction 0.25, and becomes -1.25. The result
// never falls between -1 and 0, where the day would read as day 0.
double fromLinear(double linear) {
  if (linear >= 0) return linear;
  const double day = std::floor(linear);
  const double frac = linear - day;
  return frac == 0 ? day : day - frac;
}

struct Parts {
  int year, month, day, hour, minute, second;
  long long dayNumber;  // days since 1899-12-30
};

// Splits a value into its calendar parts, rounded to the second.
bool toParts(double v, Parts& p) {
  if (!inRange(v)) return false;
  long long day = static_cast<long long>(std::trunc(v));
  long long secs = std::llround(std::fabs(v - std::trunc(v)) * 86400.0);
  // A fraction of 0.999999 is 86399.9 seconds and rounds to 86400, which would show as 24:00:00.
  // Adding one to the day is right for negative days too, since -1 is followed by 0.
  if (secs >= 86400) {
    secs -= 86400;
    ++day;  // rounding carried into the next day, on the straight time line
  }
  p.dayNumber = day;
  civilFromDays(day + kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(secs / 3600);
  p.minute = static_cast<int>(secs / 60 % 60);
  p.second = static_cast<int>(secs % 60);
  return true;
}

bool fromParts(int y, int mo, int d, int h, int mi, int s, double& out) {
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > OleDateTime::DaysInMonth(y, mo)) return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  const double days = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) -
                                          kEpochOffset);
  const double time = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
  // The time is taken off a negative day so that its size is still the fraction: day -1 at 06:00
  // is -1.25, not -0.75.
  out = days >= 0 ? days + time : days - time;
  return true;
}

// A small scanner for the fixed date and time forms.
class Scanner {
 public:
  explicit Scanner(std::string_view t) : t_(t) {}
  void blanks() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
  }
  // Reads at most maxDigits digits and leaves any further ones for the next step to fail on. v is
  // unchanged when there is no digit.
  bool number(int& v, int maxDigits) {
    blanks();
    std::size_t start = i_;
    long long n = 0;
    while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9' && i_ - start < static_cast<std::size_t>(maxDigits))
      n = n * 10 + (t_[i_++] - '0');
    if (i_ == start) return false;
    v = static_cast<int>(n);
    return true;
  }
  // Blanks before the text are skipped even when it does not match, so "2024 / 5 / 3" parses like
  // "2024/5/3".
  bool literal(std::string_view s) {
    blanks();
    if (t_.substr(i_, s.size()) != s) return false;
    i_ += s.size();
    return true;
  }
  bool atEnd() {
    blanks();
    return i_ == t_.size();
  }
  std::size_t pos() const { return i_; }
  void reset(std::size_t p) { i_ = p; }

 private:
  std::string_view t_;
  std::size_t i_ = 0;
};

// " H:M" or " H:M:S" at the scanner, or nothing.
bool scanTime(Scanner& sc, int& h, int& mi, int& s) {
  // No text left means midnight. Only the form is checked here: "24:00" passes and is refused
  // later by fromParts.
  h = mi = s = 0;
  if (sc.atEnd()) return true;
  if (!sc.number(h, 2) || !sc.literal(":") || !sc.number(mi, 2)) return false;
  if (sc.literal(":") && !sc.number(s, 2)) return false;
  return sc.atEnd();
}

}  // namespace

LocalTimeMs GetLocalTimeMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  const std::time_t t = ts.tv_sec;
  localtime_r(&t, &tm);
  LocalTimeMs now;
  now.year = tm.tm_year + 1900;
  now.month = tm.tm_mon + 1;
  now.day = tm.tm_mday;
  now.hour = tm.tm_hour;
  now.minute = tm.tm_min;
  now.second = tm.tm_sec;
  // Comes from the same clock reading as the seconds; a second reading could pair the old second
  // with the new millisecond.
  now.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  now.dayOfWeek = tm.tm_wday;
  return now;
}

// --- OleDateTimeSpan ---

OleDateTimeSpan::OleDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) + (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0) {}

long OleDateTimeSpan::GetDays() const { return static_cast<long>(std::trunc(m_span)); }

// --- OleDateTime ---

OleDateTime::OleDateTime(double value) : m_dt(value), m_status(inRange(value) ? valid : invalid) {}

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

OleDateTime OleDateTime::GetCurrentTime() {
  const LocalTimeMs now = GetLocalTimeMs();
  return OleDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

int OleDateTime::DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return -1;
  // 1900 has 28 days in February, 2000 has 29.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

OleDateTime OleDateTime::Null() {
  OleDateTime d;
  d.m_status = null;
  return d;
}

int OleDateTime::SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

int OleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  double v = 0;
  if (fromParts(year, month, day, hour, minute, second, v)) {
    m_dt = v;
    m_status = valid;
    return 0;
  }
  m_dt = 0;
  m_status = invalid;
  return 1;
}

#define OLEDATE_PART(name, field)            \
  int OleDateTime::name() const {            \
    Parts p{};                               \
    if (!IsValid() || !toParts(m_dt, p)) return -1; \
    return p.field;                          \
  }
OLEDATE_PART(GetYear, year)
OLEDATE_PART(GetMonth, month)
OLEDATE_PART(GetDay, day)
OLEDATE_PART(GetHour, hour)
OLEDATE_PART(GetMinute, minute)
OLEDATE_PART(GetSecond, second)
#undef OLEDATE_PART

int OleDateTime::GetDayOfWeek() const {
  // The result runs from 1 for Sunday to 7 for Saturday: day 0 gives 13 % 7 + 1 = 7. The added 7
  // keeps the remainder from going negative: day -1 gives 12 % 7 + 1 = 6, a Friday.
  Parts p{};
  if (!IsValid() || !toParts(m_dt, p)) return -1;
  // Day 0, 1899-12-30, was a Saturday.
  return static_cast<int>(((p.dayNumber % 7) + 7 + 6) % 7) + 1;
}

int OleDateTime::GetDayOfYear() const {
  Parts p{};
  if (!IsValid() || !toParts(m_dt, p)) return -1;
  return static_cast<int>(daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
                          daysFromCivil(p.year, 1, 1)) + 1;
}

std::string OleDateTime::Format(std::string_view pattern) const {
  Parts p{};
  if (!IsValid() || !toParts(m_dt, p)) return std::string();
  static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
  std::string out;
  char buf[16];
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A "%" at the very end is copied as it is. Going byte by byte leaves UTF-8 text whole, since
    // no byte of a multi-byte character equals "%".
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    const char c = pattern[++i];
    switch (c) {
      case 'Y': std::snprintf(buf, sizeof buf, "%04d", p.year); break;
      case 'y': std::snprintf(buf, sizeof buf, "%02d", p.year % 100); break;
      case 'm': std::snprintf(buf, sizeof buf, "%02d", p.month); break;
      case 'd': std::snprintf(buf, sizeof buf, "%02d", p.day); break;
      case 'H': std::snprintf(buf, sizeof buf, "%02d", p.hour); break;
      case 'M': std::snprintf(buf, sizeof buf, "%02d", p.minute); break;
      case 'S': std::snprintf(buf, sizeof buf, "%02d", p.second); break;
      case 'j': std::snprintf(buf, sizeof buf, "%03d", GetDayOfYear()); break;
      case 'a': std::snprintf(buf, sizeof buf, "%s", kWeekdays[GetDayOfWeek() - 1]); break;
      case '%': std::snprintf(buf, sizeof buf, "%%"); break;
      default: std::snprintf(buf, sizeof buf, "%%%c", c); break;
    }
    out += buf;
  }
  return out;
}

// Gives an empty text for a date that is not valid, and FromIsoText reads that back as null, so an
// invalid date does not survive the round trip as invalid.
std::string OleDateTime::ToIsoText() const { return Format("%Y-%m-%d %H:%M:%S"); }

bool OleDateTime::ParseDateTime(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  Scanner sc(text);
  bool ok = false;
  // The first number may be a year or an hour; the separator after it decides. Two-digit years
  // scan, but fromParts refuses years below 100.
  if (sc.number(y, 4)) {
    std::string_view sep;
    if (sc.literal("/"))
      sep = "/";
    else if (sc.literal("-"))
      sep = "-";
    if (!sep.empty()) {
      // The same separator twice: 2024/5/3 or 2024-05-03.
      ok = sc.number(mo, 2) && sc.literal(sep) && sc.number(d, 2) && scanTime(sc, h, mi, s);
    } else if (sc.literal("年")) {
      ok = sc.number(mo, 2) && sc.literal("月") && sc.number(d, 2) && sc.literal("日") && scanTime(sc, h, mi, s);
    } else if (sc.literal(":")) {
      // A bare time: the day is day 0.
      sc.reset(0);
      // Reads the first number again as an hour of at most two digits, so "123:45" fails here.
      // "12:30" ends up as 1899-12-30 12:30.
      ok = scanTime(sc, h, mi, s) && h == y;
      if (ok) {
        y = 1899;
        mo = 12;
        d = 30;
      }
    }
  }
  if (ok && SetDateTime(y, mo, d, h, mi, s) == 0) return true;
  m_dt = 0;
  m_status = invalid;
  return false;
}

OleDateTime OleDateTime::FromIsoText(std::string_view text) {
  Scanner sc(text);
  if (sc.atEnd()) return Null();
  OleDateTime d;
  d.ParseDateTime(text);
  return d;
}

OleDateTime OleDateTime::operator+(const OleDateTimeSpan& s) const {
  if (!IsValid()) return *this;
  // Adding 0.5 to -1.25 (06:00) goes through -0.75 and -0.25 to -1.75, 18:00 on the same day;
  // adding to the raw value would give -0.75. A sum outside the range comes back invalid from the
  // constructor.
  return OleDateTime(fromLinear(toLinear(m_dt) + s.m_span));
}

OleDateTime OleDateTime::operator-(const OleDateTimeSpan& s) const {
  if (!IsValid()) return *this;
  return OleDateTime(fromLinear(toLinear(m_dt) - s.m_span));
}

OleDateTimeSpan OleDateTime::operator-(const OleDateTime& other) const {
  // Neither status is looked at, so the span has a meaning only when both dates are valid.
  return OleDateTimeSpan(toLinear(m_dt) - toLinear(other.m_dt));
}

OleDateTime& OleDateTime::operator+=(const OleDateTimeSpan& s) { return *this = *this + s; }
OleDateTime& OleDateTime::operator-=(const OleDateTimeSpan& s) { return *this = *this - s; }

bool OleDateTime::operator==(const OleDateTime& o) const {
  if (m_status != o.m_status) return false;
  if (m_status != valid) return true;
  // Values computed by different routes differ in their last bits, so 0.4 seconds apart is equal
  // and 0.6 is not.
  return std::fabs(toLinear(m_dt) - toLinear(o.m_dt)) < kHalfSecond;
}

bool OleDateTime::operator<(const OleDateTime& o) const {
  // Dates of different status sort by the numeric value of the status, whatever their date values
  // are.
  if (m_status != o.m_status) return m_status < o.m_status;
  if (m_status != valid) return false;
  return toLinear(m_dt) < toLinear(o.m_dt) && !(*this == o);
}

// The number of the status goes into the archive, so renumbering the enumeration would change what
// stored dates mean.
void OleDateTime::Write(Archive& ar) const { ar.WriteDate(static_cast<std::int32_t>(m_status), m_dt); }

void OleDateTime::Read(Archive& ar) {
  std::int32_t status = 0;
  double value = 0;
  ar.ReadDate(status, value);
  // Kept even when the status turns out invalid, so a later Write passes on the same value.
  m_dt = value;
  // An unknown status, or a valid one with a value outside the range, cannot
  // be shown as a date.
  if (status == valid)
    m_status = inRange(value) ? valid : invalid;
  else
    m_status = status == null ? null : invalid;
}
