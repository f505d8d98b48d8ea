/*
 * Builds a template from a table row, compares it, and moves it to and from its byte image, where
 * ID, kind and name come before the item map.
 */
#include "Template.h"

#include "ItemPath.h"

CTemplate::CTemplate(const DataItemMap& row) {
  const DataItem* n = row.Find("名称");
  const DataItem* i = row.Find("ID");
  const DataItem* k = row.Find("種類");
  // A column the row lacks gives an empty name or 0 instead of an error.
  name = n ? n->GetText() : std::string();
  id = i ? i->GetInt() : 0;
  kind = k ? k->GetInt() : 0;
  // Only the items and their order are taken over; the row's own map name is not.
  items.items = row.items;
  items.nameList = row.nameList;
}

void CTemplate::Clear() {
  id = 0;
  kind = 0;
  name.clear();
  items.items.clear();
}

bool CTemplate::IsEqual(const CTemplate& other) const {
  return id == other.id && kind == other.kind && name == other.name && items.IsEqual(other.items);
}

std::string CTemplate::GetDisplayName() const { return GetItemName(name); }

void CTemplate::Serialize(Archive& ar) {
  // The item map traces its own failures.
  if (ar.IsStoring()) {
    ar << id << kind << name;
    items.Store(ar);
  } else {
    ar >> id >> kind;
    name = ar.ReadString();
    items.Serialize(ar);
  }
}
