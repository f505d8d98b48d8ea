/*
 * Turns typed numbers into dates, for one date and for a start and end pair. Each OnOK tests the
 * ranges first, then lets SetDate decide whether the day exists, and writes its members after the
 * last test has passed, so a refused entry leaves the earlier values in place.
 */
#include "DateDialogModels.h"

#include "DateLimits.h"

namespace {

struct Range {
  int minimum, maximum;
};
constexpr Range kYearRange{DateLimits::kFirstYear, DateLimits::kLastYear};
constexpr Range kMonthRange{1, 12};

// The first number outside its range, as the field's range check says it.
bool CheckRanges(const int* values, const Range* ranges, int count, int firstField, DateCheck& check) {
  for (int i = 0; i < count; ++i) {
    if (values[i] < ranges[i].minimum || values[i] > ranges[i].maximum) {
      check.message = DateLimits::RangeMessage(ranges[i].minimum, ranges[i].maximum);
      // The position in values doubles as the field number: a bad values[4] with firstField 0
      // gives focus 4, which is kEndMonth.
      check.focus = firstField + i;
      return false;
    }
  }
  return true;
}

}  // namespace

void CMoveDateModel::Open(const OleDateTime& date) {
  year = date.GetYear();
  month = date.GetMonth();
  day = m_nMode == kMonth ? 1 : date.GetDay();
}

DateCheck CMoveDateModel::OnOK(int y, int m, int d) {
  DateCheck check;
  // The day passed in is ignored in month mode, so it cannot make the check fail.
  if (m_nMode == kMonth) d = 1;
  const int values[] = {y, m, d};
  const Range ranges[] = {kYearRange, kMonthRange, {0, 31}};
  if (!CheckRanges(values, ranges, 3, kYear, check)) return check;
  OleDateTime formed;
  // 30 February passes the ranges above and is refused here.
  if (formed.SetDate(y, m, d) != 0) {
    check.message = kNoSuchDate;
    check.focus = kDayField;
    return check;
  }
  year = y;
  month = m;
  day = d;
  date = formed;
  check.ok = true;
  return check;
}

void CKyusinSettingsModel::Open() {
  const OleDateTime* dates[] = {&start, &end};
  for (int i = 0; i < 2; ++i) {
    numbers[i * 3] = dates[i]->GetYear();
    numbers[i * 3 + 1] = dates[i]->GetMonth();
    numbers[i * 3 + 2] = dates[i]->GetDay();
  }
}

DateCheck CKyusinSettingsModel::OnOK(const int (&values)[6], int kindIndex) {
  DateCheck check;
  const Range ranges[] = {kYearRange, kMonthRange, {1, 31}, kYearRange, kMonthRange, {1, 31}};
  if (!CheckRanges(values, ranges, 6, kStartYear, check)) return check;
  OleDateTime first, last;
  if (first.SetDate(values[0], values[1], values[2]) != 0) {
    check.message = kBadStart;
    check.focus = kStartYear;
    return check;
  }
  if (last.SetDate(values[3], values[4], values[5]) != 0) {
    check.message = kBadEnd;
    check.focus = kEndYear;
    return check;
  }
  // Equal dates pass, so a range may be a single day.
  if (last < first) {
    check.message = kEndBeforeStart;
    check.focus = kEndYear;
    return check;
  }
  // Nothing is stored before this point; numbers, dates and kind change together.
  for (int i = 0; i < 6; ++i) numbers[i] = values[i];
  start = first;
  end = last;
  kind = kindIndex;
  check.ok = true;
  return check;
}
