/*
 * Runs searches over the seeded practice and compares the patients and charts found with short
 * strings. Each test turns a list of conditions into a CSearchConditions set, passes it to
 * CSearchView with a sort order, and renders the resulting trees as IDs. The set's match-any flag
 * decides whether conditions are joined by AND or by OR. Further tests check that bad names and
 * values are refused, that quotes stay plain text, and how the SQL fragments are built.
 */
#include <gtest/gtest.h>

#include "SearchSeed.h"
#include "SearchView.h"

namespace {

using namespace chartdb;

// Tells MakeConditions which of the three condition lists a CondSpec belongs to.
enum List { kPersons, kFirstVisits, kVisits };

struct CondSpec {
  List list;
  CCondition condition;
};

// matchAny 0 asks for records that meet the conditions together, 1 for those that meet at least
// one.
CSearchConditions MakeConditions(int matchAny, const std::vector<CondSpec>& specs) {
  CSearchConditions set;
  for (const CondSpec& s : specs) {
    CConditions& list = s.list == kPersons        ? set.m_personConditions
                        : s.list == kFirstVisits ? set.m_iniDovraConditions
                                                 : set.m_dovraConditions;
    list.Add(s.condition);
  }
  set.SetMatchAny(matchAny);
  return set;
}

// "ID{first-visit ID:visit IDs}..." per element, elements separated by blanks.
std::string Render(const std::vector<CPersonTreeElem>& out) {
  // "4{3:} 1{1:}" reads as patient 4 with first visit 3 and no visits, then patient 1 with first
  // visit 1. A patient without matching charts is a bare ID.
  std::string text;
  for (const CPersonTreeElem& e : out) {
    if (!text.empty()) text += ' ';
    text += std::to_string(e.person.Find("ID")->GetInt());
    for (const CDovraTree& t : e.charts) {
      text += "{" + std::to_string(t.iniData.Find("ID")->GetInt()) + ":";
      for (std::size_t i = 0; i < t.visits.size(); ++i)
        text += (i ? "," : "") + std::to_string(t.visits[i].Find("ID")->GetInt());
      text += "}";
    }
  }
  return text;
}

class SearchViewTest : public SearchSeedTest {
 protected:
  // A failed search becomes "error" and its code, which no expected string equals, so a failure
  // cannot pass for an empty result.
  std::string Run(const CSearchConditions& set, const std::string& order, int* code = nullptr) {
    std::vector<CPersonTreeElem> out;
    const int rc = view.GetSearchList(set, order, out);
    if (code) *code = rc;
    return rc == 0 ? Render(out) : "error " + std::to_string(rc);
  }
  CSearchView view{&conn};
};

// Visit IDs: the first-visit rows of kind 1 take 1 to 5 (A, B, C, E, D), the
// return visits 6 (A 2010-05-01) to 13 (D 2011-08-01) in the seed's order.
TEST_F(SearchViewTest, AndSearchGivesOnePatientElementWithItsMatchingCharts) {
  // Trees hold charts only if a chart condition was given: a name alone yields "4 5", a complaint
  // adds first visits, and a visit condition adds visits too. Charts and visits come newest first,
  // as in "4{4:12}{3:11,10}". Operator 0 is a partial match and 4 means at least, so age 40 finds
  // the patients of 50 and 45, sorted by reading as "3 1".
  const int kDate = CCondition::kDate, kText = CCondition::kText;
  struct Case {
    const char* what;
    std::vector<CondSpec> conditions;
    const char* order;
    const char* expected;
  } cases[] = {
      {"no condition: every patient, by reading", {}, "", "2 3 4 5 1"},
      {"by ID descending", {}, "ID DESC", "5 4 3 2 1"},
      {"patient name", {{kPersons, Cond("", "名前", "田中", kText, 0)}}, "フリガナ ASC", "4 5"},
      {"first-visit complaint", {{kFirstVisits, Cond("", "主訴・病名", "腰痛", kText, 0)}}, "フリガナ", "4{3:} 1{1:}"},
      // Rows of the two patients read タナカ interleave by first-visit date.
      {"visit date, kind 1 rows kept out of the trees",
       {{kVisits, Cond("", "診療日", "2011/01/01", kDate, 4)}},
       "フリガナ ASC",
       "4{4:12}{3:11,10} 5{5:13} 1{1:8}"},
      {"age in whole years", {{kPersons, Cond("", "年令", "40", CCondition::kAge, 4)}}, "", "3 1"},
      {"patient template item", {{kPersons, Cond("[P\\標準]", "既往歴", "血圧", kText, 0)}}, "", "2"},
      {"visit template item", {{kVisits, Cond("[R\\標準]", "施術内容", "鍼", kText, 0)}}, "", "1{1:6}"},
      {"patient and first visit",
       {{kPersons, Cond("", "名前", "田中", kText, 0)}, {kFirstVisits, Cond("", "主訴・病名", "膝", kText, 0)}},
       "",
       "5{5:}"},
      {"inactive conditions take no part",
       {{kPersons, CCondition(0, "", "名前", "誰もいない", kText, 0)}},
       "ID",
       "1 2 3 4 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Run(MakeConditions(0, c.conditions), c.order)) << c.what;
}

// Without conditions an OR search finds nobody, whereas an AND search finds everybody. In the name
// or complaint cases patient 1 matches by name and has no chart, while patient 2 matches through
// chart 2 and shows it. A matching visit brings its first visit along even if that one does not
// match itself, as in "2{2:9}".
TEST_F(SearchViewTest, OrSearchJoinsTheTablesInMemoryAndSortsAsAsked) {
  const int kText = CCondition::kText;
  const std::vector<CondSpec> nameOrComplaint = {{kPersons, Cond("", "名前", "山田", kText, 0)},
                                                 {kFirstVisits, Cond("", "主訴・病名", "肩こり", kText, 0)}};
  struct Case {
    const char* what;
    std::vector<CondSpec> conditions;
    const char* order;
    const char* expected;
  } cases[] = {
      {"no condition answers nothing", {}, "", ""},
      {"by reading", nameOrComplaint, "フリガナ ASC", "2{2:} 1"},
      {"by reading, empty order", nameOrComplaint, "", "2{2:} 1"},
      {"by ID", nameOrComplaint, "ID ASC", "1 2{2:}"},
      {"by ID descending", nameOrComplaint, "ID DESC", "2{2:} 1"},
      {"by name descending", nameOrComplaint, "名前 DESC", "1 2{2:}"},
      {"a visit whose first visit does not match",
       {{kVisits, Cond("", "診療日", "2010/08/15", CCondition::kDate, 3)}},
       "",
       "2{2:9}"},
      {"first visits only", {{kFirstVisits, Cond("", "主訴・病名", "腰痛", kText, 0)}}, "", "4{3:} 1{1:}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Run(MakeConditions(1, c.conditions), c.order)) << c.what;

  // Patients found through their charts are read whole.
  std::vector<CPersonTreeElem> out;
  // 膝 is found in the complaint 膝痛 of chart D. No condition touches the patient table, yet the
  // name and reading must be filled in.
  ASSERT_EQ(0, view.GetSearchList(MakeConditions(1, {{kFirstVisits, Cond("", "主訴・病名", "膝", kText, 0)}}), "", out));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("田中三郎", out[0].person.ItemText("名前"));
  EXPECT_EQ("タナカ", out[0].person.ItemText("フリガナ"));
}

// Table, item and order names cannot be bound as parameters, so they must be checked against the
// database. Numbers, dates and operators have to be valid as well, and the same requests must be
// refused in both modes.
TEST_F(SearchViewTest, NamesAndValuesFromTheRequestAreCheckedBeforeAnyStatement) {
  const int kText = CCondition::kText;
  struct Case {
    const char* what;
    std::vector<CondSpec> conditions;
    const char* order;
  } cases[] = {
      {"order with a statement", {}, "名前;DROP TABLE 個人情報"},
      {"order with a second statement", {}, "フリガナ ASC; DELETE FROM カルテ"},
      {"order of another table", {}, "初診日"},
      {"item with a statement", {{kPersons, Cond("", "名前;DROP TABLE 個人情報", "x", kText, 0)}}, ""},
      {"template table that does not exist", {{kPersons, Cond("[存在しない]", "名前", "x", kText, 0)}}, ""},
      {"table without owner column", {{kPersons, Cond("[個人情報]", "名前", "x", kText, 0)}}, ""},
      {"empty template name", {{kPersons, Cond("[]", "名前", "x", kText, 0)}}, ""},
      {"item of another table", {{kFirstVisits, Cond("", "名前", "x", kText, 0)}}, ""},
      {"number that is no number", {{kVisits, Cond("", "治療代", "1 OR 1=1", CCondition::kNumber, 3)}}, ""},
      {"date that is no date", {{kVisits, Cond("", "診療日", "昨日", CCondition::kDate, 3)}}, ""},
      {"operator outside the table", {{kPersons, Cond("", "名前", "x", kText, 9)}}, ""},
  };
  for (int matchAny : {0, 1}) {
    for (const Case& c : cases) {
      std::vector<CPersonTreeElem> out;
      EXPECT_EQ(CSearchView::ERR_SEARCH, view.GetSearchList(MakeConditions(matchAny, c.conditions), c.order, out))
          << c.what << " / match-any " << matchAny;
      // A refused search must not leave a partial list behind.
      EXPECT_TRUE(out.empty()) << c.what;
    }
  }
  // The row counts show that no embedded DROP or DELETE was carried out. The 13 rows are 5 first
  // visits and 8 return visits.
  EXPECT_EQ(5, Count("個人情報"));
  EXPECT_EQ(13, Count("カルテ"));
}

// A quote in a value must remain part of that value, both in a partial match and with operator 3,
// which compares for equality. If the quote ended the literal in the last search, its OR would
// match every patient; the expected result is none.
TEST_F(SearchViewTest, QuotesInValuesMatchLiterally) {
  int id = -1;
  CPerson quoted = Patient("O'Neil", "オニール");
  ASSERT_EQ(0, persons.AddWithID(quoted, &id));
  EXPECT_EQ(std::to_string(id), Run(MakeConditions(0, {{kPersons, Cond("", "名前", "O'N", CCondition::kText, 0)}}), ""));
  EXPECT_EQ(std::to_string(id),
            Run(MakeConditions(1, {{kPersons, Cond("", "名前", "O'Neil", CCondition::kText, 3)}}), ""));
  EXPECT_EQ("", Run(MakeConditions(0, {{kPersons, Cond("", "名前", "x' OR '1'='1", CCondition::kText, 3)}}), ""));
}

// Needs no database, as the functions called are static and only build text. The inactive
// condition on 名前 must leave no trace. Each template condition carries its own tie from 親ID to the
// owner, so the tie still holds when conditions are joined by OR.
TEST(SearchFragments, ConditionStringsTieTemplateRowsToTheirOwner) {
  CConditions list;
  list.Add(1, "[P\\標準]", "既往歴", "血圧", CCondition::kText, 0);
  list.Add(0, "", "名前", "x", CCondition::kText, 0);
  EXPECT_EQ("(\"P\\標準\".\"既往歴\" LIKE '%血圧%' AND \"P\\標準\".\"親ID\"=p.ID)",
            CSearchView::MakeConditionString(list, 0, "p"));
  list.Add(1, "[P\\標準]", "服薬", "x", CCondition::kText, 3);
  EXPECT_EQ("((\"P\\標準\".\"既往歴\" LIKE '%血圧%' AND \"P\\標準\".\"親ID\"=p.ID) OR "
            "(\"P\\標準\".\"服薬\" = 'x' AND \"P\\標準\".\"親ID\"=p.ID))",
            CSearchView::MakeConditionString(list, 1, "p"));
  // Two active conditions use this template, but its table may be named only once.
  EXPECT_EQ("\"P\\標準\"", CSearchView::MakeTemplateTableString(list));
  // No conditions give an empty string, without stray brackets.
  EXPECT_EQ("", CSearchView::MakeConditionString(CConditions(), 0, "p"));
}

}  // namespace
