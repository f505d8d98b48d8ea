// Shared by the receipt tests: the dialog's list rows and clinic record as
// the engine reads them, visits in a few lines, and the shipped receipt formats.
#pragma once

#include "PrintReceipt.h"
#include "PrintRecordItems.h"
#include "PrintingTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace receipttest {

// One visit as the dialog's list shows it: date, three fees, then the text columns.
struct Visit {
  int id = 0;
  std::vector<std::string> cells;
};

class FakeSource : public IReceiptSource {
 public:
  bool FindListRow(int visitId, std::vector<std::string>& cells) const override {
    const auto it = rows.find(visitId);
    if (it == rows.end()) return false;
    cells = it->second;
    return true;
  }
  int FetchClinicInfo(DataItemMap& record) override {
    record = clinic;
    return clinicResult;
  }

  void Add(const std::vector<Visit>& visits) {
    for (const Visit& v : visits) rows[v.id] = v.cells;
  }
  std::vector<int> Ids(const std::vector<Visit>& visits) const {
    std::vector<int> ids;
    for (const Visit& v : visits) ids.push_back(v.id);
    return ids;
  }

  std::map<int, std::vector<std::string>> rows;
  DataItemMap clinic;
  int clinicResult = 0;
};

// A clinic with every field filled; the pairs given replace fields.
inline DataItemMap Clinic(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
  std::vector<std::pair<std::string, std::string>> fields = {
      {"診療所名", "みどり鍼灸院"},     {"施術者名", "鈴木一郎"},
      {"あん摩・マッサージ・指圧師_免許番号", "A-1"}, {"はり師免許番号", "H-2"},
      {"灸師免許番号", "K-3"},        {"郵便番号", "100-0001"},
      {"住所１", "東京都千代田区"},    {"住所２", "一丁目"},
      {"電話番号", "03-1111-2222"},   {"ＦＡＸ", "03-1111-3333"}};
  for (const auto& [name, value] : changes)
    for (auto& field : fields)
      if (field.first == name) field.second = value;
  DataItemMap clinic;
  for (const auto& [name, value] : fields) SetTextItem(clinic, name, value);
  return clinic;
}

inline DataItemMap Patient(const std::string& name) {
  DataItemMap patient;
  SetTextItem(patient, "名前", name);
  return patient;
}

// The shipped header (12) and detail (13) formats.
inline bool ShippedFormats(DataItemMapMap& header, DataItemMapMap& list) {
  PrintFormatSet h;
  PrintFormatSet l;
  if (!printingtest::LoadShippedFormat(12, h) || !printingtest::LoadShippedFormat(13, l)) return false;
  header = h.format;
  list = l.format;
  return true;
}

}  // namespace receipttest
