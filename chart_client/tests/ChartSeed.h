// One patient with a first-visit chart of the standard template, one return
// visit and two fixed treatment fees, stored through the chart server's own
// requests: the records the chart screens are tried on.
#pragma once

#include <string>
#include <vector>

#include "ClientSocket.h"
#include "FixedChargeRequest.h"
#include "IniDovraRequest.h"
#include "DovraRequest.h"
#include "PersonRequest.h"
#include "TemplateRequest.h"
#include "ZvDate.h"

namespace clienttest {

// The three IDs are filled in by SeedCharts; treatmentCharges is input, which a test may change
// before the call.
struct ChartSeed {
  int patient = 0;
  int firstVisit = 0;
  int visit = 0;
  // The patient's fixed treatment fees.
  std::vector<int> treatmentCharges{3000, 4500};
};

// Stores the records; "" or what failed.
inline std::string SeedCharts(CClientSocket& socket, ChartSeed& seed) {
  // Stores under the item's own name, so a second call with the same name replaces the first item.
  auto put = [](DataItemMap& record, const std::string& name, std::int32_t kind, const std::string& text) {
    DataItem item(name, kind);
    item.SetValueFromText(kind, text);
    record.items[name] = item;
  };
  auto putLong = [](DataItemMap& record, const std::string& name, int value) {
    DataItem item(name, kKindLong);
    item.SetValue(kKindLong, value);
    record.items[name] = item;
  };
  auto putDate = [](DataItemMap& record, const std::string& name, int y, int m, int d) {
    DataItem item(name, kKindDate);
    item.SetDate(CZvDate(y, m, d));
    record.items[name] = item;
  };
  // The order matters: the patient's ID goes into the first visit, and both IDs go into the return
  // visit. The first failure ends the run with the name of the failed step, and records stored
  // before it are not removed.
  CPerson person;
  put(person, "名前", kKindText, "山田太郎");
  put(person, "フリガナ", kKindText, "ヤマダタロウ");
  put(person, "血液型", kKindText, "A/プラス");
  putDate(person, "生年月日", 1980, 4, 2);
  putLong(person, "雛型ID", 0);
  if (CPersonRequest(socket).Add(person, seed.patient) != 0) return "PERSON.ADD";

  // Template 2 has to exist on the server already; its name and items are copied into the first
  // visit.
  CTemplate templ;
  if (CTemplateRequest(socket).Get(2, templ) != 0) return "TEMPL.GET 2";
  CIniDovraData first;
  putLong(first, "顧客ID", seed.patient);
  putDate(first, "初診日", 2024, 5, 1);
  put(first, "主訴・病名", kKindLongText, "腰痛");
  putLong(first, "雛型ID", 2);
  first.SetTemplate(templ.name, templ.items);
  // Set after SetTemplate has been given the template's items, so the text goes on top of them.
  first.templateItems["所見"].SetValueFromText(kKindLongText, "張りあり");
  for (const char* fee : {"治療代", "往診料", "雑費"}) putLong(first.feeItems, fee, 0);
  // Replaces the zero the loop has just stored, so the fees are 3000, 0 and 0.
  putLong(first.feeItems, "治療代", 3000);
  if (CIniDovraRequest(socket).Add("山田太郎", first, seed.firstVisit) != 0) return "INIDOV.ADD";

  // Unlike the first visit, this record holds its fees as plain items, not in feeItems, and has
  // template ID 0.
  CDovraData visit;
  putLong(visit, "顧客ID", seed.patient);
  putLong(visit, "初診ID", seed.firstVisit);
  putDate(visit, "診療日", 2024, 5, 10);
  putLong(visit, "治療代", 2000);
  putLong(visit, "往診料", 0);
  putLong(visit, "雑費", 0);
  putLong(visit, "雛型ID", 0);
  if (CDovraRequest(socket).Add("山田太郎", visit, seed.visit) != 0) return "REDOV.ADD";

  // Uses the list as the caller left it, by default 3000 and 4500.
  if (CFixedChargeRequest(socket).UpdateAdd(seed.patient, 1, seed.treatmentCharges) != 0) return "FIXCHRG.UPDADD";
  return std::string();
}

}  // namespace clienttest
