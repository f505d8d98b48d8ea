// A small practice for the search and summary tests: five patients (two of
// them with the same reading), their first-visit charts and visits, a
// patient template row and visit template rows.
//
//   patient (ID)       reading   sex  age now  first visits (fee)       visits (fee)
//   山田太郎 (1)       ヤマダ..   1    45       A 2010-04-05 (1000)      2010-05-01 3000, 2010-06-01 3000, 2011-03-10 2000
//   佐藤花子 (2)       サトウ..   2    35       B 2010-08-01 (500)       2010-08-15 2000
//   鈴木一郎 (3)       スズキ..   1    50       -                        -
//   田中次郎 (4)       タナカ     1    28       C 2011-01-01, E 2012-01-01  2011-02-01 1000, 2011-04-01 1000; 2012-02-01 1000
//   田中三郎 (5)       タナカ     2     5       D 2011-06-01             2011-08-01 1000
//
// Ages are whole years from this year (birthdays on 15 June). A carries the
// first-visit template I\標準 (初診料 3000); the visits of A on 2010-05-01 and
// 2010-06-01 carry R\標準 (施術内容 "鍼灸" and "マッサージ"); 佐藤花子 carries
// P\標準 (既往歴 "高血圧").
#pragma once

#include <map>

#include "ChartDbFixture.h"
#include "Condition.h"
#include "DovraTable.h"
#include "IniDovraTable.h"
#include "PersonTable.h"

namespace chartdb {

class SearchSeedTest : public ChartDbTest {
 protected:
  void SetUp() override {
    ChartDbTest::SetUp();
    persons.SetCounterTableName("個人情報カウンタ");
    thisYear = OleDateTime::GetCurrentTime().GetYear();
    AddPatient(Patient("山田太郎", "ヤマダタロウ", thisYear - 45, 1));
    CPerson sato = Patient("佐藤花子", "サトウハナコ", thisYear - 35, 2);
    sato["雛型ID"] = Long("雛型ID", 1);
    sato.templateName = "P\\標準";
    Put(sato.templateItems, Text("既往歴", "高血圧", kKindLongText));
    AddPatient(sato);
    AddPatient(Patient("鈴木一郎", "スズキイチロウ", thisYear - 50, 1));
    AddPatient(Patient("田中次郎", "タナカ", thisYear - 28, 1));
    AddPatient(Patient("田中三郎", "タナカ", thisYear - 5, 2));

    CIniDovraData a = FirstVisit(1, 2010, 4, 5, "腰痛", 1000);
    a["雛型ID"] = Long("雛型ID", 2);
    Put(a, Text("初診料", "3000"));
    a.templateName = "I\\標準";
    ini["A"] = AddFirst(a);
    ini["B"] = AddFirst(FirstVisit(2, 2010, 8, 1, "肩こり", 500));
    ini["C"] = AddFirst(FirstVisit(4, 2011, 1, 1, "腰痛"));
    ini["E"] = AddFirst(FirstVisit(4, 2012, 1, 1, "首"));
    ini["D"] = AddFirst(FirstVisit(5, 2011, 6, 1, "膝痛"));

    AddVisit(Visit(1, ini["A"], 2010, 5, 1, 3000), "鍼灸");
    AddVisit(Visit(1, ini["A"], 2010, 6, 1, 3000), "マッサージ");
    AddVisit(Visit(1, ini["A"], 2011, 3, 10, 2000));
    AddVisit(Visit(2, ini["B"], 2010, 8, 15, 2000));
    AddVisit(Visit(4, ini["C"], 2011, 2, 1, 1000));
    AddVisit(Visit(4, ini["C"], 2011, 4, 1, 1000));
    AddVisit(Visit(4, ini["E"], 2012, 2, 1, 1000));
    AddVisit(Visit(5, ini["D"], 2011, 8, 1, 1000));
  }

  void AddPatient(CPerson p) {
    int id = -1;
    ASSERT_EQ(0, persons.AddWithID(p, &id));
  }
  int AddFirst(CIniDovraData chart) {
    int id = -1;
    EXPECT_EQ(0, inis.AddWithID(chart, &id));
    return id;
  }
  int AddVisit(CDovraData visit, const std::string& treatment = std::string()) {
    if (!treatment.empty()) {
      visit["雛型ID"] = Long("雛型ID", 3);
      visit.templateName = "R\\標準";
      Put(visit.templateItems, Text("施術内容", treatment, kKindLongText));
    }
    int id = -1;
    EXPECT_EQ(0, visits.AddWithID(visit, &id));
    return id;
  }

  CPersonTable persons{&conn};
  CIniDovraTable inis{&conn};
  CDovraTable visits{&conn};
  std::map<std::string, int> ini;
  int thisYear = 0;
};

inline CCondition Cond(const std::string& templ, const std::string& item, const std::string& value, int kind,
                       int op) {
  return CCondition(1, templ, item, value, kind, op);
}

}  // namespace chartdb
