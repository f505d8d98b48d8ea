/*
 * Tests the patient table: adding, reading, updating, deleting and searching patients, with and
 * without a template row. A patient's template values live in a second table named after the
 * template, and charts hang on the patient ID, so one call can touch several tables and has to
 * succeed or fail as a whole. Helpers build patients in memory, the table under test stores them,
 * and the tests compare what it reads back with direct counts. Searches are checked for the text
 * they match, the order they return and the column or order texts they refuse.
 */
#include "PersonTable.h"

#include <gtest/gtest.h>

#include <map>

#include "ByteImage.h"

#include "TablesTestDb.h"
#include "DbError.h"
#include "TableErrors.h"

namespace {

using tablesdb::LongItem;
using tablesdb::TextItem;

// The patient template every chart database comes with.
constexpr int kPatientTemplateId = 1;
// Also the name of the table that holds the template rows, which is why Count takes it directly.
// The doubled backslash is C++ escaping; the name contains one.
const char* const kPatientTemplate = "P\\標準";

class PersonTableTest : public tablesdb::ChartDbTest {
 protected:
  void SetUp() override {
    ChartDbTest::SetUp();
    table = std::make_unique<CPersonTable>(&conn);
    table->SetCounterTableName("個人情報カウンタ");
  }

  // Without a phone number the item is left out altogether, not stored as an empty text.
  CPerson MakePerson(const std::string& name, const std::string& kana, const std::string& phone = std::string()) {
    CPerson p;
    p["名前"] = TextItem("名前", name);
    p["フリガナ"] = TextItem("フリガナ", kana);
    if (!phone.empty()) p["電話番号"] = TextItem("電話番号", phone);
    return p;
  }
  // A patient with the built-in patient template and its history item.
  CPerson MakeTemplatedPerson(const std::string& name, const std::string& history) {
    CPerson p = MakePerson(name, "カナ");
    p["雛型ID"] = LongItem("雛型ID", kPatientTemplateId);
    p.templateName = kPatientTemplate;
    // Left without a value, since the patient has no ID yet. The add fills in the new one.
    p.templateItems["親ID"] = DataItem("親ID", kKindLong);
    p.templateItems["既往歴"] = TextItem("既往歴", history);
    // The item's kind and the type tag of its value are changed together so that they agree.
    p.templateItems["既往歴"].kind = kKindLongText;
    p.templateItems["既往歴"].value.vt = kKindLongText;
    return p;
  }
  int Add(CPerson p) {
    int id = -1;
    EXPECT_EQ(0, table->AddWithID(p, &id));
    return id;
  }
  // Keeps the order of the patients, so comparing the names also checks the sorting.
  std::vector<std::string> Names(const std::vector<CPerson>& persons) {
    std::vector<std::string> out;
    for (const CPerson& p : persons) out.push_back(p.ItemText("名前"));
    return out;
  }

  std::unique_ptr<CPersonTable> table;
};

TEST_F(PersonTableTest, PatientWithTemplateIsAddedFetchedUpdatedAndDeletedWithItsTemplateRow) {
  const int id = Add(MakeTemplatedPerson("山田太郎", "高血圧"));
  EXPECT_EQ(1, id);
  EXPECT_EQ(1, Count(kPatientTemplate, "親ID=1"));

  CPerson got;
  ASSERT_EQ(0, table->GetByID(id, got));
  EXPECT_EQ("山田太郎", got.ItemText("名前"));
  EXPECT_EQ(kPatientTemplate, got.templateName);
  ASSERT_NE(nullptr, got.templateItems.Find("既往歴"));
  EXPECT_EQ("高血圧", got.templateItems.Find("既往歴")->GetText());
  // Positions count from 0 and 親ID comes first, so 既往歴 has position 1. The list below also holds
  // 服薬, which was not set when adding: reading returns the template's columns, not just the filled
  // ones.
  EXPECT_EQ(1, got.templateItems.Find("既往歴")->order);
  EXPECT_EQ((std::vector<std::string>{"親ID", "既往歴", "服薬"}), got.templateItems.nameList);

  got["名前"] = TextItem("名前", "山田花子");
  got.templateItems["既往歴"].SetValueFromText(kKindLongText, "なし");
  ASSERT_EQ(0, table->Update(got));
  CPerson again;
  ASSERT_EQ(0, table->GetByID(id, again));
  EXPECT_EQ("山田花子", again.ItemText("名前"));
  EXPECT_EQ("なし", again.templateItems.Find("既往歴")->GetText());

  // Charts of the patient (and of nobody else) go with it.
  Exec("INSERT INTO 初診カルテ (ID, 顧客ID) VALUES (10, 1), (11, 2)");
  Exec("INSERT INTO カルテ (ID, 初診ID, 顧客ID, 種類) VALUES (20, 10, 1, 1), (21, 10, 1, 0), (22, 11, 2, 0)");
  ASSERT_EQ(0, table->Delete(id));
  EXPECT_EQ(26, table->GetByID(id, again));
  EXPECT_EQ(0, Count("個人情報"));
  EXPECT_EQ(0, Count(kPatientTemplate));
  EXPECT_EQ(1, Count("初診カルテ"));
  EXPECT_EQ(1, Count("カルテ"));
  EXPECT_EQ(0, conn.GetTransactionLevel());
}

TEST_F(PersonTableTest, PatientWithoutTemplateWritesOneRowAndNewIdsFollowTheCounter) {
  // IDs come from the counter, not from the rows present: the table is empty, yet after 41 the
  // next patient gets 42.
  Exec("UPDATE 個人情報カウンタ SET COUNT=41");
  const int id = Add(MakePerson("鈴木", "スズキ"));
  EXPECT_EQ(42, id);
  EXPECT_EQ(1, Count("個人情報"));
  EXPECT_EQ(0, Count(kPatientTemplate));
  CPerson got;
  ASSERT_EQ(0, table->GetByID(id, got));
  EXPECT_TRUE(got.templateName.empty());
  EXPECT_TRUE(got.templateItems.items.empty());
  EXPECT_EQ(26, table->GetByID(999, got));
  // The record still held the patient read above, so a failed read must clear it. Otherwise a
  // caller could show the previous patient under the wrong ID.
  EXPECT_TRUE(got.items.empty());
}

TEST_F(PersonTableTest, TemplateNameThatIsNoStoredPatientTemplateIsRefused) {
  // Both the ID and the name must match a stored template for patients. The last case has the
  // right name with an unknown ID, and the first has the right ID with the name of an existing
  // table that is no template.
  struct Case {
    const char* what;
    int templateId;
    const char* name;
  } cases[] = {
      {"a fixed table", kPatientTemplateId, "個人情報"},
      {"statement text", kPatientTemplateId, "P\\標準\"; DROP TABLE 個人情報; --"},
      {"a first-visit template", 2, "I\\標準"},
      {"an unknown ID", 77, kPatientTemplate},
  };
  for (const Case& c : cases) {
    CPerson p = MakeTemplatedPerson("田中", "x");
    p["雛型ID"] = LongItem("雛型ID", c.templateId);
    p.templateName = c.name;
    int id = -1;
    EXPECT_EQ(kErrAddFailed, table->AddWithID(p, &id)) << c.what;
    EXPECT_EQ(0, Count("個人情報")) << c.what;
  }
  EXPECT_TRUE(HasTable("個人情報"));
  // The same check guards the update of a stored patient.
  const int id = Add(MakeTemplatedPerson("田中", "x"));
  CPerson got;
  ASSERT_EQ(0, table->GetByID(id, got));
  // The stored template ID stays right and just the name is changed, so the refusal comes from
  // comparing the two.
  got.templateName = "個人情報";
  EXPECT_EQ(kErrUpdateFailed, table->Update(got));
}

TEST_F(PersonTableTest, UpdateMakesAMissingTemplateRow) {
  const int id = Add(MakePerson("佐藤", "サトウ"));
  CPerson got;
  ASSERT_EQ(0, table->GetByID(id, got));
  CPerson withTemplate = MakeTemplatedPerson("佐藤", "喘息");
  // The helper builds a patient without an ID. Update needs it to find the stored patient and to
  // link the new template row.
  withTemplate["ID"] = LongItem("ID", id);
  ASSERT_EQ(0, table->Update(withTemplate));
  EXPECT_EQ(1, Count(kPatientTemplate, "親ID=" + std::to_string(id)));
  // The next save updates that row instead of adding another.
  withTemplate.templateItems["既往歴"].SetValueFromText(kKindLongText, "なし");
  ASSERT_EQ(0, table->Update(withTemplate));
  EXPECT_EQ(1, Count(kPatientTemplate));
  ASSERT_EQ(0, table->GetByID(id, got));
  EXPECT_EQ("なし", got.templateItems.Find("既往歴")->GetText());
}

TEST_F(PersonTableTest, FailingTemplateRowLeavesNoPatient) {
  CPerson p = MakeTemplatedPerson("木村", "x");
  // No such column exists in the template table, so the patient row is accepted and the insert of
  // the template row then fails with an exception.
  p.templateItems["無い項目"] = TextItem("無い項目", "v");
  int id = -1;
  EXPECT_THROW(table->AddWithID(p, &id), CDbError);
  EXPECT_EQ(0, Count("個人情報"));
  int counter = -1;
  table->GetMaxID(&counter);
  // The counter is rolled back with the rows, so the failed add uses up no ID.
  EXPECT_EQ(0, counter);
  EXPECT_EQ(0, conn.GetTransactionLevel());
}

TEST_F(PersonTableTest, FailingChartDeletionKeepsThePatient) {
  const int id = Add(MakeTemplatedPerson("森", "x"));
  // Replaces the step of Delete that removes the patient's charts with one that fails. Delete has
  // to pass on its code and text and keep both the patient and the template row.
  table->SetChartDeleter([](int, std::string& text) {
    text = "chart table failed";
    return kErrDeleteFailed;
  });
  EXPECT_EQ(kErrDeleteFailed, table->Delete(id));
  EXPECT_EQ("chart table failed", table->GetLastErrorText());
  EXPECT_EQ(1, Count("個人情報"));
  EXPECT_EQ(1, Count(kPatientTemplate));
}

TEST_F(PersonTableTest, TelephoneSearchIgnoresHyphens) {
  Add(MakePerson("A", "A", "1234"));
  Add(MakePerson("B", "B", "1-23-4"));
  Add(MakePerson("C", "C", "1324"));
  // A patient stored without any number (the column is NULL).
  Exec("INSERT INTO 個人情報 (ID, 名前, フリガナ) VALUES (9, 'D', 'D')");
  // Hyphens are dropped from the search text and from the stored number, then the text may occur
  // anywhere in it. 12-3 becomes 123, which is in 1234 and in 1-23-4 but not in 1324. An empty
  // text matches each stored number, yet not patient D, whose number is NULL.
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"12-3", {"A", "B"}}, {"1234", {"A", "B"}}, {"", {"A", "B", "C"}}, {"9", {}}, {"1-3-2-4", {"C"}},
  };
  for (const Case& c : cases) {
    std::vector<CPerson> found;
    ASSERT_EQ(0, table->FindPersons("電話番号", c.text, "フリガナ", found)) << c.text;
    EXPECT_EQ(c.names, Names(found)) << c.text;
  }
}

TEST_F(PersonTableTest, ListsAndTextSearches) {
  Add(MakePerson("O'Neil", "オニール"));
  Add(MakePerson("青木", "アオキ"));
  Add(MakePerson("上田", "ウエダ"));
  std::vector<CPerson> all;
  ASSERT_EQ(0, table->GetAllPersons("フリガナ DESC", all));
  // Sorted by kana, not by name: オニール, ウエダ, アオキ in descending order.
  EXPECT_EQ((std::vector<std::string>{"O'Neil", "上田", "青木"}), Names(all));
  std::vector<int> ids;
  ASSERT_EQ(0, table->GetIDList("ID desc", ids));
  EXPECT_EQ((std::vector<int>{3, 2, 1}), ids);
  // Without an order, by ID.
  ASSERT_EQ(0, table->GetIDList("", ids));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), ids);

  // Text columns match anywhere in the value, so オ finds both オニール and アオキ, and the quote in 'N is
  // searched for literally. A text that is no number finds nothing in the ID column, without an
  // error.
  struct Case {
    const char* column;
    const char* text;
    std::vector<int> ids;
  } cases[] = {
      {"名前", "'N", {1}}, {"名前", "田", {3}}, {"ID", "2", {2}}, {"ID", "abc", {}}, {"フリガナ", "オ", {1, 2}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(0, table->FindIDList(c.column, c.text, "ID", ids)) << c.column << " " << c.text;
    EXPECT_EQ(c.ids, ids) << c.column << " " << c.text;
    std::vector<CPerson> found;
    ASSERT_EQ(0, table->FindPersons(c.column, c.text, "ID ASC", found));
    // FindIDList and FindPersons have to agree on the matches for the same column and text.
    EXPECT_EQ(c.ids.size(), found.size()) << c.column << " " << c.text;
  }
}

TEST_F(PersonTableTest, ColumnAndOrderTextsThatAreNoColumnsAreRefusedWithoutQuery) {
  Add(MakePerson("山田", "ヤマダ"));
  // The order may name one column with an optional ASC or DESC. Even two valid columns, as in the
  // fourth case, are refused.
  struct Case {
    const char* what;
    const char* column;
    const char* order;
  } cases[] = {
      {"column with a statement", "名前;DROP TABLE 個人情報", "ID"},
      {"unknown column", "年収", "ID"},
      {"order with a statement", "名前", "名前;DROP TABLE 個人情報"},
      {"order with two columns", "名前", "名前, ID"},
      {"order with a sub-query", "名前", "(SELECT 1)"},
      {"order with a bad direction", "名前", "ID UP"},
      {"order with three words", "名前", "ID ASC ASC"},
  };
  for (const Case& c : cases) {
    // Both lists start with one entry, so finding them empty shows that a refusal clears them.
    // Without that, old results could pass for matches.
    std::vector<CPerson> persons{CPerson()};
    std::vector<int> ids{7};
    EXPECT_EQ(kErrSearchFailed, table->FindPersons(c.column, "山", c.order, persons)) << c.what;
    EXPECT_TRUE(persons.empty()) << c.what;
    EXPECT_EQ(kErrSearchFailed, table->FindIDList(c.column, "山", c.order, ids)) << c.what;
    EXPECT_TRUE(ids.empty()) << c.what;
  }
  std::vector<CPerson> persons;
  EXPECT_EQ(kErrSearchFailed, table->GetAllPersons("名前;DROP TABLE 個人情報", persons));
  std::vector<int> ids;
  EXPECT_EQ(kErrSearchFailed, table->GetIDList("1; DELETE FROM 個人情報", ids));
  EXPECT_EQ(1, Count("個人情報"));
}

TEST_F(PersonTableTest, SearchSelectTakesTheAliasedId) {
  Add(MakePerson("山田", "ヤマダ"));
  std::vector<CPerson> persons;
  // The column is selected as p.ID but has to appear in the record as ID, since callers look it up
  // by that name.
  ASSERT_EQ(0, table->Select("p.ID, p.名前", "個人情報 p", "p.名前 LIKE '%山%'", "p.ID", persons));
  ASSERT_EQ(1u, persons.size());
  EXPECT_EQ(1, persons[0]["ID"].GetInt());
}

}  // namespace

// Patients read together are the patients GetByID reads, byte for byte in
// their images (they go to the clients as they are), whether with a
// template or not, across the statements the IDs are split into; IDs
// without a patient are left out.
TEST_F(PersonTableTest, PatientsReadTogetherAreThoseReadOneByOne) {
  std::vector<int> ids;
  for (int i = 0; i < 1203; ++i) {
    const std::string n = std::to_string(i);
    // Every third patient gets a template, which makes 401 with one and 802 without, mixed
    // throughout the ID range.
    ids.push_back(Add(i % 3 == 0 ? MakeTemplatedPerson("患者" + n, "歴" + n) : MakePerson("患者" + n, "カナ" + n)));
  }
  // The IDs are asked for in descending order with an unknown one in the middle, 1204 in all. The
  // result is a map by ID, so it must hold the 1203 stored patients whatever the order asked.
  std::vector<int> asked(ids.rbegin(), ids.rend());
  asked.insert(asked.begin() + 600, 99999);
  std::map<int, CPerson> together;
  ASSERT_EQ(0, table->GetByIDs(asked, together));
  ASSERT_EQ(ids.size(), together.size());
  for (int id : ids) {
    SCOPED_TRACE(id);
    CPerson alone(kRecordToFill);
    ASSERT_EQ(0, table->GetByID(id, alone));
    ASSERT_EQ(1u, together.count(id));
    // Comparing the serialized bytes is stricter than comparing single items, and it is this form
    // that reaches the clients.
    EXPECT_EQ(Serialize(alone), Serialize(together.at(id)));
  }
}
