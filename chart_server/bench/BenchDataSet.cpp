/*
 * Fills a chart database with made-up patients, first visits and return visits for timing, and
 * builds search blocks that fit those rows. SeedDataSet opens the database, adds the return-visit
 * template if wanted, then writes the rows and their counters in one transaction. Nearly every
 * value is worked out from the row's ID, so a row's links and the search texts can be computed
 * without reading anything back. The search blocks rely on the same wording as the seeded names
 * and complaints, so the two have to change together.
 */
#include "BenchDataSet.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "ByteImage.h"
#include "Condition.h"
#include "DBConnection.h"
#include "DbError.h"
#include "SearchConditions.h"
#include "Template.h"
#include "TemplateTable.h"
#include "TextHelpers.h"

namespace bench {
namespace {

// Katakana of readings: drawn at random, so that the reading order has
// nothing to do with the order of the IDs, as in a real file.
const char* const kKana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ",
                             "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ",
                             "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ"};

std::string Reading(std::mt19937& random) {
  std::string s;
  // Gives 4 to 8 kana.
  const int length = 4 + static_cast<int>(random() % 5);
  for (int k = 0; k < length; ++k) s += kKana[random() % (sizeof kKana / sizeof kKana[0])];
  return s;
}

std::string Date(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", year, month, day);
  return text;
}

SqlValue Int(int v) { return SqlValue{std::int64_t{v}}; }

void SeedPatients(CDBConnection& conn, int count) {
  // The fixed seed makes each run draw the same readings, so that timings of different runs work
  // on equal data.
  std::mt19937 random(20240401);
  const std::string sql =
      "INSERT INTO \"個人情報\" (\"ID\", \"名前\", \"フリガナ\", \"郵便番号\", \"住所１\", \"住所２\", \"電話番号\","
      " \"生年月日\", \"性別\", \"職業\", \"備考\", \"雛型ID\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0)";
  for (int id = 1; id <= count; ++id) {
    // Names repeat after kSearchPeriod patients, so a name search finds about count /
    // kSearchPeriod rows. The dates below keep to days 1 to 28, which exist in every month: ID 75
    // is born on 1945-04-20.
    conn.Execute(sql, {Int(id), "患者" + std::to_string(id % kSearchPeriod) + "号", Reading(random), "150-0001",
                       "東京都渋谷区神宮前" + std::to_string(1 + id % 6) + "丁目", std::to_string(id % 40) + "番地",
                       "03-" + std::to_string(1000 + id % 9000) + "-" + std::to_string(1000 + id % 8999),
                       Date(1940 + id % 70, 1 + id % 12, 1 + id % 28), Int(1 + id % 2), "会社員",
                       "初診時の紹介状あり"});
  }
}

void SeedFirstVisits(CDBConnection& conn, int count, int patients) {
  const std::string sql =
      "INSERT INTO \"初診カルテ\" (\"ID\", \"顧客ID\", \"初診日\", \"主訴・病名\", \"初診料\", \"雛型ID\")"
      " VALUES (?1, ?2, ?3, ?4, 2000, 0)";
  for (int id = 1; id <= count; ++id) {
    const std::string complaint =
        std::string(id % 3 == 0 ? "腰痛" : "肩こり") + "・経過" + std::to_string(id % kSearchPeriod) + "回";
    // Charts go round the patients in turn: with 1000 patients, chart 1001 is patient 1's again.
    // The patient count must not be 0 when there are charts to write.
    conn.Execute(sql, {Int(id), Int(1 + (id - 1) % patients), Date(2015 + id % 8, 1 + id % 12, 1 + id % 28),
                       complaint});
  }
}

void SeedReturnVisits(CDBConnection& conn, int count, int firstVisits, int patients, int templateId) {
  const std::string sql =
      "INSERT INTO \"カルテ\" (\"ID\", \"初診ID\", \"顧客ID\", \"種類\", \"診療日\", \"治療代\", \"往診料\", \"雑費\","
      " \"雛型ID\") VALUES (?1, ?2, ?3, 0, ?4, 3000, 0, 0, ?5)";
  const std::string itemSql = "INSERT INTO " + QuoteSqlIdent(kReturnTemplate) + " (\"親ID\", " +
                              QuoteSqlIdent(kReturnTextItem) + ", " + QuoteSqlIdent(kReturnNumberItem) +
                              ") VALUES (?1, ?2, ?3)";
  for (int id = 1; id <= count; ++id) {
    const int first = 1 + (id - 1) % firstVisits;
    // The k-th visit of a chart falls two months after the one before, so
    // that a patient's visits are spread over the months and the years.
    const int k = (id - 1) / firstVisits;
    // The patient is derived from the chart by the formula SeedFirstVisits uses, so a visit and
    // its chart name the same patient. With 100 charts and 40 patients, visit 250 has first = 50
    // and k = 2, which gives patient 10 and 2019-07-27; the chart's next visit, 350, falls on
    // 2020-09-15.
    conn.Execute(sql, {Int(id), Int(first), Int(1 + (first - 1) % patients),
                       Date(2016 + (first + k) % 7, 1 + (first + 2 * k) % 12, 1 + id % 28), Int(templateId)});
    // An ID of 0 stands for no template, and then there is no item table to write to. Otherwise
    // each visit gets one item row, tied to it by its ID in the first column.
    if (templateId != 0)
      conn.Execute(itemSql, {Int(id), std::string(id % 2 ? "腰部" : "肩部"), Int(10 + id % 5 * 10)});
  }
}

// A return-visit template with a text and a number item; its ID.
int AddReturnTemplate(CDBConnection& conn) {
  // The item names are the constants SeedReturnVisits uses as column names in its insert, so they
  // must stay the same in both places.
  CTemplate templ;
  templ.name = kReturnTemplate;
  templ.kind = CTemplate::kDovra;
  templ.items.nameList = {"親ID", kReturnTextItem, kReturnNumberItem};
  templ.items["親ID"] = DataItem("親ID", kKindLong, "", 0);
  templ.items[kReturnTextItem] = DataItem(kReturnTextItem, kKindText, "", 1);
  templ.items[kReturnNumberItem] = DataItem(kReturnNumberItem, kKindLong, "分", 2);
  CTemplateTable table(&conn);
  int id = 0;
  // The error code is turned into an exception so that SeedDataSet's one handler reports it like a
  // failed statement.
  if (table.Add(templ, &id) != 0) throw CDbError(table.m_nError, "cannot add the template: " + table.GetLastErrorText());
  return id;
}

void SetCounter(CDBConnection& conn, const std::string& table, int value) {
  // The statement has no condition and sets every row of the table. IDs were given from 1 up
  // without gaps, so the number of rows is also the highest ID in use.
  conn.Execute("UPDATE \"" + table + "\" SET \"COUNT\"=?1", {Int(value)});
}

// The member pointer picks which of the condition lists gets the single condition; the others stay
// as constructed.
std::string SearchBlock(CConditions CSearchConditions::*list, const std::string& item, const std::string& text) {
  CSearchConditions conditions;
  (conditions.*list).Add(CCondition(1, "", item, text, CCondition::kText, CCondition::kLike));
  return Serialize(conditions);
}

}  // namespace

bool SeedDataSet(const std::string& path, const std::string& key, const DataSetSize& size, std::string& problem) {
  CDBConnection conn(key);
  if (conn.Connect(path) != 0) {
    problem = "cannot open " + path + ": " + conn.GetLastErrorText();
    return false;
  }
  try {
    // Done ahead of the transaction below, so the template is not part of it. The ID is needed for
    // the return visits.
    const int templateId = size.templateItems ? AddReturnTemplate(conn) : 0;
    CTransaction tx(conn);
    SeedPatients(conn, size.patients);
    SeedFirstVisits(conn, size.firstVisits, size.patients);
    SeedReturnVisits(conn, size.returnVisits, size.firstVisits, size.patients, templateId);
    SetCounter(conn, "個人情報カウンタ", size.patients);
    SetCounter(conn, "初診カルテカウンタ", size.firstVisits);
    SetCounter(conn, "カルテカウンタ", size.returnVisits);
    tx.Commit();
  } catch (const CDbError& e) {
    problem = e.what();
    return false;
  }
  return true;
}

std::string NameSearchBlock(int n) {
  // The closing character after the number keeps a search for 1 from also finding 10 or 11. Only
  // an n from 0 to kSearchPeriod - 1 occurs in the seeded names.
  return SearchBlock(&CSearchConditions::m_personConditions, "名前", "患者" + std::to_string(n) + "号");
}

std::string ChartSearchBlock(int n) {
  // This is only the tail of a seeded complaint, which begins with one of two ailments, so the
  // search has to match inside the text.
  return SearchBlock(&CSearchConditions::m_iniDovraConditions, "主訴・病名", "経過" + std::to_string(n) + "回");
}

}  // namespace bench
