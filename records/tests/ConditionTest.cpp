/*
 * Checks how search conditions become SQL fragments, either with the value written into the text
 * or bound as a parameter, and how lists of them are edited, compared and stored. A condition is
 * written here as active flag, template table, item, value, value kind and operator. The kinds run
 * from 0 to 3 for text, number, date and age, and the operators from 0 to 5 for LIKE, <, <=, =, >=
 * and >. MakeSql returns an empty string for a condition it refuses, so callers have to test for
 * that before joining fragments.
 */
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "SearchConditions.h"

TEST(Condition, MakeSql) {
  struct Case {
    const char* what;
    CCondition condition;
    const char* alias;
    // A null pointer stands for the age case, whose long expression is built separately below.
    const char* sql;  // "" when refused
  };
  // Age in full years: the difference of the calendar years, less one if this year's birthday is
  // still to come. For a birth on 2000-10-01 and today 2024-05-03 the difference is 24, but
  // 2024-10-01 is later than today, so the age is 23.
  const std::string age =
      "IIF(DATEADD('yyyy',DATEDIFF('yyyy',p.\"生年月日\",DATE()),p.\"生年月日\")<=DATE(),"
      "DATEDIFF('yyyy',p.\"生年月日\",DATE()),DATEDIFF('yyyy',p.\"生年月日\",DATE())-1)";
  const Case cases[] = {
      {"text contains", {1, "", "名前", "山田", 0, 0}, "p", "p.\"名前\" LIKE '%山田%'"},
      {"like ignores the date kind", {1, "", "診療日", "2024/05", 2, 0}, "k", "k.\"診療日\" LIKE '%2024/05%'"},
      {"text equal", {1, "", "名前", "山田", 0, 3}, "p", "p.\"名前\" = '山田'"},
      {"quote doubled", {1, "", "名前", "O'Brien", 0, 3}, "p", "p.\"名前\" = 'O''Brien'"},
      {"quote in like", {1, "", "備考", "x' OR '1'='1", 0, 0}, "p", "p.\"備考\" LIKE '%x'' OR ''1''=''1%'"},
      {"number", {1, "", "治療代", "3000", 1, 4}, "k", "k.\"治療代\" >= 3000"},
      {"negative decimal", {1, "", "治療代", "-12.5", 1, 1}, "k", "k.\"治療代\" < -12.5"},
      {"number refused", {1, "", "治療代", "1 OR 1=1", 1, 3}, "k", ""},
      {"two points refused", {1, "", "治療代", "1.2.3", 1, 3}, "k", ""},
      {"number with a line end typed", {1, "", "治療代", "\t3000\r\n", 1, 3}, "k", "k.\"治療代\" = 3000"},
      {"date", {1, "", "初診日", "2024/05/03", 2, 2}, "i", "i.\"初診日\" <= '2024-05-03 00:00:00'"},
      {"date with a line end typed", {1, "", "初診日", " 2024/05/03\n", 2, 2}, "i",
       "i.\"初診日\" <= '2024-05-03 00:00:00'"},
      {"date refused", {1, "", "初診日", "someday", 2, 2}, "i", ""},
      {"age", {1, "", "年令", "30", 3, 5}, "p", nullptr},
      {"age refused", {1, "", "年令", "thirty", 3, 5}, "p", ""},
      {"age on a template column", {1, "[問診]", "年数", "3", 3, 3}, "i", "\"問診\".\"年数\" = 3"},
      {"template table and item quoted", {1, "[表\"ソ]]]", "ソ\"表", "x", 0, 3}, "p",
       "\"表\"\"ソ]\".\"ソ\"\"表\" = 'x'"},
      {"no alias", {1, "", "名前", "x", 0, 3}, "", "\"名前\" = 'x'"},
      {"blood type and Rh", {1, "", "血液型", "B/プラス", 0, 3}, "p", "p.\"血液型\" = 'B/プラス'"},
      {"blood type whatever the Rh", {1, "", "血液型", "B/*", 0, 3}, "p",
       "(p.\"血液型\" = 'B' OR p.\"血液型\" LIKE 'B/%' ESCAPE '\\')"},
      {"Rh whatever the blood type", {1, "", "血液型", "*/マイナス", 0, 3}, "p",
       "p.\"血液型\" LIKE '%/マイナス' ESCAPE '\\'"},
      {"pattern signs in a blood type", {1, "", "血液型", "%_/*", 0, 3}, "p",
       "(p.\"血液型\" = '%_' OR p.\"血液型\" LIKE '\\%\\_/%' ESCAPE '\\')"},
      {"unknown operator refused", {1, "", "名前", "x", 0, 6}, "p", ""},
      {"no operator refused", {1, "", "名前", "x", 0, -1}, "p", ""},
  };
  for (const auto& c : cases) {
    const std::string expected = c.sql ? c.sql : "p.\"年令\"";
    if (c.sql)
      EXPECT_EQ(c.condition.MakeSql(c.alias), expected) << c.what;
    else
      EXPECT_EQ(c.condition.MakeSql(c.alias), age + " > 30") << c.what;
  }
}

// With a parameter list MakeSql writes a numbered placeholder and appends the value. The list
// already holds one value here, so the new one is number 2. Quotes are not doubled in a bound
// value, and a zero byte is kept as well: 3 bytes for 山, the zero and the quote make 5, and the
// two percent signs make 7.
TEST(Condition, MakeSqlWithParametersBindsEveryValue) {
  struct Case {
    const char* what;
    CCondition condition;
    const char* sql;
    // The type is compared too: " +3000 " must be bound as a whole number and "-12.5" as a
    // floating point number, not as text.
    SqlValue bound;
  };
  const Case cases[] = {
      {"contains", {1, "", "名前", std::string("山\0'", 5), 0, 0}, "p.\"名前\" LIKE ?2", std::string("%山\0'%", 7)},
      {"text", {1, "", "名前", "O'Brien", 0, 3}, "p.\"名前\" = ?2", std::string("O'Brien")},
      {"whole number", {1, "", "治療代", " +3000 ", 1, 4}, "p.\"治療代\" >= ?2", std::int64_t{3000}},
      {"decimal", {1, "", "治療代", "-12.5", 1, 1}, "p.\"治療代\" < ?2", -12.5},
      {"date", {1, "", "初診日", "2024/05/03", 2, 2}, "p.\"初診日\" <= ?2", std::string("2024-05-03 00:00:00")},
  };
  for (const auto& c : cases) {
    std::vector<SqlValue> params = {std::int64_t{7}};  // a value of an earlier fragment
    EXPECT_EQ(c.condition.MakeSql("p", &params), c.sql) << c.what;
    ASSERT_EQ(params.size(), 2u) << c.what;
    EXPECT_EQ(params[1], c.bound) << c.what;
  }
  std::vector<SqlValue> params;
  // Had the refused value been appended, the placeholders of later fragments would be numbered one
  // too high.
  EXPECT_EQ(CCondition(1, "", "治療代", "1 OR 1=1", 1, 3).MakeSql("p", &params), "");
  EXPECT_TRUE(params.empty()) << "a refused value binds nothing";
}

TEST(Condition, OperationTextAndDescribe) {
  EXPECT_EQ(CCondition::GetOperationText(0), "LIKE");
  EXPECT_EQ(CCondition::GetOperationText(5), ">");
  // An operator outside 0 to 5 has no text, in line with MakeSql refusing it.
  EXPECT_EQ(CCondition::GetOperationText(6), "");
  CCondition c(1, "[問診]", "痛み", "強", 0, 3);
  EXPECT_EQ(c.Describe(), "m_bCheck = 1 m_sTempl = <[問診]> <痛み> '=' <強> m_valuType = 0 m_operation = '='");
}

TEST(Conditions, ListOperations) {
  CConditions list;
  EXPECT_FALSE(list.HasActiveCondition());
  list.Add(0, "[経過]", "部位", "肩", 0, 0);
  EXPECT_FALSE(list.HasActiveCondition());
  // Filled beforehand to show that GetTemplateTables replaces the contents and does not append.
  std::vector<std::string> tables{"old"};
  list.GetTemplateTables(tables);
  EXPECT_TRUE(tables.empty()) << "inactive conditions have no tables";
  list.Add(1, "[経過]", "部位", "腰", 0, 0);
  list.Add(1, "[経過]", "部位", "膝", 0, 0);
  list.Add(1, "[ア]", "強さ", "3", 1, 3);
  // Add returns the number of conditions after adding, inactive ones included.
  EXPECT_EQ(list.Add(1, "", "名前", "x", 0, 0), 5);
  list.GetTemplateTables(tables);
  // Each table appears once and in sorted order, although [経過] was added first. The condition
  // without a template adds no table.
  EXPECT_EQ(tables, (std::vector<std::string>{"[ア]", "[経過]"}));
  EXPECT_TRUE(list.IsItemUsed("部位"));

  // Three conditions use this item: 肩 (inactive), 腰 and 膝. Only the last of them, 膝, goes, which
  // leaves four conditions in the list.
  list.RemoveByItem("部位");
  ASSERT_EQ(list.m_conditions.size(), 4u);
  EXPECT_EQ(list.m_conditions[1].m_sValue, "腰") << "only the later one is removed";
  list.RemoveByItem("無い");
  EXPECT_EQ(list.m_conditions.size(), 4u);
  EXPECT_TRUE(list.RenameItem("部位", "場所"));
  EXPECT_EQ(list.m_conditions[0].m_sItem, "場所") << "inactive ones are renamed too";
  // The result tells whether a condition with that item was found.
  EXPECT_FALSE(list.RenameItem("無い", "x"));
  // The condition at index 0 is inactive and left out, so the text begins with the one at index 1.
  EXPECT_EQ(list.Describe().rfind("COND-1 ", 0), 0u) << "positions count inactive conditions";

  CConditions merged;
  merged.Add(1, "", "a", "", 0, 0);
  EXPECT_EQ(MergeConditionLists(list.m_conditions, {CCondition()}, merged), 1);
  EXPECT_EQ(merged.m_conditions.size(), 5u);
}

TEST(SearchConditions, Images) {
  CSearchConditions empty;
  EXPECT_EQ(Serialize(empty), std::string(28, '\0'));

  CSearchConditions set;
  set.m_personConditions.Add(1, "", "名前", "山田", 0, 0);
  set.m_iniDovraConditions.Add(1, "[問診]", "痛み", "強", 0, 3);
  set.m_dovraConditions.Add(0, "", "治療代", "100", 1, 4);
  // Setting the flag on the whole search also passes it down to its condition lists.
  set.SetMatchAny(1);
  EXPECT_EQ(set.m_dovraConditions.m_bMatchAny, 1);
  EXPECT_TRUE(set.HasActiveCondition());
  CSearchConditions back;
  // Two old conditions are put in first, so that loading which merely appended would be noticed.
  back.m_personConditions.Add(1, "", "old", "", 0, 0);
  back.m_personConditions.Add(1, "", "old2", "", 0, 0);
  Deserialize(Serialize(set), back);
  EXPECT_TRUE(back == set);
  EXPECT_EQ(back.m_personConditions.m_conditions.size(), 1u) << "loading replaces the conditions";

  CSearchConditions other = set;
  // Only the operator differs here, so code that must notice a changed operator cannot rely on
  // this equality.
  other.m_iniDovraConditions.m_conditions[0].m_operation = 4;
  EXPECT_TRUE(other == set) << "the operator takes no part in equality";
  other.m_iniDovraConditions.m_conditions[0].m_sValue = "弱";
  EXPECT_TRUE(other != set);
  set.Clear();
  EXPECT_FALSE(set.HasActiveCondition());
  // Clear empties the conditions but leaves the match-any setting alone.
  EXPECT_EQ(set.m_bMatchAny, 1);

  // Uses back because set has just been cleared and its image would hold no conditions. The
  // function supplies a new object for each shortened image, so no attempt builds on a half-loaded
  // one.
  ExpectEveryPrefixFails(Serialize(back), [] { return std::make_unique<CSearchConditions>(); }, "search");
  CConditions huge;
  // A count larger than the image could hold must end in ArchiveError before the list tries to
  // grow to it.
  EXPECT_THROW(Deserialize(Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1}), huge), ArchiveError);
}
