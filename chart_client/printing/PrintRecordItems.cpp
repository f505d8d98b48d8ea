/*
 * Sets whole-number and text fields of a record by name, creating the field when the record lacks
 * it.
 */
#include "PrintRecordItems.h"

DataItem& RecordItem(DataItemMap& record, const std::string& name) {
  if (DataItem* item = record.Find(name)) return *item;
  // Reached only when Find returns null, so a name already found is not listed again.
  record.nameList.push_back(name);
  DataItem& item = record.items[name];
  item.name = name;
  return item;
}

void SetLongItem(DataItemMap& record, const std::string& name, int value) {
  DataItem& item = RecordItem(record, name);
  item.kind = kKindLong;
  item.SetValue(kKindLong, value);
}

void SetTextItem(DataItemMap& record, const std::string& name, const std::string& text) {
  DataItem& item = RecordItem(record, name);
  // An existing item changes kind too: a long field set here becomes text.
  item.kind = kKindText;
  item.SetValueFromText(kKindText, text);
}
