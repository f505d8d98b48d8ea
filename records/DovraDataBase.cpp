/*
 * Holds what the chart records share: items by key, a name list kept beside them, and a template
 * name with its own item map. Copying clears the target's values first and then merges, so items
 * the source lacks stay behind without a value. Serialize picks the store or the load half by the
 * archive's direction, and both halves must handle the parts in the same order. The helpers at the
 * end turn items into spoken pieces that derived records join in their read-aloud text.
 */
#include "DovraDataBase.h"

#include "ImageCount.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "ZvDate.h"

CDovraDataBase::CDovraDataBase(int id) {
  DataItem item("ID", kKindLong);
  item.SetValue(kKindLong, id);
  items["ID"] = item;
}

CDovraDataBase::CDovraDataBase(const DataItemMap& row) {
  items = row.items;
  for (const auto& [key, item] : items) nameList.push_back(key);
}

CDovraDataBase::CDovraDataBase(const CDovraDataBase& other)
    : DataItemMap(other),
      recordKind(other.recordKind),
      templateName(other.templateName),
      templateItems(other.templateItems) {}

void CDovraDataBase::Clear() {
  for (auto& [key, item] : items) item.value.Reset();
  templateName.clear();
  templateItems.Clear();
}

void CDovraDataBase::Copy(const CDovraDataBase& other) {
  // Without this test a self-copy would wipe its own values in Clear before reading them.
  if (this == &other) return;
  Clear();
  if (other.items.empty()) return;
  // A merge by key. recordKind is not taken over, so the target keeps its own kind, unlike in the
  // copy constructor.
  for (const auto& [key, item] : other.items) items[key] = item;
  nameList = other.nameList;
  templateName = other.templateName;
  templateItems = other.templateItems;
}

bool CDovraDataBase::IsEqual(const CDovraDataBase& other) const {
  for (const auto& [key, item] : other.items) {
    const DataItem* mine = Find(key);
    if (!mine || !mine->IsEqual(item)) return false;
  }
  return templateName == other.templateName && templateItems.IsEqual(other.templateItems);
}

void CDovraDataBase::SetTemplate(const std::string& name_, const DataItemMap& items_) {
  templateName = name_;
  templateItems = items_;
}

void CDovraDataBase::StoreRecord(Archive& ar) const {
  StoreItems(ar);
  WriteImageCount(ar, nameList.size());
  for (const auto& s : nameList) ar << s;
  ar << templateName;
  // Store and not Serialize, because this method is const.
  templateItems.Store(ar);
}

void CDovraDataBase::LoadRecord(Archive& ar) {
  Clear();
  // Clear keeps the name list, so without this line the loaded names would be appended to the old
  // ones.
  nameList.clear();
  LoadItems(ar);
  // Even an empty string takes one byte, for its length, so the count can be at most the number of
  // bytes left.
  const std::int32_t n = ReadImageCount(ar, 1);
  for (std::int32_t i = 0; i < n; ++i) nameList.push_back(ar.ReadString());
  templateName = ar.ReadString();
  templateItems.Serialize(ar);
}

void CDovraDataBase::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring())
      StoreRecord(ar);
    else
      LoadRecord(ar);
  } catch (const ArchiveError& e) {
    WriteTrace("[CDovraDataBase::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

void CDovraDataBase::ReadAloud(CVoiceReader& voice) const { voice.ReadText(ReadAloudText(), 1, 0); }

std::string CDovraDataBase::ItemText(std::string_view key) const {
  const DataItem* item = Find(key);
  return item ? item->GetText() : std::string();
}

// Each name may be added only once per record: a second call would replace the item but list the
// name twice.
void CDovraDataBase::AddDefaultItem(const std::string& name_, std::int32_t kind) {
  items[name_] = DataItem(name_, kind);
  nameList.push_back(name_);
}

std::string CDovraDataBase::Piece(std::string_view label, std::string_view value) {
  std::string s(label);
  s += ' ';
  s += value;
  s += "  ";
  return s;
}

std::string CDovraDataBase::JapaneseDateText(const DataItem* item) {
  // An item without a date speaks nothing rather than the zero date.
  if (!item || !item->HasValue()) return std::string();
  const OleDateTime d = item->GetDate();
  if (d.m_dt < kNullDateValue) return std::string();
  return CZvDate(d).FormatJapanese(0);
}

std::string CDovraDataBase::DatePiece(std::string_view key) const { return Piece(key, JapaneseDateText(Find(key))); }

std::string CDovraDataBase::TemplatePieces() const {
  const DataItem* templ = Find("雛型ID");
  // The "雛型ID" item decides, not the template map: when it is missing or 0, nothing is spoken even
  // if templateItems has entries.
  if (!templ || templ->GetInt() == 0) return std::string();
  std::string s;
  for (const auto& n : templateItems.nameList) {
    if (n == "親ID" || n == "雛型ID") continue;
    const DataItem* item = templateItems.Find(n);
    s += Piece(n, item ? item->GetText() : std::string());
    // Only whole-number items speak their unit, as a piece of its own: 体温 with 37 and the unit 度
    // gives "体温 37  度  ".
    if (item && item->kind == kKindLong && !item->unit.empty()) {
      s += item->unit;
      s += "  ";
    }
  }
  return s;
}
