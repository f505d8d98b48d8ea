// One named, typed value of a record: the smallest unit of every patient,
// chart, template, print layout and table column, with the unit, the position
// in its template and the maximum length of the column it was read from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ByteImage.h"
#include "OleDate.h"
#include "TextHelpers.h"

// Value kinds (the numbers are the variant type numbers the images carry).
enum DataItemKind : std::int32_t {
  kKindEmpty = 0,
  kKindNull = 1,
  kKindShort = 2,
  kKindLong = 3,
  kKindFloat = 4,
  kKindDouble = 5,
  kKindDate = 7,
  kKindText = 8,
  kKindBool = 11,
  kKindLongText = 13,
};

// The null date, 1900-01-01 00:00; dates before it count as no date.
constexpr double kNullDateValue = 2.0;
OleDateTime GetNullDate();

// A tagged value: a value type and one payload. Numbers share one 64-bit
// payload as the platform's variant does, so reading a payload under another
// width gives what the variant gave; texts are held beside it.
struct DataValue {
  std::uint16_t vt = 0;
  std::uint64_t bits = 0;
  std::string text;

  std::int16_t Short() const { return static_cast<std::int16_t>(bits & 0xFFFFu); }
  std::int32_t Long() const { return static_cast<std::int32_t>(bits & 0xFFFFFFFFu); }
  float Float() const;
  double Double() const;
  void SetShort(std::int16_t v) { bits = static_cast<std::uint16_t>(v); }
  void SetLong(std::int32_t v) { bits = static_cast<std::uint32_t>(v); }
  void SetFloat(float v);
  void SetDouble(double v);
  void Reset() {
    vt = 0;
    bits = 0;
    text.clear();
  }
};

class DataItem : public Serializable {
 public:
  // The smallest image an item can have: empty texts, no payload.
  static constexpr std::size_t kMinImageBytes = 1 + 4 + 2 + 1 + 4 + 4;

  DataItem() = default;
  DataItem(std::string name, std::int32_t kind);
  DataItem(std::string name, std::int32_t kind, std::string unit, std::int32_t order);
  DataItem(const DataItem&) = default;
  DataItem& operator=(const DataItem&) = default;
  DataItem(DataItem&&) noexcept = default;
  DataItem& operator=(DataItem&&) noexcept = default;
  void Copy(const DataItem& other) { *this = other; }
  void Clear() { *this = DataItem(); }

  // Setters set the kind and the value type together.
  void SetValue(std::int32_t kind, int value);
  void SetValue(std::int32_t kind, float value);
  // As the float form; a double item (kind 5) keeps the whole double.
  void SetValue(std::int32_t kind, double value);
  void SetValueFromText(std::int32_t kind, std::string_view text);
  // Parses the text into the item's current kind.
  void SetText(std::string_view text);
  // What a user typed into the item's box, kept in the item's kind: as
  // SetText, and a double item (kind 5) takes the text's number and a date
  // item (kind 7) its date, a blank text no value. False, the item
  // unchanged, when a date item's text is no date.
  bool SetTypedText(std::string_view text);
  // A date; status other than 0 (valid) stores the null date.
  void SetDate(double date, std::int32_t status);
  void SetDate(const OleDateTime& date) { SetDate(date.m_dt, date.m_status); }

  // False while the value is empty or null.
  bool HasValue() const { return value.vt != kKindEmpty && value.vt != kKindNull; }
  OleDateTime GetDate() const;
  int GetInt() const;
  float GetFloat() const;
  // The value as text for storage, comparison and speech.
  std::string GetText() const;
  // The value as text for edit boxes (zero numbers empty).
  std::string GetDisplayText() const;
  // The 32-bit payload as "%08d".
  std::string GetIdText() const;

  bool IsEqual(const DataItem& other) const;
  bool operator==(const DataItem& other) const { return IsEqual(other); }
  bool operator!=(const DataItem& other) const { return !IsEqual(other); }
  bool operator<(const DataItem& other) const;

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "DataItem"; }
  // The two directions of Serialize, without its trace.
  void Store(Archive& ar) const;
  void Load(Archive& ar);
  void Dump(const std::string& caption) const;

  std::string name;
  std::int32_t kind = 0;
  DataValue value;
  std::string unit;
  std::int32_t order = 0;
  std::int32_t maxLength = 0;
};

