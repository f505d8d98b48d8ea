// What the go-to-date dialog and the closed-day range dialog check, without a
// widget: the numbers' ranges, that the dates exist, and that they lie where
// the server can keep them.
#pragma once

#include <string>

#include "OleDate.h"

// The result of a check: ok, or the message and the field that gets the focus.
struct DateCheck {
  bool ok = false;
  std::string message;
  int focus = 0;
};

class CMoveDateModel {
 public:
  enum Mode { kDay = 0, kMonth = 1 };
  enum Field { kYear = 0, kMonthField = 1, kDayField = 2 };
  static constexpr const char* kNoSuchDate = "有効な日付ではありません。";

  explicit CMoveDateModel(int mode) : m_nMode(mode) {}
  // Year, month and day from the date (day 1 in month mode).
  void Open(const OleDateTime& date);
  // Checks the numbers; on success the date (00:00) is set.
  DateCheck OnOK(int year, int month, int day);
  bool ShowsDay() const { return m_nMode == kDay; }

  int year = 2000, month = 1, day = 1;
  OleDateTime date;

 private:
  int m_nMode;
};

class CKyusinSettingsModel {
 public:
  enum Field { kStartYear = 0, kStartMonth, kStartDay, kEndYear, kEndMonth, kEndDay };
  static constexpr const char* kBadStart = "開始日は有効な日付ではありません。";
  static constexpr const char* kBadEnd = "終了日は有効な日付ではありません。";
  static constexpr const char* kEndBeforeStart = "設定する終了日が開始日より過去になっています。";

  // The six numbers from the two dates.
  void Open();
  // numbers: start year, month, day, end year, month, day. On success the
  // two dates and the kind are set.
  DateCheck OnOK(const int (&numbers)[6], int kindIndex);

  OleDateTime start, end;
  int kind = 0;
  int numbers[6] = {};
};
