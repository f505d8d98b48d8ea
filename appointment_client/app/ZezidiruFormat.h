// The date and time texts the appointment client's views show and speak.
#pragma once

#include <string>

#include "OleDate.h"

// Style 0 "%4d年 %d月 %d日%s曜日", 1 "%d月 %d日%s曜日", 2 "%2d日%s曜日"
// (with the weekday's name); other styles "". Parts of a date that is not
// valid print as -1.
std::string FormatDateJapanese(const OleDateTime& date, int style);
// "%d月 %d日".
std::string FormatMonthDay(const OleDateTime& date);
// "HH:MM" as "HH時MM分" (the first two and the last two characters).
std::string FormatHourMinute(const std::string& time);
// (day - 1) / 7 + 1, the day counting as -1 for a date that is not valid.
int WeekOfMonth(const OleDateTime& date);
bool IsDifferentMonth(const OleDateTime& a, const OleDateTime& b);
