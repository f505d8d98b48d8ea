// The holiday calendar against published lists of Japan's public holidays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JapaneseHolidays.h"

namespace {
// "M/D name" for every holiday of the year.
std::vector<std::string> Listed(int year) {
  std::vector<std::string> out;
  for (const JapaneseHoliday& h : CJapaneseHolidays::Of(year))
    out.push_back(std::to_string(h.month) + "/" + std::to_string(h.day) + " " + h.name);
  return out;
}
}  // namespace

// The official list of 2026 as the Cabinet Office publishes it.
TEST(JapaneseHolidays, Year2026IsTheOfficialList) {
  const std::vector<std::string> official = {
      "1/1 元日",         "1/12 成人の日",     "2/11 建国記念の日", "2/23 天皇誕生日",   "3/20 春分の日",
      "4/29 昭和の日",    "5/3 憲法記念日",    "5/4 みどりの日",    "5/5 こどもの日",    "5/6 振替休日",
      "7/20 海の日",      "8/11 山の日",       "9/21 敬老の日",     "9/22 国民の休日",   "9/23 秋分の日",
      "10/12 スポーツの日", "11/3 文化の日",   "11/23 勤労感謝の日"};
  EXPECT_EQ(Listed(2026), official);
}

// The years the law made exceptions for, and years that show each rule.
TEST(JapaneseHolidays, ExceptionalYearsAndRules) {
  struct Case {
    int year;
    std::vector<std::string> days;
  } cases[] = {
      {2019, {"1/1 元日", "1/14 成人の日", "2/11 建国記念の日", "3/21 春分の日", "4/29 昭和の日", "4/30 国民の休日",
              "5/1 天皇の即位の日", "5/2 国民の休日", "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日",
              "5/6 振替休日", "7/15 海の日", "8/11 山の日", "8/12 振替休日", "9/16 敬老の日", "9/23 秋分の日",
              "10/14 体育の日", "10/22 即位礼正殿の儀の行われる日", "11/3 文化の日", "11/4 振替休日",
              "11/23 勤労感謝の日"}},
      {2020, {"1/1 元日", "1/13 成人の日", "2/11 建国記念の日", "2/23 天皇誕生日", "2/24 振替休日", "3/20 春分の日",
              "4/29 昭和の日", "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "5/6 振替休日", "7/23 海の日",
              "7/24 スポーツの日", "8/10 山の日", "9/21 敬老の日", "9/22 秋分の日", "11/3 文化の日",
              "11/23 勤労感謝の日"}},
      {2021, {"1/1 元日", "1/11 成人の日", "2/11 建国記念の日", "2/23 天皇誕生日", "3/20 春分の日", "4/29 昭和の日",
              "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "7/22 海の日", "7/23 スポーツの日", "8/8 山の日",
              "8/9 振替休日", "9/20 敬老の日", "9/23 秋分の日", "11/3 文化の日", "11/23 勤労感謝の日"}},
      // Before the Monday rules reached July and September; a Saturday 5/4
      // between two holidays; 5/5 on a Sunday.
      {2002, {"1/1 元日", "1/14 成人の日", "2/11 建国記念の日", "3/21 春分の日", "4/29 みどりの日",
              "5/3 憲法記念日", "5/4 国民の休日", "5/5 こどもの日", "5/6 振替休日", "7/20 海の日", "9/15 敬老の日",
              "9/16 振替休日", "9/23 秋分の日", "10/14 体育の日", "11/3 文化の日", "11/4 振替休日",
              "11/23 勤労感謝の日", "12/23 天皇誕生日"}},
      // Before 2007 a Sunday between two holidays stayed a Sunday.
      {2003, {"1/1 元日", "1/13 成人の日", "2/11 建国記念の日", "3/21 春分の日", "4/29 みどりの日",
              "5/3 憲法記念日", "5/5 こどもの日", "7/21 海の日", "9/15 敬老の日", "9/23 秋分の日", "10/13 体育の日",
              "11/3 文化の日", "11/23 勤労感謝の日", "11/24 振替休日", "12/23 天皇誕生日"}},
      // Since 2007 a holiday on a Sunday moves to the next free day.
      {2009, {"1/1 元日", "1/12 成人の日", "2/11 建国記念の日", "3/20 春分の日", "4/29 昭和の日",
              "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "5/6 振替休日", "7/20 海の日", "9/21 敬老の日",
              "9/22 国民の休日", "9/23 秋分の日", "10/12 体育の日", "11/3 文化の日", "11/23 勤労感謝の日",
              "12/23 天皇誕生日"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.year), c.days) << c.year;
}

// The equinox days as the National Astronomical Observatory announced them.
TEST(JapaneseHolidays, EquinoxDays) {
  struct Case {
    int year, vernal, autumnal;
  } cases[] = {{2000, 20, 23}, {2011, 21, 23}, {2012, 20, 22}, {2016, 20, 22}, {2023, 21, 23},
               {2024, 20, 22}, {2025, 20, 23}, {2027, 21, 23}, {2028, 20, 22}, {2032, 20, 22}};
  for (const Case& c : cases) {
    EXPECT_EQ(CJapaneseHolidays::VernalEquinoxDay(c.year), c.vernal) << c.year;
    EXPECT_EQ(CJapaneseHolidays::AutumnalEquinoxDay(c.year), c.autumnal) << c.year;
  }
}

TEST(JapaneseHolidays, FileTextWritesMondayRulesAsRules) {
  const std::string text = CJapaneseHolidays::FileText(2026);
  const std::string first = "1/1=元日\n1/2w2=成人の日\n";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find("\n9/22=国民の休日\n"), std::string::npos);
  EXPECT_NE(text.find("\n5/6=振替休日\n"), std::string::npos);
  EXPECT_NE(text.find("\n7/3w2=海の日\n"), std::string::npos);
  EXPECT_NE(CJapaneseHolidays::FileText(2021).find("\n7/22=海の日\n"), std::string::npos);
  EXPECT_TRUE(CJapaneseHolidays::Of(1999).empty());
  EXPECT_TRUE(CJapaneseHolidays::Of(2100).empty());
}
