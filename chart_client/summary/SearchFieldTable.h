// The built-in searchable fields and what a template item becomes as a
// searchable field.
#pragma once

#include <string>
#include <vector>

#include "DataItem.h"
#include "SearchFieldDef.h"

// The built-in fields in the order the field lists show them, from "未選択".
const std::vector<SearchFieldDef>& SearchFieldTable();
// The built-in field of that item name; null when none.
const SearchFieldDef* FindBuiltInField(const std::string& itemName);
// The field of a template item: table kind - 1, text items (text and long
// text) kind 0 typed in hiragana, every other item a number; the unit is the
// item's caption.
SearchFieldDef TemplateItemField(const std::string& templateName, const std::string& itemName, const DataItem& item,
                                 int templateKind);
// The value type of a condition on a field of the kind: 0 text, 1 number,
// 2 date, 3 age.
int ConditionValueType(int kind);
