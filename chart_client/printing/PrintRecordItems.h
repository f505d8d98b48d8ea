// Setting the items of a record (a print layout item, a settings section,
// template values) by name: a missing item is made, named and put at the end
// of the record's order.
#pragma once

#include "DataItemMap.h"

#include <string>

DataItem& RecordItem(DataItemMap& record, const std::string& name);
void SetLongItem(DataItemMap& record, const std::string& name, int value);
void SetTextItem(DataItemMap& record, const std::string& name, const std::string& text);
