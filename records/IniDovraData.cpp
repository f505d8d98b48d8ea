/*
 * Adds the fees to the base record. They live in feeItems, apart from items, so copying, storing
 * and speaking each handle them in a step of their own; in the image they follow the base part.
 */
#include "IniDovraData.h"

#include "ItemTables.h"
#include "Trace.h"

CIniDovraData::CIniDovraData() {
  recordKind = 2;
  AddDefaultItem("ID", kKindLong);
  AddDefaultItem("顧客ID", kKindLong);
  AddDefaultItem("初診日", kKindDate);
  AddDefaultItem("主訴・病名", kKindLongText);
  AddDefaultItem("雛型ID", kKindLong);
  for (const char* fee : {"治療代", "往診料", "雑費"}) feeItems[fee] = DataItem(fee, kKindFloat);
}

CIniDovraData& CIniDovraData::operator=(const CIniDovraData& other) {
  if (this != &other) {
    // The base part is merged, so items only this record has stay without a value, while the fees
    // are replaced as a whole.
    CDovraDataBase::Copy(other);
    feeItems = other.feeItems;
  }
  return *this;
}

// Unlike assignment, this replaces the item map outright: items the other lacks are gone
// afterwards.
void CIniDovraData::Copy(const CIniDovraData& other) {
  if (this == &other) return;
  items = other.items;
  nameList = other.nameList;
  templateName = other.templateName;
  templateItems = other.templateItems;
  feeItems = other.feeItems;
}

void CIniDovraData::Serialize(Archive& ar) {
  // Outside the try block, since the base traces its own archive errors.
  CDovraDataBase::Serialize(ar);
  try {
    if (ar.IsStoring())
      feeItems.Store(ar);
    else
      feeItems.Serialize(ar);
  } catch (const ArchiveError& e) {
    WriteTrace("[CIniDovraData::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

std::string CIniDovraData::ReadAloudText() const {
  std::string s = Piece("診察券番号", ItemText("顧客ID"));
  for (const ChartItemRow* row = kIniDovraItemTable; !row->name.empty(); ++row) {
    const std::string_view n = row->name;
    if (n == "顧客番号" || n == "種類" || n == "雛型" || n == "診療日") continue;
    // A negative role marks a fee, which is looked up in feeItems.
    if (row->role < 0) {
      const DataItem* fee = feeItems.Find(n);
      s += Piece(n, fee ? fee->GetText() : std::string());
    } else if (n == "初診日") {
      s += DatePiece(n);
    } else {
      s += Piece(n, ItemText(n));
    }
  }
  return s + TemplatePieces();
}
