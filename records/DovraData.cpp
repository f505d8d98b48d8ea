/*
 * Sets up a record of kind 3 with its default items and builds its text for reading aloud: the
 * customer ID first, then the items in table order, then the template pieces.
 */
#include "DovraData.h"

#include "ItemTables.h"

CDovraData::CDovraData() {
  recordKind = 3;
  AddDefaultItem("ID", kKindLong);
  AddDefaultItem("種類", kKindShort);
  AddDefaultItem("初診ID", kKindLong);
  AddDefaultItem("診療日", kKindDate);
  AddDefaultItem("治療代", kKindLong);
  AddDefaultItem("往診料", kKindLong);
  AddDefaultItem("雑費", kKindLong);
  AddDefaultItem("雛型ID", kKindLong);
}

std::string CDovraData::ReadAloudText() const {
  std::string s = Piece("診察券番号", ItemText("顧客ID"));
  // The table ends at a row with an empty name, so that row must stay last.
  for (const ChartItemRow* row = kDovraItemTable; !row->name.empty(); ++row) {
    const std::string_view n = row->name;
    if (n == "顧客番号" || n == "初診カルテ番号" || n == "種類" || n == "雛型") continue;
    s += n == "診療日" ? DatePiece(n) : Piece(n, ItemText(n));
  }
  return s + TemplatePieces();
}
