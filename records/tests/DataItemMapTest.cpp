/*
 * Checks DataItemMap, a set of named items with a separate list of names, and DataItemMapMap,
 * which holds such maps by name. Most tests write an object into an archive image and read it
 * back, or take the image apart to pin its layout. An image begins with the item count, followed
 * by key and item pairs in key order. After them come the map's own name and the name list, so a
 * reader has to go through the items to reach the end.
 */
#include <gtest/gtest.h>

#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "ImageTestSupport.h"

namespace {

DataItem Text(const std::string& name, const std::string& value) {
  DataItem d(name, kKindText);
  d.SetValueFromText(kKindText, value);
  return d;
}

DataItem Long(const std::string& name, int value) {
  DataItem d(name, kKindLong);
  d.SetValue(kKindLong, value);
  return d;
}

// The keys of an image in the order they were written: walks the keyed items.
std::vector<std::string> ImageKeys(const std::string& image) {
  // The count comes first, then each key in front of its item. The item has to be read even though
  // it is thrown away, because only that moves the archive on to the next key. The name and name
  // list at the end stay unread.
  Archive ar(image);
  std::int32_t n;
  ar >> n;
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) {
    keys.push_back(ar.ReadString());
    DataItem d;
    d.Serialize(ar);
  }
  return keys;
}

}  // namespace

TEST(DataItemMap, EmptyMapImageIsNineBytes) {
  DataItemMap m;
  // Four bytes for the item count, one for the length of the empty name and four for the count of
  // the name list.
  EXPECT_EQ(Serialize(m), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DataItemMap, KeysSortInCodePage932Order) {
  // In code page 932 ASCII comes first, then half-width kana, then the
  // double-byte characters by their codes; UTF-8 byte order would differ.
  DataItemMap m;
  // Compared by UTF-8 bytes, the half-width ｱｲｳ would come last and Ｅメール just before it, so the
  // expected order below can only come from code page 932.
  for (const char* key : {"名前", "住所１", "ｱｲｳ", "ID", "フリガナ", "Ｅメール"}) m[key] = Text(key, "v");
  const std::vector<std::string> expected = {"ID", "ｱｲｳ", "Ｅメール", "フリガナ", "住所１", "名前"};
  std::vector<std::string> keys;
  for (const auto& [k, v] : m.items) keys.push_back(k);
  EXPECT_EQ(keys, expected);
  // The image has to follow the same order as the map.
  EXPECT_EQ(ImageKeys(Serialize(m)), expected);
}

// The name list is independent of the items: a name without an item, an item without a name and a
// repeated name all have to survive unchanged and in order.
TEST(DataItemMap, RoundTripKeepsNameListAsItStands) {
  DataItemMap m;
  m.name = "個人情報";
  m["ID"] = Long("ID", 4);
  // Longer than 254 bytes, so its length needs the longer form of the prefix.
  m["備考"] = Text("備考", std::string(600, 'r'));
  m["未掲載"] = Text("未掲載", "x");
  m.nameList = {"ID", "名前", "備考", "ID"};  // 名前 has no item; 未掲載 is not listed
  DataItemMap back = RoundTrip(m);
  EXPECT_TRUE(back == m);
  EXPECT_EQ(back.name, "個人情報");
  EXPECT_EQ(back.nameList, m.nameList);
  EXPECT_EQ(back["備考"].GetText().size(), 600u);
}

TEST(DataItemMap, Equality) {
  DataItemMap a;
  a["ID"] = Long("ID", 1);
  a["名前"] = Text("名前", "山田");
  a.nameList = {"ID", "名前"};
  DataItemMap b = a;
  b.name = "別名";
  EXPECT_TRUE(a == b) << "the map's own name takes no part";
  b.nameList = {"名前", "ID"};
  EXPECT_TRUE(a != b) << "name order matters";
  b = a;
  b["名前"] = Text("名前", "田中");
  EXPECT_TRUE(a != b);
  b = a;
  b.items.erase("名前");
  // The item inside is the same as before and only the key differs, so equality has to compare
  // keys as well as items.
  b["氏名"] = Text("名前", "山田");
  EXPECT_TRUE(a != b) << "same count, other key";
}

// Builds an image with the same key twice by joining two one-item images. Each loses its 4-byte
// count in front and its 5-byte tail, which is one byte for the empty name and four for the empty
// name list.
TEST(DataItemMap, RepeatedKeyKeepsTheLaterItem) {
  DataItemMap one;
  one["ID"] = Long("ID", 1);
  std::string image = Serialize(one);
  DataItemMap two;
  two["ID"] = Long("ID", 2);
  const std::string second = Serialize(two);
  // count 2, then both keyed items, then the tail of the first image.
  std::string twice = Bytes({2, 0, 0, 0}) + image.substr(4, image.size() - 4 - 5) +
                      second.substr(4, second.size() - 4 - 5) + image.substr(image.size() - 5);
  DataItemMap back;
  Deserialize(twice, back);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back["ID"].GetInt(), 2);
}

// SetItemText converts by the kind the item already has. Yes/no and double items are left alone
// and give false. An unreadable date still gives true but stores the null date, unlike
// DataItem::SetTypedText, which refuses it and keeps the old one.
TEST(DataItemMap, SetItemTextByKind) {
  DataItemMap m;
  m["回数"] = DataItem("回数", kKindLong);
  m["体重"] = DataItem("体重", kKindFloat);
  m["可否"] = DataItem("可否", kKindBool);
  m["体温"] = DataItem("体温", kKindDouble);
  m["来院日"] = DataItem("来院日", kKindDate);
  m["メモ"] = DataItem("メモ", kKindLongText);
  m["可否"].SetValue(kKindBool, 1);

  // Reading stops at the first character that is no digit, so "12回" gives 12.
  EXPECT_TRUE(m.SetItemText("回数", "12回"));
  EXPECT_EQ(m["回数"].GetInt(), 12);
  EXPECT_TRUE(m.SetItemText("体重", "60.5"));
  EXPECT_FLOAT_EQ(m["体重"].GetFloat(), 60.5f);
  EXPECT_TRUE(m.SetItemText("メモ", "長文"));
  EXPECT_EQ(m["メモ"].GetText(), "長文");
  EXPECT_FALSE(m.SetItemText("可否", "0"));
  EXPECT_EQ(m["可否"].GetInt(), 1);
  EXPECT_FALSE(m.SetItemText("体温", "36.5"));
  EXPECT_TRUE(m.SetItemText("来院日", "2024/05/03"));
  EXPECT_EQ(m["来院日"].GetText(), "2024/05/03");
  EXPECT_TRUE(m.SetItemText("来院日", "いつか"));
  EXPECT_DOUBLE_EQ(m["来院日"].value.Double(), kNullDateValue);
  EXPECT_FALSE(m.SetItemText("無い", "1"));
  // The failed call leaves an entry under the unknown name, so a false result does not mean that
  // the map is unchanged.
  EXPECT_NE(m.Find("無い"), nullptr);
}

TEST(DataItemMap, LessByIdAndPrefixes) {
  DataItemMap a, b;
  a["ID"] = Long("ID", 3);
  EXPECT_FALSE(a.LessById(b));
  // A map without an ID sorts before one with ID 3.
  EXPECT_TRUE(b.LessById(a));
  a["名前"] = Text("名前", "x");
  // The prefix goes on all keys, the ID included, and the items can no longer be found under their
  // old keys.
  a.AddNamePrefix("p_");
  EXPECT_NE(a.Find("p_ID"), nullptr);
  EXPECT_NE(a.Find("p_名前"), nullptr);
  EXPECT_EQ(a.Find("ID"), nullptr);
}

// Takes a joined row apart again: the prefix decides the target map and is cut off the key. A key
// that a target already holds, such as ID in second, goes there without a prefix. Whatever fits
// neither rule, like x_other, is dropped.
TEST(DataItemMap, SplitJoinedRow) {
  DataItemMap joined;
  joined["p_名前"] = Text("名前", "山田");
  joined["i_名前"] = Text("名前", "初診");
  joined["ID"] = Long("ID", 9);
  joined["x_other"] = Text("x", "dropped");
  DataItemMap first, second;
  // Has to be present before the split, because ID carries no prefix and would otherwise have no
  // target.
  second["ID"] = DataItem("ID", kKindLong);
  SplitJoinedRow(joined, "p_", "i_", first, second);
  EXPECT_EQ(first["名前"].GetText(), "山田");
  EXPECT_EQ(second["名前"].GetText(), "初診");
  EXPECT_EQ(second["ID"].GetInt(), 9) << "an existing key wins over the prefixes";
  EXPECT_EQ(first.items.size(), 1u);
  EXPECT_EQ(second.items.size(), 2u);
}

TEST(DataItemMap, TruncatedImagesRaiseTheArchiveError) {
  DataItemMap m;
  m.name = "n";
  m["ID"] = Long("ID", 4);
  m.nameList = {"ID"};
  // The map has a name, an item and a listed name, so the cuts fall in each part of the image.
  ExpectEveryPrefixFails(Serialize(m), [] { return std::make_unique<DataItemMap>(); }, "item map");
  // A count far beyond the bytes left is refused before anything is read.
  DataItemMap back;
  EXPECT_THROW(Deserialize(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0}), back), ArchiveError);
  EXPECT_THROW(Deserialize(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0}), back), ArchiveError);
}

TEST(DataItemMapMap, ImageInNameOrderAndRoundTrip) {
  DataItemMapMap mm;
  mm["名前"]["x"] = Long("x", 1);
  mm["ID"]["y"] = Long("y", 2);
  // Reads the image by hand: the count, each key followed by its complete map, then the name list.
  // In contrast to DataItemMap there is no name of its own before the list, and nothing may be
  // left at the end.
  const std::string image = Serialize(mm);
  Archive ar(image);
  std::int32_t n;
  ar >> n;
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ar.ReadString(), "ID");
  DataItemMap skip;
  skip.Serialize(ar);
  EXPECT_EQ(ar.ReadString(), "名前");
  skip.Serialize(ar);
  ar >> n;
  EXPECT_EQ(n, 0) << "empty name list";
  EXPECT_EQ(ar.remaining(), 0u);

  mm.nameList = {"名前", "ID"};
  DataItemMapMap back = RoundTrip(mm);
  EXPECT_TRUE(back == mm);
  EXPECT_EQ(back.nameList, mm.nameList);
  // One changed value deep inside an inner map is enough to make the outer maps differ.
  back["ID"]["y"].SetValue(kKindLong, 3);
  EXPECT_TRUE(back != mm);
  ExpectEveryPrefixFails(image, [] { return std::make_unique<DataItemMapMap>(); }, "map of maps");
}
