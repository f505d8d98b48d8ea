/*
 * Checks DataItem, a named value with a kind, a unit and a maximum length, in its stored form and
 * in its conversions between text and number. The kind says what the item is meant to hold, while
 * value.vt says what it holds at the moment, with 0 for nothing yet. The two may differ, so the
 * tests often look at both. Images are written, read back and compared, and the exact bytes are
 * fixed in a few tests because stored data depends on them.
 */
#include <gtest/gtest.h>

#include "DataItem.h"
#include "ImageTestSupport.h"

TEST(DataItem, IdItemImageIsTwentyTwoBytes) {
  DataItem item("ID", kKindLong);
  item.SetValue(kKindLong, 7);
  const std::string image = Serialize(item);
  EXPECT_EQ(image, Bytes({0x02, 'I', 'D', 3, 0, 0, 0, 3, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  DataItem back;
  Deserialize(image, back);
  EXPECT_TRUE(back == item);
  EXPECT_EQ(back.GetInt(), 7);
}

TEST(DataItem, EveryKindSurvivesTheTrip) {
  struct Case {
    const char* what;
    DataItem item;
  };
  // Gives every case a unit, a number and a maximum length that differ from the defaults, so that
  // losing one of these fields in the image shows up too. The setter then fills in the value for
  // its kind.
  auto make = [](std::int32_t kind, auto setter) {
    DataItem d("項目", kind, "kg", 3);
    d.maxLength = 50;
    setter(d);
    return d;
  };
  const Case cases[] = {
      {"short", make(kKindShort, [](DataItem& d) { d.SetValue(kKindShort, -12); })},
      {"long", make(kKindLong, [](DataItem& d) { d.SetValue(kKindLong, 123456789); })},
      {"float", make(kKindFloat, [](DataItem& d) { d.SetValue(kKindFloat, 1.5f); })},
      {"double", make(kKindDouble, [](DataItem& d) { d.SetValue(kKindDouble, 1234.5678); })},
      {"date", make(kKindDate, [](DataItem& d) { d.SetDate(45415.5, 0); })},
      {"text", make(kKindText, [](DataItem& d) { d.SetValueFromText(kKindText, "表示ソ"); })},
      {"long text", make(kKindLongText, [](DataItem& d) { d.SetValueFromText(kKindLongText, std::string(300, 'x')); })},
      {"bool", make(kKindBool, [](DataItem& d) { d.SetValueFromText(kKindBool, "2"); })},
      {"no value", make(kKindText, [](DataItem&) {})},
      {"null", make(kKindNull, [](DataItem& d) { d.value.vt = kKindNull; })},
  };
  for (const auto& c : cases) {
    DataItem original = c.item;
    DataItem back = RoundTrip(original);
    EXPECT_TRUE(back == original) << c.what;
    EXPECT_EQ(back.GetText(), original.GetText()) << c.what;
    // Checked on its own because the type of the value need not equal the kind of the item.
    EXPECT_EQ(back.value.vt, original.value.vt) << c.what;
  }
}

TEST(DataItem, DoubleCarriesItsValueAndComparesByIt) {
  DataItem a("体温", kKindDouble);
  a.SetValue(kKindDouble, 36.75);
  const std::string image = Serialize(a);
  // One length byte and six bytes of UTF-8 name, four for the kind, two for the value type, eight
  // for the double, one for the empty unit and two 4-byte numbers, 30 in all. The ID item above
  // has a name 4 bytes shorter and a 4-byte value, which gives its 22.
  EXPECT_EQ(image.size(), 1u + 6 + 4 + 2 + 8 + 1 + 4 + 4);
  DataItem back;
  Deserialize(image, back);
  EXPECT_DOUBLE_EQ(back.value.Double(), 36.75);
  EXPECT_TRUE(back == a);
  DataItem other = a;
  other.SetValue(kKindDouble, 36.5);
  EXPECT_TRUE(other != a);
}

TEST(DataItem, LongTextAndEmptyTextImages) {
  DataItem memo("主訴・病名", kKindLongText);
  memo.SetValueFromText(kKindLongText, "肩こり");
  // Long text is stored as ordinary text; only the kind of the item remembers the difference.
  EXPECT_EQ(memo.value.vt, kKindText);
  DataItem back = RoundTrip(memo);
  EXPECT_EQ(back.kind, kKindLongText);
  EXPECT_EQ(back.value.vt, kKindText);
  EXPECT_EQ(back.GetText(), "肩こり");

  DataItem empty("名前", kKindText);
  DataItem backEmpty = RoundTrip(empty);
  // An item that was never set comes back as having no value, not as empty text.
  EXPECT_EQ(backEmpty.value.vt, 0);
  EXPECT_EQ(backEmpty.GetText(), "");
}

TEST(DataItem, TextLengthPrefixes) {
  DataItem a("", kKindText);
  a.SetValueFromText(kKindText, std::string(254, 'a'));
  // The value starts at offset 7: one byte for the empty name, four for the kind and two for the
  // value type. Lengths up to 254 fit in one byte. From 255 on, the byte FF is followed by the
  // length in two bytes, low byte first.
  EXPECT_EQ(Serialize(a).substr(7, 1), Bytes({0xFE}));
  a.SetValueFromText(kKindText, std::string(255, 'a'));
  EXPECT_EQ(Serialize(a).substr(7, 3), Bytes({0xFF, 0xFF, 0x00}));
}

// Numbers are read from the start of the text up to the first character that does not fit, and no
// digits at all give 0. GetInt rounds down, so -1.5 becomes -2 and not -1. The display text of a
// whole number 0 is blank, whereas a yes/no item shows its "0".
TEST(DataItem, Conversions) {
  struct Case {
    const char* what;
    std::int32_t kind;
    const char* input;
    int expectInt;
    const char* expectText;
    const char* expectDisplay;
  };
  const Case cases[] = {
      {"long with trailing letters", kKindLong, "12abc", 12, "12", "12"},
      {"long without digits", kKindLong, "abc", 0, "0", ""},
      {"short zero", kKindShort, "0", 0, "0", ""},
      {"negative long", kKindLong, " -42", -42, "-42", "-42"},
      {"bool from 2", kKindBool, "2", 1, "1", "1"},
      {"bool zero", kKindBool, "0", 0, "0", "0"},
      {"float", kKindFloat, "2.5kg", 2, "2.5", "2.5"},
      {"float negative floors", kKindFloat, "-1.5", -2, "-1.5", "-1.5"},
      {"text number", kKindText, "17歳", 17, "17歳", "17歳"},
  };
  for (const auto& c : cases) {
    DataItem d("x", c.kind);
    d.SetValueFromText(c.kind, c.input);
    EXPECT_EQ(d.GetInt(), c.expectInt) << c.what;
    EXPECT_EQ(d.GetText(), c.expectText) << c.what;
    EXPECT_EQ(d.GetDisplayText(), c.expectDisplay) << c.what;
  }
}

// HasValue looks at whether something was stored, not at what it was: 0, an empty text and a date
// that prints as nothing all count as values.
TEST(DataItem, OnlyEmptyAndNullHaveNoValue) {
  DataItem empty("x", kKindLong);
  DataItem null("x", kKindLong);
  null.value.vt = kKindNull;
  DataItem zero("x", kKindLong);
  zero.SetValue(kKindLong, 0);
  DataItem blankText("x", kKindText);
  blankText.SetValueFromText(kKindText, "");
  DataItem noDate("x", kKindDate);
  noDate.SetDate(0.0, 0);
  const struct {
    const char* what;
    const DataItem& item;
    bool has;
  } cases[] = {{"empty", empty, false}, {"null", null, false}, {"zero", zero, true},
               {"empty text", blankText, true}, {"date before the null date", noDate, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.item.HasValue(), c.has) << c.what;
    if (!c.has) {
      EXPECT_EQ(c.item.GetText(), "") << c.what;
    }
  }
}

TEST(DataItem, SetTextKeepsKindAndSkipsYesNo) {
  DataItem yes("可否", kKindBool);
  yes.SetValue(kKindBool, 0);
  // Takes the value type away but leaves the stored 0, to see what SetText puts back. For a yes/no
  // item it restores the type only and does not read the "2", so GetInt stays 0.
  yes.value.vt = 0;
  yes.SetText("2");
  EXPECT_EQ(yes.value.vt, kKindBool);
  EXPECT_EQ(yes.GetInt(), 0);

  DataItem n("回数", kKindLong);
  n.SetText("31回");
  EXPECT_EQ(n.GetInt(), 31);
  // SetText converts the text to the kind of the item and must not turn it into a text item.
  EXPECT_EQ(n.kind, kKindLong);
}

// A template item's box writes back what was typed in every kind the form
// shows as text: a double or a date item kept nothing of it once.
TEST(DataItem, TypedTextIsKeptInTheItemsKind) {
  DataItem temperature("体温", kKindDouble);
  EXPECT_TRUE(temperature.SetTypedText("36.5"));
  EXPECT_EQ(temperature.kind, kKindDouble);
  EXPECT_EQ(temperature.GetText(), "36.5");

  DataItem onset("発症日", kKindDate);
  EXPECT_TRUE(onset.SetTypedText("2024/05/01"));
  EXPECT_EQ(onset.kind, kKindDate);
  EXPECT_EQ(onset.GetDate().Format("%Y/%m/%d"), "2024/05/01");
  // Text that is no date leaves the old date in place, so the result has to be checked if the user
  // is to learn of it.
  EXPECT_FALSE(onset.SetTypedText("5月ごろ")) << "no date: refused";
  EXPECT_EQ(onset.GetDate().Format("%Y/%m/%d"), "2024/05/01") << "and kept";
  // Blank text is accepted, in contrast to unreadable text, and is the way to remove a date.
  EXPECT_TRUE(onset.SetTypedText(""));
  EXPECT_EQ(onset.GetText(), "") << "a blank box empties it";

  DataItem n("回数", kKindLong);
  EXPECT_TRUE(n.SetTypedText("31"));
  EXPECT_EQ(n.GetInt(), 31);
}

// The number is padded with zeros to eight digits. A longer one is written in full and never cut.
TEST(DataItem, IdText) {
  DataItem d("ID", kKindLong);
  d.SetValue(kKindLong, 123);
  EXPECT_EQ(d.GetIdText(), "00000123");
  d.SetValue(kKindLong, 123456789);
  EXPECT_EQ(d.GetIdText(), "123456789");
}

// Dates are day numbers in which 1.0 is 1899-12-31. A date before the null date 1900/01/01 gives
// an empty GetText but is still shown by GetDisplayText, so the two cannot be exchanged for early
// dates.
TEST(DataItem, DatesBeforeTheNullDate) {
  DataItem d("生年月日", kKindDate);
  d.SetDate(1.0, 0);  // 1899-12-31
  EXPECT_EQ(d.GetText(), "");
  EXPECT_EQ(d.GetDisplayText(), "1899/12/31");
  d.SetDate(45415.0, 0);  // 2024-05-03
  EXPECT_EQ(d.GetText(), "2024/05/03");
  // The second argument is the state of the date; any earlier value is replaced by the null date
  // when it is not 0.
  d.SetDate(45415.0, 1);  // not valid: the null date
  EXPECT_DOUBLE_EQ(d.value.Double(), kNullDateValue);
  EXPECT_EQ(d.GetText(), "1900/01/01");
}

TEST(DataItem, EqualityLooksAtEveryField) {
  DataItem a("ID", kKindLong);
  a.SetValue(kKindLong, 5);
  DataItem b = a;
  EXPECT_TRUE(a == b);
  b.maxLength = 10;
  EXPECT_TRUE(a != b);
  b = a;
  b.SetValue(kKindLong, 6);
  EXPECT_TRUE(a != b);
  DataItem none("ID", kKindLong);
  // An item without a value differs from one with a value whichever of them stands on the left.
  EXPECT_TRUE(a != none);
  EXPECT_TRUE(none != a);
}

TEST(DataItem, TruncatedImagesRaiseTheArchiveError) {
  // The unit and the number are filled in so that the image can be cut inside those parts as well.
  DataItem d("名前", kKindText, "単位", 2);
  d.SetValueFromText(kKindText, "山田");
  ExpectEveryPrefixFails(Serialize(d), [] { return std::make_unique<DataItem>(); }, "text item");
  // A second kind is tried because its value is stored as eight fixed bytes and not as text with a
  // length.
  DataItem dbl("x", kKindDouble);
  dbl.SetValue(kKindDouble, 2.0);
  ExpectEveryPrefixFails(Serialize(dbl), [] { return std::make_unique<DataItem>(); }, "double item");
}
