// The server requests of the receipt dialog answered from memory: a patient,
// chart templates, the patient's visits and first-visit charts, the two
// receipt formats and the clinic; any request can be made to fail.
#pragma once

#include "ItemPath.h"
#include "PrintReceiptModel.h"
#include "PrintRecordItems.h"

#include <map>
#include <string>
#include <vector>

namespace receipttest {

// A test builds records with MakeVisit and MakeTemplate, puts them into the public members of
// FakeReceiptData and hands that object to the dialog as its IReceiptData. The requests copy from
// those members when they are called, so a test can change the data or set a failure between two
// requests. A request returns 0 on success, and FromReturnVisit supplies the other half of a test,
// the opening that ties a visit to its first-visit chart.
struct VisitSpec {
  int id;
  int year, month, day;
  int treatment, houseCall, sundry;
  int kind = 2;  // 1 first visit
  std::string complaint = {};
  int iniDovraId = 1;
  std::vector<std::pair<std::string, std::string>> items = {};
};

inline CDovraData MakeVisit(const VisitSpec& v) {
  CDovraData visit;
  SetLongItem(visit, "ID", v.id);
  SetLongItem(visit, "種類", v.kind);
  SetLongItem(visit, "初診ID", v.iniDovraId);
  RecordItem(visit, "診療日").SetDate(OleDateTime(v.year, v.month, v.day, 0, 0, 0));
  SetLongItem(visit, "治療代", v.treatment);
  SetLongItem(visit, "往診料", v.houseCall);
  SetLongItem(visit, "雑費", v.sundry);
  SetTextItem(visit, "_主訴・病名", v.complaint);
  for (const auto& [name, value] : v.items) SetTextItem(visit, name, value);
  return visit;
}

// The name is stored qualified by the kind, so callers pass the plain name. The items get only a
// kind and no value.
inline CTemplate MakeTemplate(int id, int kind, const std::string& name,
                              const std::vector<std::pair<std::string, std::int32_t>>& items) {
  CTemplate t;
  t.id = id;
  t.kind = kind;
  t.name = MakeQualifiedItemName(kind, name);
  for (const auto& [itemName, itemKind] : items) {
    DataItem& item = RecordItem(t.items, itemName);
    item.kind = itemKind;
  }
  return t;
}

class FakeReceiptData : public IReceiptData {
 public:
  // The id is recorded but not matched: whatever id is asked for gets the one person. A failure
  // leaves the caller's patient untouched.
  int GetPerson(int id, CPerson& patient) override {
    personAsked = id;
    if (failPerson) return failPerson;
    patient = person;
    return 0;
  }
  int GetTemplates(int kind, std::vector<CTemplate>& list) override {
    if (failTemplates) return failTemplates;
    list.clear();
    for (const CTemplate& t : templates)
      if (t.kind == kind) list.push_back(t);
    return 0;
  }
  int GetTemplate(int id, CTemplate& templ) override {
    for (const CTemplate& t : templates)
      if (t.id == id) {
        templ = t;
        return 0;
      }
    return 26;
  }
  int GetVisits(int, const std::string& first, const std::string& last, std::vector<CDovraData>& list) override {
    // Recorded before the failure check, so a test also sees the range of a refused request.
    ranges.emplace_back(first, last);
    if (failVisits) return failVisits;
    list.clear();
    for (const CDovraData& v : visits) {
      const std::string date = v.Find("診療日")->GetDate().Format("%Y/%m/%d");
      // Comparing as text works because the format pads with zeros and puts the year first:
      // "2024/03/05" sorts before "2024/12/01". Both ends belong to the range, and the caller's
      // dates must have the same form.
      if (date >= first && date <= last) list.push_back(v);
    }
    return 0;
  }
  int GetIniDovra(int id, CIniDovraData& record) override {
    const auto it = iniDovras.find(id);
    if (it == iniDovras.end()) return 26;
    record = it->second;
    return 0;
  }
  int GetPrintFormat(int kind, DataItemMapMap& format) override {
    // Unlike the other fail members, failFormat holds the kind to refuse, not the code to return.
    // A kind without an entry is a success with an empty format.
    if (failFormat == kind) return 30;
    const auto it = formats.find(kind);
    format = it == formats.end() ? DataItemMapMap() : it->second;
    return 0;
  }
  int GetClinicInfo(DataItemMap& record) override {
    record = clinic;
    return 0;
  }
  std::string ErrorText(int code) override { return "エラー " + std::to_string(code); }

  CPerson person;
  std::vector<CTemplate> templates;
  std::vector<CDovraData> visits;
  std::map<int, CIniDovraData> iniDovras;
  std::map<int, DataItemMapMap> formats;
  DataItemMap clinic;
  int failPerson = 0;
  int failTemplates = 0;
  int failVisits = 0;
  int failFormat = 0;
  int personAsked = 0;
  std::vector<std::pair<std::string, std::string>> ranges;
};

// Opened from the return-visit chart of the given date for patient 7.
inline ReceiptOpening FromReturnVisit(int year, int month, int day) {
  ReceiptOpening opening;
  opening.returnVisit = 1;
  SetLongItem(opening.iniDovra, "ID", 1);
  SetLongItem(opening.iniDovra, "顧客ID", 7);
  // The first visit lies in the year before: a return visit on 2024/3/5 gives 2023/4/1. Its ID 1
  // is also the default iniDovraId of MakeVisit, which links the two records.
  RecordItem(opening.iniDovra, "初診日").SetDate(OleDateTime(year - 1, 4, 1, 0, 0, 0));
  opening.dovra = MakeVisit({50, year, month, day, 3000, 0, 0});
  return opening;
}

}  // namespace receipttest
