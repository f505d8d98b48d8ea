// The base of the stored records (patients, first-visit and return-visit
// charts): the record's own columns as items, plus the name of its template
// and the items that template adds, with their values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "DataItemMap.h"

class CVoiceReader;

// Asks for a record without its default items: for a read that fills every
// item from a row, which would replace them all.
struct RecordToFill {};
inline constexpr RecordToFill kRecordToFill{};

class CDovraDataBase : public DataItemMap {
 public:
  // The smallest record image: no items, no names, no template name and an
  // empty template map.
  static constexpr std::size_t kMinImageBytes = 4 + 4 + 1 + DataItemMap::kMinImageBytes;

  CDovraDataBase() = default;
  explicit CDovraDataBase(RecordToFill) {}
  // A record holding only its "ID".
  explicit CDovraDataBase(int id);
  // A record from a table row; the names follow the keys.
  explicit CDovraDataBase(const DataItemMap& row);
  CDovraDataBase(const CDovraDataBase& other);
  CDovraDataBase& operator=(const CDovraDataBase& other) {
    Copy(other);
    return *this;
  }
  ~CDovraDataBase() override = default;

  // Releases every value (the items stay with their names and kinds) and
  // empties the template; the name list stays.
  void Clear();
  // Clear, then (when the other has items) takes the other's items, names
  // and template; items only this record has stay without a value.
  void Copy(const CDovraDataBase& other);

  // True when every item of the other is here and equal, and the templates
  // are equal.
  bool IsEqual(const CDovraDataBase& other) const;
  bool operator==(const CDovraDataBase& other) const { return IsEqual(other); }
  bool operator!=(const CDovraDataBase& other) const { return !IsEqual(other); }

  void SetTemplate(const std::string& name, const DataItemMap& items);

  // The record image; loading merges into the items this record has.
  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CDovraDataBase"; }

  // The sentence that reading the record aloud speaks.
  virtual std::string ReadAloudText() const { return std::string(); }
  // Speaks the record on the program's speech facade (interrupting, no wait).
  void ReadAloud(CVoiceReader& voice) const;

  // The text of an item; empty when the record has none.
  std::string ItemText(std::string_view key) const;

  std::int32_t recordKind = 0;
  std::string templateName;
  DataItemMap templateItems;

 protected:
  void AddDefaultItem(const std::string& name, std::int32_t kind);
  // "label value  "
  static std::string Piece(std::string_view label, std::string_view value);
  // A date item in the spoken form "2024年 5月 3日"; empty when there is no date.
  static std::string JapaneseDateText(const DataItem* item);
  std::string DatePiece(std::string_view key) const;
  // The pieces of the template items, when the record has a template.
  std::string TemplatePieces() const;
  void StoreRecord(Archive& ar) const;
  void LoadRecord(Archive& ar);
};
