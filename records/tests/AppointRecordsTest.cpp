// The appointment records: their byte images, the row fill, the holiday-file
// line reader and the dates of holiday rules.
#include <gtest/gtest.h>

#include <cstring>

#include "AppointData.h"
#include "DataItemMap.h"
#include "HolidayInfo.h"
#include "ImageTestSupport.h"
#include "KyusinData.h"

namespace {
// The eight bytes of a double as they lie in memory, for comparing with an image byte by byte.
std::string Double(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}
}  // namespace

TEST(AppointData, DefaultImageIs25Bytes) {
  CAppointData a;
  const std::string image = Serialize(a);
  // Fixed fields of 4 + 4 + 8 bytes come first, then two empty texts of one length byte each, a
  // 4-byte integer and three more empty texts: 16 + 2 + 4 + 3 = 25.
  const std::string expected = IntToBytes(-1) + IntToBytes(0) + Double(1.0) + Bytes({0, 0}) + IntToBytes(0) +
                               Bytes({0, 0, 0});
  EXPECT_EQ(image, expected);
  EXPECT_EQ(image.size(), 25u);
}

TEST(AppointData, RoundTripRebuildsTheStartTime) {
  CAppointData a;
  a.nID = 7;
  a.date = OleDateTime(2026, 3, 4, 9, 5, 0);
  a.sName = "山田 花子";
  a.sYomi = "ヤマダ ハナコ";
  a.nPersonID = 42;
  a.sCategory = "初診";
  a.sTelephone = "03-1234-5678";
  a.sBikou = "O'Neil";
  CAppointData back = RoundTrip(a);
  // The test never sets sTime, so the text can only come from the loaded date; hour and minute are
  // padded to two digits.
  EXPECT_EQ(back.sTime, "09:05");
  EXPECT_EQ(back.nPersonID, 42);
  EXPECT_EQ(back.sBikou, "O'Neil");
  EXPECT_TRUE(back.date == a.date);

  // A stored date that is not valid gives the time text of -1 and -1.
  CAppointData bad;
  bad.date.SetStatus(OleDateTime::invalid);
  CAppointData loaded;
  Deserialize(Serialize(bad), loaded);
  EXPECT_EQ(loaded.sTime, "-1:-1");
  ExpectEveryPrefixFails(Serialize(a), [] { return std::make_unique<CAppointData>(); }, "appointment");
}

TEST(AppointData, NameLengthPrefixChangesAt255Bytes) {
  struct Case {
    std::size_t length;
    // A length up to 254 is a single byte. From 255 on, the byte 0xFF announces a 16-bit length,
    // low byte first, so 255 itself becomes FF FF 00.
    std::string prefix;
  } cases[] = {{254, Bytes({254})}, {255, Bytes({0xFF, 0xFF, 0x00})}};
  for (const Case& c : cases) {
    CAppointData a;
    a.sName = std::string(c.length, 'x');
    const std::string image = Serialize(a);
    // The name starts at offset 16, behind the fixed fields of 4 + 4 + 8 bytes.
    EXPECT_EQ(image.substr(16, c.prefix.size()), c.prefix) << c.length;
  }
}

TEST(AppointData, CopyCountsTheDateAsValidAndRowFillsEveryField) {
  CAppointData a;
  a.date.SetStatus(OleDateTime::invalid);
  CAppointData copy(a);
  // The copy does not take over the invalid status, so code that has to know whether a date was
  // valid must ask the original.
  EXPECT_TRUE(copy.date.IsValid());

  DataItemMap row;
  row["ID"].SetValue(kKindLong, 12);
  row["予約日時"].SetDate(OleDateTime(2026, 1, 12, 14, 30, 0));
  row["名前"].SetValueFromText(kKindText, "佐藤");
  row["読み"].SetValueFromText(kKindText, "サトウ");
  row["顧客ID"].SetValue(kKindLong, 5);
  row["分類"].SetValueFromText(kKindText, "再診");
  row["電話番号"].SetValueFromText(kKindText, "090");
  row["備考"].SetValueFromText(kKindText, "メモ");
  CAppointData r;
  r.SetFromItemMap(row);
  EXPECT_EQ(r.nID, 12);
  EXPECT_EQ(r.nPersonID, 5);
  // No column holds the time text; it is derived from 予約日時.
  EXPECT_EQ(r.sTime, "14:30");
  // Joined into one text, so that a column put into the wrong field shows as a changed order.
  EXPECT_EQ(r.sName + r.sYomi + r.sCategory + r.sTelephone + r.sBikou, "佐藤サトウ再診090メモ");
}

TEST(KyusinData, ImageIsFiveIntegersAndKindTexts) {
  CKyusinData k;
  k.nID = 3;
  k.nPattern = CKyusinData::kPatternWeekday;
  k.nKind = CKyusinData::kKindMorningClosed;
  k.nValue1 = 2;
  k.nValue2 = 4;
  const std::string image = Serialize(k);
  // Five 4-byte integers, 20 bytes in all, in the order ID, pattern, kind, first and second value;
  // the kind text is not part of the image.
  EXPECT_EQ(image, IntToBytes(3) + IntToBytes(1) + IntToBytes(1) + IntToBytes(2) + IntToBytes(4));
  CKyusinData back = RoundTrip(k);
  EXPECT_EQ(back.nValue2, 4);
  ExpectEveryPrefixFails(image, [] { return std::make_unique<CKyusinData>(); }, "closed-day rule");

  const char* texts[] = {"休診日", "午前休診", "午後休診", "", "", ""};
  // Kinds 3 to 5 give an empty text, even though the name table itself has an entry at 4.
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(GetKyusinKindText(kind), texts[kind]) << kind;
  EXPECT_STREQ(KyusinKindNames[4], "設定なし");
}

TEST(HolidayInfo, ParseLines) {
  // "4/29" is a fixed day (kind 0); "1/2w2" is the second Monday of January (kind 1, week 2,
  // weekday 2). Blanks and the line end are dropped. A refused line has kind -1 but may keep what
  // was read before the fault: "1/2w=" still gives month 1 and the name. Text that is no number
  // reads as 0 and is accepted here, as "x/y=名" shows.
  struct Case {
    const char* line;
    bool ok;
    int kind, month, day, week, weekday;
    const char* name;
  } cases[] = {
      {"4/29=昭和の日", true, 0, 4, 29, 0, 0, "昭和の日"},
      {" 1 / 2w2 = 成人の日\r\n", true, 1, 1, 0, 2, 2, "成人の日"},
      {"1/2w=成人の日", false, -1, 1, 0, 0, 0, "成人の日"},
      {"1/w2=成人の日", false, -1, 1, 0, 0, 0, "成人の日"},
      {"4/29 昭和の日", false, -1, 0, 0, 0, 0, ""},
      {"   ", false, -1, 0, 0, 0, 0, ""},
      {"4=昭和の日", false, -1, 0, 0, 0, 0, ""},
      {"4/29=", false, -1, 0, 0, 0, 0, ""},
      {"x/y=名", true, 0, 0, 0, 0, 0, "名"},
  };
  for (const Case& c : cases) {
    CHolidayInfo h;
    // A value that no case expects, so a Parse that left the old day in place would fail.
    h.nDay = 99;
    EXPECT_EQ(h.Parse(c.line), c.ok) << c.line;
    EXPECT_EQ(h.nKind, c.kind) << c.line;
    // The lines hold no year; Parse sets -1.
    EXPECT_EQ(h.nYear, -1) << c.line;
    EXPECT_EQ(h.nMonth, c.month) << c.line;
    EXPECT_EQ(h.nDay, c.day) << c.line;
    EXPECT_EQ(h.nWeek, c.week) << c.line;
    EXPECT_EQ(h.nDayOfWeek, c.weekday) << c.line;
    EXPECT_EQ(h.sName, c.name) << c.line;
  }
}

TEST(HolidayInfo, RangeAndDates) {
  // IsInRange knows no year: 29 February passes and GetDate then finds no such day in 2026, while
  // 30 February is refused outright. For "1/2w2" in 2026 the first Monday is the 5th, so the
  // second is the 12th. The Mondays of March 2026 are 2, 9, 16, 23 and 30, so week 5 exists;
  // February has only four.
  struct Case {
    const char* line;
    int year;
    bool inRange;
    const char* date;  // "" when the year has no such day; null: not asked
  } cases[] = {
      {"1/2w2=成人の日", 2026, true, "2026-01-12 00:00:00"},
      {"1/2w2=成人の日", 2018, true, "2018-01-08 00:00:00"},  // the 1st is a Monday
      {"2/29=閏日", 2024, true, "2024-02-29 00:00:00"},
      {"2/29=閏日", 2026, true, ""},
      {"2/30=無い日", 2024, false, ""},
      {"13/1=無い月", 2024, false, ""},
      {"0/1=無い月", 2024, false, ""},
      {"4/0=無い日", 2024, false, ""},
      {"3/5w2=第五月曜", 2026, true, "2026-03-30 00:00:00"},
      {"2/5w2=第五月曜", 2026, true, ""},
      {"1/6w2=第六月曜", 2026, false, ""},
      {"1/2w8=八曜日", 2026, false, nullptr},
  };
  for (const Case& c : cases) {
    CHolidayInfo h;
    h.Parse(c.line);
    EXPECT_EQ(h.IsInRange(), c.inRange) << c.line;
    if (!c.date) continue;
    const OleDateTime d = h.GetDate(c.year);
    // An invalid date is turned into an empty text, so one comparison covers both outcomes.
    EXPECT_EQ(d.IsValid() ? d.ToIsoText() : std::string(), c.date) << c.line << " in " << c.year;
  }
}

TEST(HolidayInfo, ImageAndRow) {
  CHolidayInfo h;
  h.Parse("9/3w2=敬老の日");
  // Set after Parse, which would put the year back to -1.
  h.nYear = 2026;
  const std::string image = Serialize(h);
  // Six integers lead the image: kind, year, month, day, week, weekday. "9/3w2" gives kind 1, day
  // 0, week 3 and weekday 2; the name follows from byte 24 on.
  EXPECT_EQ(image.substr(0, 24), IntToBytes(1) + IntToBytes(2026) + IntToBytes(9) + IntToBytes(0) + IntToBytes(3) +
                                     IntToBytes(2));
  CHolidayInfo back = RoundTrip(h);
  EXPECT_EQ(back.sName, "敬老の日");
  ExpectEveryPrefixFails(image, [] { return std::make_unique<CHolidayInfo>(); }, "holiday rule");

  DataItemMap row;
  const std::pair<const char*, int> numbers[] = {{"種類", 0}, {"年", -1}, {"月", 11}, {"日", 3}, {"週", 0}, {"曜日", 0}};
  for (const auto& [name, value] : numbers) row[name].SetValue(kKindLong, value);
  row["名称"].SetValueFromText(kKindText, "文化の日");
  const CHolidayInfo fromRow(row);
  // A year of -1 in the row is taken over as it is.
  EXPECT_EQ(fromRow.nYear, -1);
  EXPECT_EQ(fromRow.nMonth, 11);
  EXPECT_EQ(fromRow.nDay, 3);
  EXPECT_EQ(fromRow.sName, "文化の日");
}
