/*
 * Sets up a patient's default items and puts the record into words for reading aloud. The spoken
 * text starts with the ID, follows nameList and ends with what TemplatePieces returns.
 */
#include "Person.h"

CPerson::CPerson() {
  static const struct {
    const char* name;
    std::int32_t kind;
  } kDefaults[] = {
      {"ID", kKindLong},         {"名前", kKindText},     {"フリガナ", kKindText},   {"郵便番号", kKindText},
      {"住所１", kKindText},     {"住所２", kKindText},   {"電話番号", kKindText},   {"電話番号２", kKindText},
      {"Ｅメール", kKindText},   {"生年月日", kKindDate}, {"性別", kKindShort},      {"血液型", kKindText},
      {"職業", kKindText},       {"紹介者", kKindText},   {"備考", kKindText},       {"雛型ID", kKindLong},
  };
  for (const auto& d : kDefaults) AddDefaultItem(d.name, d.kind);
}

CPerson::CPerson(const CPerson& other) : CDovraDataBase(other) { recordKind = 0; }

std::string CPerson::ReadAloudText() const {
  std::string s = Piece("診察券番号", ItemText("ID"));
  for (const auto& n : nameList) {
    // Already spoken as "診察券番号" before the loop.
    if (n == "ID") continue;
    if (n == "性別") {
      const DataItem* sex = Find(n);
      // A missing item and the value -1 both give an empty text.
      s += Piece(n, sex && sex->GetInt() != -1 ? sex->GetText() : std::string());
    } else if (n == "生年月日") {
      s += DatePiece(n);
    } else {
      s += Piece(n, ItemText(n));
    }
  }
  return s + TemplatePieces();
}
