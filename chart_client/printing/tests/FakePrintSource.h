// A chart server as the printing screens see it, scripted by the test:
// formats by kind, template values by ID, patients by ID, the clinic, and
// the IDs whose fetch fails.
#pragma once

#include "PrintRecordItems.h"
#include "PrintSource.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Answers from the public maps, which the test fills and may change between calls. A missing entry
// stands for a failed fetch: the call returns kFailure, leaves its output argument alone and sets
// the text for LastErrorText.
class CFakePrintSource : public IPrintSource {
 public:
  static constexpr int kFailure = 3;

  // Hands over format and sheet but not set.values, since a template's values have their own
  // request.
  int GetFormat(int kind, PrintFormatSet& set) override {
    requests.push_back("format " + std::to_string(kind));
    auto it = formats.find(kind);
    if (it == formats.end()) return Fail("format");
    set.format = it->second.format;
    set.sheet = it->second.sheet;
    return 0;
  }
  int GetTemplateValues(int templateId, DataItemMap& values) override {
    requests.push_back("values " + std::to_string(templateId));
    auto it = templates.find(templateId);
    if (it == templates.end()) return Fail("values");
    values = it->second;
    return 0;
  }
  // Also stores under an ID that is new, and leaves no entry in requests.
  int UpdateTemplate(int templateId, const DataItemMap& values) override {
    templates[templateId] = values;
    return 0;
  }
  int GetPerson(int personId, CPerson& person) override {
    requests.push_back("person " + std::to_string(personId));
    auto it = persons.find(personId);
    // An ID in failingPersons fails even if the patient exists.
    if (failingPersons.count(personId) || it == persons.end()) return Fail("person");
    person = it->second;
    return 0;
  }
  int GetClinicInfo(DataItemMap& row) override {
    row = clinic;
    return 0;
  }
  // A later success does not clear the text; it stays that of the last failure.
  std::string LastErrorText() override { return m_lastError; }

  // A patient as the server keeps it.
  void AddPerson(int id, const std::string& name, const std::string& code, const std::string& address1,
                 const std::string& address2 = std::string()) {
    CPerson person;
    SetLongItem(person, "ID", id);
    SetTextItem(person, "名前", name);
    SetTextItem(person, "郵便番号", code);
    SetTextItem(person, "住所１", address1);
    SetTextItem(person, "住所２", address2);
    persons[id] = person;
  }

  std::map<int, PrintFormatSet> formats;
  std::map<int, DataItemMap> templates;
  std::map<int, CPerson> persons;
  std::set<int> failingPersons;
  DataItemMap clinic;
  // Format, values and person requests in call order, noted before the lookup, so failed ones are
  // listed too.
  std::vector<std::string> requests;

 private:
  int Fail(const std::string& what) {
    m_lastError = "サーバーエラー（" + what + "）";
    return kFailure;
  }
  std::string m_lastError;
};
