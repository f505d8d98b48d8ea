/*
 * Keeps the built-in fields in one static table and turns template items and field kinds into the
 * same terms. The table is built on first use and then stays unchanged, so references and pointers
 * into it remain valid.
 */
#include "SearchFieldTable.h"

const std::vector<SearchFieldDef>& SearchFieldTable() {
  static const std::vector<SearchFieldDef> table = {
      {"", "未選択", -1, -1, 0, ""},   {"", "名前", 0, 0, 1, ""},       {"", "フリガナ", 0, 0, 2, ""},
      {"", "郵便番号", 0, 0, 0, ""},   {"", "住所１", 0, 0, 1, ""},     {"", "住所２", 0, 0, 1, ""},
      {"", "電話番号", 0, 0, 0, ""},   {"", "電話番号２", 0, 0, 0, ""}, {"", "Ｅメール", 0, 0, 0, ""},
      {"", "生年月日", 0, 3, 0, ""},   {"", "年令", 0, 4, 0, ""},       {"", "性別", 0, 2, 0, ""},
      {"", "血液型", 0, 5, 1, ""},     {"", "職業", 0, 1, 1, ""},       {"", "紹介者", 0, 0, 1, ""},
      {"", "備考", 0, 0, 1, ""},       {"", "初診日", 1, 3, 0, ""},     {"", "主訴・病名", 1, 0, 1, ""},
      {"", "診療日", 2, 3, 0, ""},     {"", "治療代", 2, 6, 0, "円"},   {"", "往診料", 2, 6, 0, "円"},
      {"", "雑費", 2, 6, 0, "円"},
  };
  return table;
}

// Returns the first row whose whole name matches; 未選択 is found like the others.
const SearchFieldDef* FindBuiltInField(const std::string& itemName) {
  for (const SearchFieldDef& field : SearchFieldTable())
    if (field.itemName == itemName) return &field;
  return nullptr;
}

SearchFieldDef TemplateItemField(const std::string& templateName, const std::string& itemName, const DataItem& item,
                                 int templateKind) {
  SearchFieldDef field;
  field.templateName = templateName;
  field.itemName = itemName;
  // Template kinds 2 and 3 become tables 1 and 2, the numbers the rows 初診日 and 診療日 carry.
  field.table = templateKind - 1;
  const bool text = item.kind == kKindText || item.kind == kKindLongText;
  field.kind = text ? 0 : 2;
  field.inputMode = text ? 1 : 0;
  field.unit = item.unit;
  return field;
}

// 治療代 (kind 6) gives 1 and 年令 (kind 4) gives 3; kinds without a case, such as 1 and 5, count as
// text.
int ConditionValueType(int kind) {
  switch (kind) {
    case 2:
    case 6: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}
