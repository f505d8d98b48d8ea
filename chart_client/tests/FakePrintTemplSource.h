// A stand-in for the print template editor's data (item definitions, the
// stored record, the clinic information, the format and the measuring) and
// for its window, for the editor's tests.
#pragma once

#include <string>
#include <vector>

#include "MessageBoxService.h"
#include "PrintRecordItems.h"
#include "PrintTemplEditModel.h"

namespace printtempltest {

// One row of a definition table; Definition turns it into the item map the editor reads.
struct Def {
  const char* name;
  int kind;
  int check;
  int length;
  int lines;
};

// The item definitions of a postcard's back (print kind 7).
inline const std::vector<Def> kPostcardBack = {
    {"本文", 7, 0, 40, 20}, {"差出人住所", 7, 1, 40, 2}, {"差出人氏名", 7, 1, 30, 1}};

inline DataItemMap Definition(const Def& d) {
  DataItemMap map;
  SetTextItem(map, "名称", d.name);
  SetLongItem(map, "種類", d.kind);
  SetLongItem(map, "表示選択", d.check);
  // The same for every definition, so Def has no field for it.
  SetLongItem(map, "IME", 1);
  SetLongItem(map, "長さ", d.length);
  SetLongItem(map, "行数", d.lines);
  return map;
}

inline std::vector<DataItemMap> Definitions(const std::vector<Def>& defs) {
  std::vector<DataItemMap> list;
  for (const Def& d : defs) list.push_back(Definition(d));
  return list;
}

inline DataItemMap Clinic(const std::vector<std::pair<std::string, std::string>>& values) {
  DataItemMap clinic;
  for (const auto& [name, value] : values) SetTextItem(clinic, name, value);
  return clinic;
}

// A test fills the public fields beforehand, and the getters hand them out; the kinds and values
// the editor passes in are kept for the test to check.
struct FakeSource : IPrintTemplEditSource {
  int GetDefinitions(int, std::vector<DataItemMap>& d) override {
    // The data is handed out even when definitionsResult is an error code, so a test of failure
    // can have both.
    d = definitions;
    return definitionsResult;
  }
  int GetDefault(int kind, std::vector<DataItemMap>& d) override {
    // GetDefault gives the same data and result as GetDefinitions; only this recorded kind shows
    // that the defaults were asked for.
    defaultKind = kind;
    d = definitions;
    return definitionsResult;
  }
  int GetData(int, DataItemMap& r) override {
    // The ID is ignored and the call always succeeds; an unset record comes back as a default-made
    // map.
    r = record;
    return 0;
  }
  int GetClinicInfo(DataItemMap& c) override {
    c = clinic;
    return clinicResult;
  }
  int GetFormat(int kind, PrintFormatSet&) override {
    // The format set is left as the caller passed it; just the kind and the result code matter
    // here.
    formatKind = kind;
    return formatResult;
  }
  void CheckTextLengths(const PrintFormatSet& set, const std::string& itemName, PrintItemList& items) override {
    checkedValues = set.values;
    checkedName = itemName;
    // Nothing is measured: the caller's items are replaced as a whole by the prepared ones, which
    // Overrun can build. Left unset, measured empties the list.
    items = measured;
  }
  std::string ErrorText(int code) override { return "エラー" + std::to_string(code); }

  std::vector<DataItemMap> definitions;
  int definitionsResult = 0;
  DataItemMap record;
  DataItemMap clinic;
  int clinicResult = 0;
  int formatResult = 0;
  PrintItemList measured;
  int defaultKind = 0;
  int formatKind = 0;
  DataItemMap checkedValues;
  std::string checkedName;
};

struct Selection {
  int row, from, to;
  // Lets a test compare the whole list of selections in one step.
  bool operator==(const Selection&) const = default;
};

// Records what the editor shows, says and selects, each in call order; order between the three
// lists is not kept.
struct FakeScreen : IPrintTemplEditScreen {
  int Message(const std::string& text, unsigned) override {
    messages.push_back(text);
    // Each box counts as answered with OK, and its flags are not recorded.
    return IDOK;
  }
  void Speak(const std::string& text, bool interrupt) override {
    // A leading "!" marks speech that interrupts: "本文" is kept as "!本文" when interrupt is true.
    spoken.push_back((interrupt ? "!" : "") + text);
  }
  void SelectText(int row, int from, int to) override { selections.push_back({row, from, to}); }
  // Lets a test drop what earlier steps recorded and check the next step alone.
  void Clear() {
    messages.clear();
    spoken.clear();
    selections.clear();
  }
  std::vector<std::string> messages;
  std::vector<std::string> spoken;
  std::vector<Selection> selections;
};

// Builds one measured item for FakeSource::measured; fields not set here keep their defaults.
inline PrintItem Overrun(const std::string& name, int lineLimit, std::vector<int> starts, std::vector<int> lengths,
                  std::vector<int> overruns) {
  PrintItem item;
  item.name = name;
  item.lineLimit = lineLimit;
  item.lineStarts = std::move(starts);
  item.lineLengths = std::move(lengths);
  item.lineOverruns = std::move(overruns);
  return item;
}

}  // namespace printtempltest
