// One closed-day rule as it travels between the appointment client and
// server (a row of the server's table 休診日), and the names of the kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteImage.h"

class CKyusinData : public Serializable {
 public:
  // Patterns: which days a rule covers.
  static constexpr int kPatternWeekday = 1;  // value1: n-th week (0 every), value2: weekday 1..7
  static constexpr int kPatternHoliday = 2;  // every public holiday
  static constexpr int kPatternMonthDay = 3;  // value1: day of the month
  static constexpr int kPatternDate = 4;      // value1: the date's day number
  // Kinds: what the covered days are. kKindNone is never stored.
  static constexpr int kKindClosed = 0;
  static constexpr int kKindMorningClosed = 1;
  static constexpr int kKindAfternoonClosed = 2;
  static constexpr int kKindOpen = 3;
  static constexpr int kKindNone = 4;
  static constexpr std::size_t kMinImageBytes = 20;

  // Image: ID, pattern, kind, value1, value2 (20 bytes).
  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CKyusinData"; }

  // 0 until the server has given the rule its ID.
  std::int32_t nID = 0;
  std::int32_t nPattern = 0;
  std::int32_t nKind = 0;
  std::int32_t nValue1 = 0;
  std::int32_t nValue2 = 0;
};

// The names the closed-day dialogs and menus offer, by kind (0..5).
extern const char* const KyusinKindNames[6];
// What a covered day shows in the calendar, by kind (0..4).
extern const char* const KyusinKindTexts[5];
// The calendar text of a kind; "" for a kind outside the table.
std::string GetKyusinKindText(int kind);
