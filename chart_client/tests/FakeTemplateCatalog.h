// Templates for the search and summary screens without a server: fixed
// templates of the three kinds with their items; a kind can be made to fail.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ItemPath.h"
#include "TemplateCatalog.h"

namespace clienttest {

class FakeTemplateCatalog : public ITemplateCatalog {
 public:
  struct Item {
    std::string name;
    int dataKind;
    std::string unit;
  };
  int Fetch(int kind, std::vector<CTemplate>& templates) override {
    ++fetches;
    templates.clear();
    for (const CTemplate& t : all)
      if (t.kind == kind) templates.push_back(t);
    return failKind == kind ? 7 : 0;
  }
  std::string LastErrorText() override { return "テンプレート取得エラー"; }
  // A template of the kind named without its letter; the items in order.
  void Add(int kind, const std::string& name, const std::vector<Item>& items) {
    CTemplate t;
    t.kind = kind;
    t.name = MakeQualifiedItemName(kind, name);
    for (const Item& item : items) {
      t.items[item.name] = DataItem(item.name, item.dataKind, item.unit, 0);
      t.items.nameList.push_back(item.name);
    }
    all.push_back(t);
  }
  std::vector<CTemplate> all;
  int failKind = 0;
  int fetches = 0;
};

}  // namespace clienttest
