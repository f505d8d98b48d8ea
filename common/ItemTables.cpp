/*
 * Defines the constant rows of the chart item, print layout and search item tables, with no logic
 * of their own. The array sizes appear here and in the header, so a new row means changing both.
 * The header must stay included: its extern declarations give these const arrays external linkage.
 */
#include "ItemTables.h"

// The three fee rows have role -1 here, but 0 in kDovraItemTable.
const ChartItemRow kIniDovraItemTable[10] = {
    {"顧客番号", 0, "", 0},
    {"種類", 0, "", 0},
    {"雛型", 0, "", 1},
    {"初診日", 0, "", 0},
    {"診療日", 0, "", 0},
    {"治療代", 1, "円", -1},
    {"往診料", 1, "円", -1},
    {"雑費", 1, "円", -1},
    {"主訴・病名", 0, "", 1},
    {"", 0, "", 0},
};

// Has 初診カルテ番号 where the first-visit table has 初診日, and no 主訴・病名 row.
const ChartItemRow kDovraItemTable[9] = {
    {"顧客番号", 0, "", 0},
    {"種類", 0, "", 0},
    {"雛型", 0, "", 1},
    {"初診カルテ番号", 0, "", 0},
    {"診療日", 0, "", 0},
    {"治療代", 1, "円", 0},
    {"往診料", 1, "円", 0},
    {"雑費", 1, "円", 0},
    {"", 0, "", 0},
};

// Kinds run from 5 to 11 in row order.
const PrintTemplateKindRow kPrintTemplateKindTable[8] = {
    {"はがき表面（横書き）", 5},
    {"はがき表面（縦書き）", 6},
    {"はがき裏面", 7},
    {"診察券表面", 8},
    {"診察券裏面", 9},
    {"名刺表面", 10},
    {"名刺裏面", 11},
    {"", -1},
};

// Rows are grouped by source: 1 to 15 person, 16 and 17 first visit, 18 to 21 return visit. Row 0
// and the end row share the same source and kind, so only the empty name marks the end.
const SearchItemRow kSearchItemTable[23] = {
    {"", "未選択", kSearchSourceNone, kSearchKindNone, 0, ""},
    {"", "名前", kSearchSourcePerson, kSearchKindText, 1, ""},
    {"", "フリガナ", kSearchSourcePerson, kSearchKindText, 2, ""},
    {"", "郵便番号", kSearchSourcePerson, kSearchKindText, 0, ""},
    {"", "住所１", kSearchSourcePerson, kSearchKindText, 1, ""},
    {"", "住所２", kSearchSourcePerson, kSearchKindText, 1, ""},
    {"", "電話番号", kSearchSourcePerson, kSearchKindText, 0, ""},
    {"", "電話番号２", kSearchSourcePerson, kSearchKindText, 0, ""},
    {"", "Ｅメール", kSearchSourcePerson, kSearchKindText, 0, ""},
    {"", "生年月日", kSearchSourcePerson, kSearchKindDate, 0, ""},
    {"", "年令", kSearchSourcePerson, kSearchKindAge, 0, ""},
    {"", "性別", kSearchSourcePerson, kSearchKindSex, 0, ""},
    {"", "血液型", kSearchSourcePerson, kSearchKindBloodType, 1, ""},
    {"", "職業", kSearchSourcePerson, kSearchKindOccupation, 1, ""},
    {"", "紹介者", kSearchSourcePerson, kSearchKindText, 1, ""},
    {"", "備考", kSearchSourcePerson, kSearchKindText, 1, ""},
    {"", "初診日", kSearchSourceIniDovra, kSearchKindDate, 0, ""},
    {"", "主訴・病名", kSearchSourceIniDovra, kSearchKindText, 1, ""},
    {"", "診療日", kSearchSourceDovra, kSearchKindDate, 0, ""},
    {"", "治療代", kSearchSourceDovra, kSearchKindMoney, 0, "円"},
    {"", "往診料", kSearchSourceDovra, kSearchKindMoney, 0, "円"},
    {"", "雑費", kSearchSourceDovra, kSearchKindMoney, 0, "円"},
    {"", "", kSearchSourceNone, kSearchKindNone, 0, ""},
};
