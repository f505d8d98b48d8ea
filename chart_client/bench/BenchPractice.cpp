/*
 * Extends a seeded database in one transaction: it marks the readings of some patients, adds
 * charts and visits for two others, then sets the two counter tables. New IDs continue from the
 * counts in size, so the database must hold exactly that data set, with IDs counted from 1, and
 * the function can run on it only once. A CDbError ends the run before Commit and comes back as
 * the problem text.
 */
#include "BenchPractice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "DBConnection.h"
#include "DbError.h"

namespace clientbench {
namespace {

SqlValue Int(int v) { return SqlValue{std::int64_t{v}}; }

std::string Date(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", year, month, day);
  return text;
}

}  // namespace

bool AddPracticeRecords(const std::string& path, const std::string& key, const bench::DataSetSize& size,
                        std::string& problem) {
  CDBConnection conn(key);
  if (conn.Connect(path) != 0) {
    problem = "cannot open " + path + ": " + conn.GetLastErrorText();
    return false;
  }
  try {
    CTransaction tx(conn);
    // The divisor is the step between marked IDs: 10,000 patients / 500 = 20, so IDs 20, 40 and so
    // on get the mark, 500 in all.
    conn.Execute("UPDATE \"個人情報\" SET \"フリガナ\"=\"フリガナ\" || ?1 WHERE \"ID\" % ?2 = 0",
                 {std::string(kRegularMark), Int(size.patients / kRegulars)});
    // For 10,000 patients the step is 50 and IDs 1, 51, 101 and so on match. With a step of 1 the
    // remainder is 0 for every ID, and 1 % 1 is 0 too, so every patient matches.
    conn.Execute("UPDATE \"個人情報\" SET \"フリガナ\"=\"フリガナ\" || ?1 WHERE \"ID\" % ?2 = 1 % ?2",
                 {std::string(kPostcardMark), Int(std::max(1, size.patients / kPostcards))});
    // This replaces the reading where the two updates above append to it, so it comes after them.
    conn.Execute("UPDATE \"個人情報\" SET \"フリガナ\"=?1 WHERE \"ID\"=?2",
                 {std::string(kSingleMark) + "ハナコ", Int(kSinglePatient)});
    int firstId = size.firstVisits;
    // Counting starts at 1 because the patient already has one seeded chart; 49 more make 50. The
    // remainders keep months in 1-12 and days in 1-28, valid in every month.
    for (int k = 1; k < kBusyCharts; ++k)
      conn.Execute("INSERT INTO \"初診カルテ\" (\"ID\", \"顧客ID\", \"初診日\", \"主訴・病名\", \"初診料\", \"雛型ID\")"
                   " VALUES (?1, ?2, ?3, ?4, 2000, 0)",
                   {Int(++firstId), Int(kBusyPatient), Date(2010 + k % 14, 1 + k % 12, 1 + k % 28),
                    "腰痛・経過" + std::to_string(k) + "回"});
    int visitId = size.returnVisits;
    // The seeded visits per chart, 50,000 / 10,000 = 5 for example, so that the loop adds 66 to
    // reach 71. firstVisits must not be 0.
    const int already = size.returnVisits / size.firstVisits;
    for (int k = already; k < kReceiptVisits; ++k)
      conn.Execute("INSERT INTO \"カルテ\" (\"ID\", \"初診ID\", \"顧客ID\", \"種類\", \"診療日\", \"治療代\", \"往診料\","
                   " \"雑費\", \"雛型ID\") VALUES (?1, ?2, ?3, 0, ?4, 3000, 500, 0, 0)",
                   {Int(++visitId), Int(kReceiptPatient), Int(kReceiptPatient),
                    Date(kReceiptYear, 1 + k % 12, 1 + k % 28)});
    // The seeded visits of that chart moved into the year too.
    conn.Execute("UPDATE \"カルテ\" SET \"診療日\"=printf('%04d-%02d-%02d 00:00:00', ?1, 1 + \"ID\" % 12, 1 + \"ID\" % 28)"
                 " WHERE \"初診ID\"=?2 AND \"ID\"<=?3",
                 {Int(kReceiptYear), Int(kReceiptPatient), Int(size.returnVisits)});
    // Both counters get the last ID used, not the next free one: 10,000 seeded first visits plus
    // 49 give 10,049.
    conn.Execute("UPDATE \"初診カルテカウンタ\" SET \"COUNT\"=?1", {Int(firstId)});
    conn.Execute("UPDATE \"カルテカウンタ\" SET \"COUNT\"=?1", {Int(visitId)});
    tx.Commit();
  } catch (const CDbError& e) {
    problem = e.what();
    return false;
  }
  return true;
}

}  // namespace clientbench
