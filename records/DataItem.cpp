/*
 * Converts one named value between its typed payload, its text forms and its byte image. Setters
 * record the kind beside the value type and payload, and getters pick the reading by kind. GetText
 * and GetDisplayText ask the value type first, which is what tells a missing value from a zero.
 * Serialize passes the work to Store or Load by the archive's direction, and these two must match
 * field for field.
 */
#include "DataItem.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "Trace.h"

namespace {

// "%g" without the locale: a program's locale must not turn 1.5 into "1,5".
std::string FormatG(double v) {
  char buf[64];
  // Six significant digits, as %g gives: 1234567.0 becomes "1.23457e+06". to_chars writes no
  // terminating zero, so the string is built from the end pointer it returns.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

// Rounds down and clamps to the int range: -1.5 gives -2, and 1e12 gives INT_MAX. The clamp comes
// before the cast because casting an out-of-range double is undefined, and NaN is caught first
// because it would fail both comparisons.
int FloorToInt(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(f);
}

// Clamps as FloorToInt does but drops the fraction toward zero, so -1.5 gives -1. The setters use
// this one and GetInt uses the other.
std::int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<std::int32_t>(v);
}

// Dates as the records show them: "YYYY/MM/DD", with the time only when the
// value has one.
std::string FormatDateValue(double value) {
  OleDateTime d;
  d.m_dt = value;
  const double frac = std::fabs(value - std::trunc(value));
  // The fraction of a day times 86400 is seconds, so a time under half a second counts as none.
  // 2.0 shows as "1900/01/01", while 2.5 has 43200 seconds and shows as "1900/01/01 12:00:00".
  if (frac * 86400.0 < 0.5) return d.Format("%Y/%m/%d");
  return d.Format("%Y/%m/%d %H:%M:%S");
}

void TraceArchiveError(const char* where, const ArchiveError& e) {
  WriteTrace("[%s::Serialize] *** Archive ERROR *** %s \n", where, e.what());
}

}  // namespace

float DataValue::Float() const {
  const std::uint32_t b = static_cast<std::uint32_t>(bits & 0xFFFFFFFFu);
  float f;
  // Copying the bytes reinterprets the low 32 bits without breaking the aliasing rules, as a
  // pointer cast would.
  std::memcpy(&f, &b, sizeof f);
  return f;
}

double DataValue::Double() const {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void DataValue::SetFloat(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  // Assigning the 32-bit pattern clears the upper half of the payload, so nothing of an earlier
  // double stays behind.
  bits = b;
}

void DataValue::SetDouble(double v) { std::memcpy(&bits, &v, sizeof bits); }

OleDateTime GetNullDate() {
  OleDateTime d;
  d.m_dt = kNullDateValue;
  return d;
}

DataItem::DataItem(std::string name_, std::int32_t kind_) : name(std::move(name_)), kind(kind_) {}

DataItem::DataItem(std::string name_, std::int32_t kind_, std::string unit_, std::int32_t order_)
    : name(std::move(name_)), kind(kind_), unit(std::move(unit_)), order(order_) {}

void DataItem::SetValue(std::int32_t k, int v) {
  kind = k;
  value.vt = static_cast<std::uint16_t>(k);
  switch (k) {
    case kKindShort:
    case kKindBool:
      value.text.clear();
      // Keeps the low 16 bits only: 70000 is stored as 4464.
      value.SetShort(static_cast<std::int16_t>(v));
      break;
    case kKindLong:
      value.text.clear();
      value.SetLong(v);
      break;
    case kKindFloat:
      value.text.clear();
      value.SetFloat(static_cast<float>(v));
      break;
    default:
      break;
  }
}

void DataItem::SetValue(std::int32_t k, float v) {
  kind = k;
  value.vt = static_cast<std::uint16_t>(k);
  switch (k) {
    case kKindShort:
    case kKindBool:
      value.text.clear();
      // Converts to a 32-bit integer first, so a huge or NaN float never meets an undefined cast.
      // The step to 16 bits then keeps the low bits, as in the int form.
      value.SetShort(static_cast<std::int16_t>(TruncToInt(v)));
      break;
    case kKindLong:
      value.text.clear();
      value.SetLong(TruncToInt(v));
      break;
    case kKindFloat:
      value.text.clear();
      value.SetFloat(v);
      break;
    default:
      break;
  }
}

void DataItem::SetValue(std::int32_t k, double v) {
  // Only a double item keeps the full precision. The other kinds pass through float with its 24
  // significant bits, so 16777217.0 set as a long is stored as 16777216.
  if (k != kKindDouble) {
    SetValue(k, static_cast<float>(v));
    return;
  }
  kind = k;
  value.vt = static_cast<std::uint16_t>(k);
  value.text.clear();
  value.SetDouble(v);
}

void DataItem::SetValueFromText(std::int32_t k, std::string_view text) {
  kind = k;
  value.vt = static_cast<std::uint16_t>(k);
  switch (k) {
    case kKindShort:
      value.text.clear();
      value.SetShort(static_cast<std::int16_t>(LeadingInt(text)));
      break;
    case kKindLong:
      value.text.clear();
      value.SetLong(LeadingInt(text));
      break;
    case kKindFloat:
      value.text.clear();
      value.SetFloat(static_cast<float>(LeadingNumber(text)));
      break;
    case kKindText:
      value.text.assign(text);
      break;
    case kKindBool:
      value.text.clear();
      // Folds any number other than zero to 1, so "5" and "-1" both store 1.
      value.SetShort(LeadingInt(text) != 0 ? 1 : 0);
      break;
    case kKindLongText:
      // A long text keeps its own kind but carries the value type of a plain text. GetInt,
      // GetFloat and Store test the value type for kKindText and would treat the text as missing
      // under another number.
      value.vt = kKindText;
      value.text.assign(text);
      break;
    default:
      break;
  }
}

void DataItem::SetText(std::string_view text) {
  value.vt = static_cast<std::uint16_t>(kind);
  switch (kind) {
    case kKindShort:
    case kKindLong:
    case kKindFloat:
    case kKindText:
    case kKindLongText:
      SetValueFromText(kind, text);
      break;
    default:
      break;
  }
}

bool DataItem::SetTypedText(std::string_view text) {
  switch (kind) {
    case kKindDouble:
      value.vt = kKindDouble;
      value.text.clear();
      value.SetDouble(LeadingNumber(text));
      return true;
    case kKindDate: {
      const std::size_t first = text.find_first_not_of(' ');
      if (first == std::string_view::npos) {
        // Reset empties the value and leaves the kind alone, so the item is still a date item and
        // HasValue turns false.
        value.Reset();
        return true;
      }
      // Parsing goes into a local date, and the item is touched only after success. That is what
      // keeps it unchanged when false is returned.
      OleDateTime date;
      if (!date.ParseDateTime(text.substr(first))) return false;
      SetDate(date);
      return true;
    }
    default:
      SetText(text);
      return true;
  }
}

// The null date is still a value: the value type is kKindDate, so HasValue is true and GetText
// gives "1900/01/01". To leave an item without a value, reset it, as SetTypedText does for a blank
// text.
void DataItem::SetDate(double date, std::int32_t status) {
  kind = kKindDate;
  value.vt = kKindDate;
  value.text.clear();
  value.SetDouble(status == 0 ? date : kNullDateValue);
}

OleDateTime DataItem::GetDate() const {
  OleDateTime d;
  d.m_dt = value.Double();
  d.m_status = OleDateTime::valid;
  return d;
}

// Floats and doubles round down, so -0.5 reads as -1. Dates, empty values and unknown kinds read
// as 0, which a caller can't tell from a stored zero without HasValue.
int DataItem::GetInt() const {
  switch (kind) {
    case kKindShort:
    case kKindBool:
      return value.Short();
    case kKindLong:
      return value.Long();
    case kKindFloat:
      return FloorToInt(value.Float());
    case kKindDouble:
      return FloorToInt(value.Double());
    case kKindText:
    case kKindLongText:
      return value.vt == kKindText ? LeadingInt(value.text) : 0;
    default:
      return 0;
  }
}

float DataItem::GetFloat() const {
  switch (kind) {
    case kKindShort:
    case kKindBool:
      return static_cast<float>(value.Short());
    case kKindLong:
      return static_cast<float>(value.Long());
    case kKindFloat:
      return value.Float();
    case kKindDouble:
      return static_cast<float>(value.Double());
    case kKindText:
    case kKindLongText:
      return value.vt == kKindText ? static_cast<float>(LeadingNumber(value.text)) : 0.0f;
    default:
      return 0.0f;
  }
}

std::string DataItem::GetText() const {
  if (!HasValue()) return std::string();
  switch (kind) {
    case kKindShort:
    case kKindBool:
      return std::to_string(value.Short());
    case kKindLong:
      return std::to_string(value.Long());
    case kKindFloat:
      return FormatG(value.Float());
    case kKindDouble:
      return FormatG(value.Double());
    case kKindDate:
      // Day numbers below 2.0 come out as empty text here. GetDisplayText has no such limit and
      // formats whatever day number it finds.
      return value.Double() >= kNullDateValue ? FormatDateValue(value.Double()) : std::string();
    case kKindText:
    case kKindLongText:
      return value.text;
    default:
      return std::string();
  }
}

// Differs from GetText in leaving zero numbers blank: a long 0 gives "" here and "0" there. A bool
// is the exception and shows its 0.
std::string DataItem::GetDisplayText() const {
  if (!HasValue()) return std::string();
  switch (kind) {
    case kKindShort:
      return value.Short() == 0 ? std::string() : GetText();
    case kKindLong:
      return value.Long() == 0 ? std::string() : GetText();
    case kKindFloat:
      return value.Float() == 0.0f ? std::string() : GetText();
    case kKindDouble:
      return value.Double() == 0.0 ? std::string() : GetText();
    case kKindDate:
      return FormatDateValue(value.Double());
    case kKindText:
    case kKindLongText:
      return value.text;
    case kKindBool:
      return std::to_string(value.Short());
    default:
      return std::string();
  }
}

// Reads the low 32 bits whatever the kind or value type: 123 gives "00000123" and -5 gives
// "-0000005". Numbers over eight digits are written in full, and the longest, eleven characters
// with the sign, fits the buffer.
std::string DataItem::GetIdText() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", value.Long());
  return buf;
}

// The describing fields are compared before the value, so two items holding the same number in
// different units differ. Numbers are compared exactly, without a tolerance, and a NaN doesn't
// even equal itself.
bool DataItem::IsEqual(const DataItem& o) const {
  if (name != o.name || kind != o.kind || unit != o.unit || order != o.order || maxLength != o.maxLength)
    return false;
  if (value.vt == kKindEmpty) return o.value.vt == kKindEmpty;
  switch (kind) {
    case kKindEmpty:
      return o.value.vt == kKindEmpty;
    case kKindNull:
      return true;
    case kKindShort:
    case kKindBool:
      return value.Short() == o.value.Short();
    case kKindLong:
      return value.Long() == o.value.Long();
    case kKindFloat:
      return value.Float() == o.value.Float();
    case kKindDouble:
    case kKindDate:
      return value.Double() == o.value.Double();
    case kKindText:
    case kKindLongText:
      return value.text == o.value.text;
    default:
      return false;
  }
}

// Orders by name alone, byte by byte, so two items can be unequal with neither less than the
// other.
bool DataItem::operator<(const DataItem& other) const { return name < other.name; }

void DataItem::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring())
      Store(ar);
    else
      Load(ar);
  } catch (const ArchiveError& e) {
    TraceArchiveError("DataItem", e);
    throw;
  }
}

// Writes name, kind and value type, then a payload whose form depends on the kind, then unit,
// order and maximum length. No length precedes the payload, so a kind added or changed here needs
// the same change in Load, or every later field is read from the wrong place.
void DataItem::Store(Archive& ar) const {
      ar << name << kind << value.vt;
      switch (kind) {
        case kKindShort:
        case kKindBool:
          ar << value.Short();
          break;
        case kKindLong:
          ar << value.Long();
          break;
        case kKindFloat:
          ar << value.Float();
          break;
        case kKindDouble:  // carries its value so that it survives the trip
        case kKindDate:
          ar << value.Double();
          break;
        case kKindText:
        case kKindLongText:
          // A text item without a value writes an empty string, so that the reader still finds
          // one. The value type written earlier tells it from a text that is really empty.
          ar.WriteString(value.vt == kKindText ? std::string_view(value.text) : std::string_view());
          break;
        default:
          break;
      }
      ar << unit << order << maxLength;
}

void DataItem::Load(Archive& ar) {
      // Needed because the payload setters leave the text alone and kinds without a payload read
      // nothing, so a reused item would keep parts of its old value.
      value.Reset();
      ar >> name >> kind >> value.vt;
      switch (kind) {
        case kKindShort:
        case kKindBool: {
          std::int16_t v;
          ar >> v;
          value.SetShort(v);
          break;
        }
        case kKindLong: {
          std::int32_t v;
          ar >> v;
          value.SetLong(v);
          break;
        }
        case kKindFloat: {
          float v;
          ar >> v;
          value.SetFloat(v);
          break;
        }
        case kKindDouble:
        case kKindDate: {
          double v;
          ar >> v;
          value.SetDouble(v);
          break;
        }
        case kKindText:
        case kKindLongText:
          value.text = ar.ReadString();
          break;
        default:
          break;
      }
      ar >> unit >> order >> maxLength;
}

// Traces shorts, longs and texts, chosen by the value type rather than the kind. Values of other
// types, empty ones included, print nothing.
void DataItem::Dump(const std::string& caption) const {
  if (value.vt == kKindShort || value.vt == kKindLong)
    WriteTrace("DataItem[%s] = {%s, vt = %d, %d}\n", caption.c_str(), name.c_str(), value.vt, value.Long());
  else if (value.vt == kKindText)
    WriteTrace("DataItem[%s] = {%s, vt = %d, <%s>}\n", caption.c_str(), name.c_str(), value.vt,
               value.text.c_str());
}
